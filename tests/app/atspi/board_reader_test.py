# SPDX-License-Identifier: MIT
"""brevix as a screen reader meets it: the real program under Xvfb, read over AT-SPI from
its application in the registry, with the events that announce changes.

Run by CTest as `board_reader_test.py <TestCase>`; BREVIX_PATH, TAVREL_SIM_PATH and
BREVIX_SAMPLE_INI name the programs and the options file."""

import os
import re
import sys
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import main_in_session  # noqa: E402

TITLE = "Brevix v1.0.0.1 (www.brevix.example)"
KEY_TAB, KEY_ESCAPE, KEY_MENU, KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_RETURN = (
    0xFF09, 0xFF1B, 0xFF67, 0xFF52, 0xFF54, 0xFF53, 0xFF0D)


def inserted(log, source):
    return [event[2] for event in log.of("object:text-changed:insert", source)]


def got_focus(log, source):
    return [event for event in log.of("object:state-changed:focused", source) if event[3] == 1]


class ReaderTest(unittest.TestCase):
    SIM = ["--agents", "20", "--rate", "5"]
    BOARD = []

    def setUp(self):
        from board_on_bus import BoardOnBus, EventLog
        self.log = EventLog("object:text-changed", "object:state-changed:focused",
                            "object:property-change:accessible-description")
        self.board = BoardOnBus(self.SIM, self.BOARD)
        self.addCleanup(self.board.stop)

    def tab_to(self, name):
        """Tab from wherever the focus is until `name` has it, as a keyboard user does."""
        from board_on_bus import press, pump, wait_for
        wait_for(lambda: [e for e in self.log.events
                          if e[0] == "object:state-changed:focused" and e[3] == 1],
                 "the window to give a control the focus")
        for _ in range(12):
            if got_focus(self.log, name):
                return
            press(KEY_TAB)
            pump(0.2)
        wait_for(lambda: got_focus(self.log, name), f"Tab to reach {name}", seconds=5)

    def assertAnnouncedOncePerChange(self, source, now):
        texts = inserted(self.log, source)
        self.assertTrue(texts, f"no change of {source} announced")
        repeats = [a for a, b in zip(texts, texts[1:]) if a == b]
        self.assertEqual(repeats, [], f"{source} announced without a change")
        self.assertEqual(texts[-1], now, f"the last announcement of {source} is what it shows")


class WindowTree(ReaderTest):
    """Walked from the application down, every control has a name, and every one that shows
    a text (boxes and statuses) gives it through the Text interface."""

    BOARD = ["-fit"]

    def test_every_control_is_named_and_every_text_readable(self):
        from board_on_bus import text_of, wait_for, walk
        self.board.control("state counters")
        wait_for(lambda: text_of(self.board.control("link state")), "the link state")
        unnamed, unreadable, roles = [], [], set()
        # The table's own children are Qt's cells and headers, read in the other cases.
        for node in walk(self.board.app, skip_roles=("table",)):
            role = node.get_role_name()
            roles.add(role)
            if not node.get_name():
                unnamed.append(role)
            if role in ("text", "status bar") and "Text" not in node.get_interfaces():
                unreadable.append(node.get_name())
        self.assertEqual(unnamed, [])
        self.assertEqual(unreadable, [])
        self.assertTrue({"push button", "check box", "text", "status bar", "table"} <= roles)


class StatusTexts(ReaderTest):
    """The status line and the link state: status roles with their names, their shown text
    readable, each change announced once; the status line's Tab stop lands on that text."""

    SIM = ["--agents", "20", "--rate", "20", "--restart-after", "60", "--down-for", "1"]
    BOARD = ["-reconnect"]

    def test_status_line_and_link_state_read_and_announced(self):
        from board_on_bus import pump, text_of, wait_for
        status = self.board.control("status line")
        link = self.board.control("link state")
        for node in (status, link):
            self.assertEqual(node.get_role_name(), "status bar")
            self.assertIn("Text", node.get_interfaces())
        wait_for(lambda: text_of(status) == "Registration to server succeeded",
                 "the status line to say the registration succeeded")
        # The simulator closes the link after 60 messages and is back a second later.
        wait_for(lambda: len(set(inserted(self.log, "link state"))) >= 3,
                 "the link state to change with the server's restart")
        pump(0.5)
        self.assertAnnouncedOncePerChange("link state", text_of(link))
        self.assertAnnouncedOncePerChange("status line", text_of(status))

    def test_tab_to_the_status_line_lands_on_its_text(self):
        from board_on_bus import text_of, wait_for
        status = self.board.control("status line")
        wait_for(lambda: text_of(status), "the status line to say something")
        self.tab_to("status line")
        self.assertTrue(text_of(status), "the focus lands on something readable")


class Counters(ReaderTest):
    """The state counters strip is in the window's tree beside the grid, read and announced
    once per change."""

    SIM = ["--agents", "20", "--rate", "20", "--count", "40"]
    BOARD = ["-fit"]

    def test_counters_strip_is_a_status_beside_the_grid(self):
        from board_on_bus import Atspi, pump, text_of, wait_for
        strip = self.board.control("state counters")
        self.assertEqual(strip.get_role_name(), "status bar")
        wait_for(lambda: "all 20" in (text_of(strip) or ""), "the strip to count 20 agents")
        self.assertEqual(strip.get_parent().get_name(), TITLE)
        self.assertIs(strip.get_parent().get_child_at_index(strip.get_index_in_parent()), strip)
        box = strip.get_extents(Atspi.CoordType.SCREEN)
        hit = self.board.window.get_accessible_at_point(box.x + box.width // 2,
                                                        box.y + box.height // 2,
                                                        Atspi.CoordType.SCREEN)
        self.assertEqual(hit.get_name(), "state counters", "a hit test at the strip finds it")
        # The traffic has ended: at most the longest times still move, once a second.
        pump(3)
        before = len(inserted(self.log, "state counters"))
        pump(4)
        self.assertLessEqual(len(inserted(self.log, "state counters")) - before, 6)
        self.assertAnnouncedOncePerChange("state counters", text_of(strip))



class FindBox(ReaderTest):
    """The find box and its count, read and announced; typing keeps the reader's focus there."""

    def test_find_box_and_its_count_are_read_and_keep_the_focus(self):
        from board_on_bus import Atspi, press, text_of, wait_for, walk
        grid = self.board.control("agent grid", "table")
        wait_for(lambda: Atspi.Table.get_n_rows(grid) >= 20, "20 agents in the grid")
        agent_id = Atspi.Table.get_accessible_at(grid, 5, 0).get_name()
        press(ord("f"), control=True)
        wait_for(lambda: got_focus(self.log, "find agent"),
                 "Ctrl+F to put the focus in the find box")
        self.log.clear()
        for digit in agent_id:
            press(ord(digit))
        count = self.board.control("matches")
        self.assertEqual(count.get_role_name(), "status bar")
        box = self.board.control("find")
        self.assertEqual(box.get_parent().get_name(), TITLE)
        self.assertEqual([node.get_role_name() for node in walk(box) if not node.get_name()], [],
                         "every control of the find box has a name")
        wait_for(lambda: re.fullmatch(r"1 of \d+", text_of(count) or ""), "the match count")
        self.assertEqual(inserted(self.log, "matches")[-1], text_of(count))
        moved = [e for e in self.log.events
                 if e[0] == "object:state-changed:focused" and e[3] == 1]
        self.assertEqual(moved, [], "the reader's focus stays in the box while typing")
        for letter in "qqq":
            press(ord(letter))
        wait_for(lambda: text_of(count) == "no match", "no match")
        self.assertEqual(inserted(self.log, "matches")[-1], "no match")


class Sorting(ReaderTest):
    """The context menu's Sort by, from the keyboard, sorts the grid and says the order."""

    def test_sort_by_from_the_keyboard_is_said(self):
        from board_on_bus import Atspi, press, wait_for
        grid = self.board.control("agent grid", "table")
        wait_for(lambda: Atspi.Table.get_n_rows(grid) >= 20, "20 agents in the grid")
        captions = [Atspi.Table.get_column_header(grid, c).get_name()
                    for c in range(Atspi.Table.get_n_columns(grid))]
        duration = captions.index("Duration")
        wait_for(lambda: got_focus(self.log, "Exit"), "the focus to rest on Exit after Start")
        for said in ("sorted by Duration, ascending", "sorted by Duration, descending"):
            # Menu, Sort by (third entry), Duration, Enter: what a click on its header does.
            for key in [KEY_MENU] + [KEY_DOWN] * 3 + [KEY_RIGHT] + [KEY_DOWN] * duration:
                press(key)
            press(KEY_RETURN)
            wait_for(lambda: grid.get_description() == said, f'the grid to say "{said}"')
        changes = self.log.of("object:property-change:accessible-description", "agent grid")
        self.assertGreaterEqual(len(changes), 2, "each new order is announced")


class Tiles(ReaderTest):
    """With -tiles, a list named "agent tiles" beside the grid, each tile one item read as one
    text: name, mode, duration."""

    BOARD = ["-tiles"]

    def test_tiles_are_a_list_of_items_each_read_as_one_text(self):
        from board_on_bus import wait_for
        tiles = self.board.control("agent tiles", "list")
        self.assertEqual(tiles.get_parent().get_name(), TITLE)
        self.assertIs(tiles.get_parent().get_child_at_index(tiles.get_index_in_parent()), tiles)
        wait_for(lambda: tiles.get_child_count() >= 20, "20 agents as tiles")
        items = [tiles.get_child_at_index(at) for at in range(tiles.get_child_count())]
        self.assertEqual({item.get_role_name() for item in items}, {"list item"})
        spoken = re.compile(r"[^,]+, [A-Za-z0-9 _-]+, -?(\d+ )?\d+:\d\d:\d\d(, on hold)?(, in alarm)?")
        for item in items:
            self.assertRegex(item.get_name(), spoken)
            self.assertIs(item.get_parent(), tiles)


class QueuePanel(ReaderTest):
    """The queue panel, opened from the keyboard, is a table named "queues" beside the grid
    whose first column names the queues."""

    SIM = ["--agents", "20", "--rate", "20", "--count", "40"]

    def test_queue_panel_is_a_table_of_queues(self):
        from board_on_bus import Atspi, press, wait_for
        grid = self.board.control("agent grid", "table")
        wait_for(lambda: Atspi.Table.get_n_rows(grid) >= 20, "20 agents in the grid")
        wait_for(lambda: got_focus(self.log, "Exit"), "the focus to rest on Exit after Start")
        # Menu, Queues (seventh entry, after Tiles), Enter.
        for key in [KEY_MENU] + [KEY_DOWN] * 7:
            press(key)
        press(KEY_RETURN)
        panel = self.board.control("queues", "table")
        self.assertEqual(panel.get_parent().get_name(), TITLE)
        wait_for(lambda: Atspi.Table.get_n_rows(panel) >= 1, "the panel to count the queues")
        self.assertEqual(Atspi.Table.get_column_header(panel, 0).get_name(), "Queue")
        names = [Atspi.Table.get_accessible_at(panel, row, 0).get_name()
                 for row in range(Atspi.Table.get_n_rows(panel))]
        self.assertTrue(all(name and not name.isdigit() for name in names), names)
        self.assertEqual(len(set(names)), len(names), "one row per queue")
        logged_in = [int(Atspi.Table.get_accessible_at(panel, row, 1).get_name())
                     for row in range(len(names))]
        self.assertGreaterEqual(sum(logged_in), 1, "agents counted in their queues")


class DayTotals(ReaderTest):
    """With -history, Day totals opened from the keyboard is a table named "Day totals per
    agent", a row per agent; Enter on a row opens that agent's day, whose totals and
    stretches a screen reader reads as text."""

    SIM = ["--agents", "20", "--rate", "20", "--count", "60", "--at-end", "idle"]
    BOARD = ["-history"]

    def test_day_totals_and_the_agent_day_are_read_as_text(self):
        from board_on_bus import Atspi, find, press, text_of, wait_for
        grid = self.board.control("agent grid", "table")
        wait_for(lambda: Atspi.Table.get_n_rows(grid) >= 20, "20 agents in the grid")
        wait_for(lambda: got_focus(self.log, "Exit"), "the focus to rest on Exit after Start")
        # Menu, then up past About to Day totals, the last of the board's own entries.
        for key in (KEY_MENU, KEY_UP, KEY_UP):
            press(key)
        press(KEY_RETURN)
        table = wait_for(lambda: find(self.board.app, "Day totals per agent", "table"),
                         "the Day totals table on the bus")
        wait_for(lambda: Atspi.Table.get_n_rows(table) >= 20, "a row per agent")
        self.assertEqual(Atspi.Table.get_column_header(table, 0).get_name(), "Agent ID")
        self.assertEqual(Atspi.Table.get_column_header(table, 9).get_name(), "Calls")
        ids = {Atspi.Table.get_accessible_at(table, row, 0).get_name()
               for row in range(Atspi.Table.get_n_rows(table))}

        self.tab_to("Day totals per agent")
        press(KEY_DOWN)
        press(KEY_RETURN)
        day = wait_for(lambda: next((node for node in children_of_app(self.board.app)
                                     if node.get_name().startswith("Agent day - ")), None),
                       "the agent's day on the bus")
        self.assertIn(day.get_name().split(" ")[3], ids, "the day of an agent of the table")
        totals = wait_for(lambda: find_named_like(day, r"Logged in "), "the day's totals")
        self.assertRegex(totals.get_name(), r"^Logged in \d+:\d\d:\d\d\nCalls \d+\n")
        stretches = wait_for(lambda: find(day, "Stretches of the day"), "the day's stretches")
        lines = text_of(stretches).split("\n")
        self.assertTrue(lines and all(re.fullmatch(r"\d\d:\d\d:\d\d to \d\d:\d\d:\d\d  \S.*",
                                                    line) for line in lines), lines)


def find_named_like(root, pattern):
    from board_on_bus import walk
    return next((node for node in walk(root) if re.match(pattern, node.get_name() or "")), None)


def children_of_app(app):
    from board_on_bus import children
    return [node for node in children(app) if node is not None]


def run_tests():
    # PyGObject's importer warns of a Python API it does not use yet; imported here once,
    # the bindings stay quiet in the tests.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ImportWarning)
        import board_on_bus  # noqa: F401
    program = unittest.main(module=__name__, argv=[sys.argv[0]] + sys.argv[1:], exit=False,
                            verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    main_in_session(run_tests)
