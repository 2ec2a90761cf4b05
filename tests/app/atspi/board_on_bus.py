# SPDX-License-Identifier: MIT
"""brevix and tavrel-sim as child processes, and brevix's window read over AT-SPI."""

import os
import re
import shutil
import subprocess
import tempfile
import time

import gi

from atspi_session import stop_process

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT_SECONDS = 60


def pump(seconds=0.0):
    """Lets the bus deliver what it has (events, replies) for about `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, what, seconds=WAIT_SECONDS):
    end = time.monotonic() + seconds
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"waited {seconds} s for {what}")
        time.sleep(0.05)


def role_of(node):
    return node.get_role_name()


def text_of(node):
    """What a screen reader reads as the control's text: its Text, else its Value."""
    interfaces = node.get_interfaces()
    if "Text" in interfaces:
        return node.get_text(0, node.get_character_count())
    if "Value" in interfaces:
        return str(node.get_current_value())
    return None


def children(node):
    try:
        return [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.GError:
        return []


def walk(node, skip_roles=("table cell", "column header")):
    """Every node below `node`, depth first, leaving out a table's cells (400 rows of them)."""
    for child in children(node):
        if child is None:
            continue
        yield child
        if role_of(child) not in skip_roles:
            yield from walk(child, skip_roles)


def find(root, name, role=None):
    for node in walk(root):
        try:
            if node.get_name() == name and (role is None or role_of(node) == role):
                return node
        except GLib.GError:
            continue
    return None


class EventLog:
    """Events of the given kinds from one application, as a screen reader hears them."""

    def __init__(self, *kinds):
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        for kind in kinds:
            self._listener.register(kind)

    def _heard(self, event):
        try:
            source = event.source.get_name()
        except GLib.GError:
            source = None
        self.events.append((event.type, source, event.any_data, event.detail1))

    def of(self, kind, source):
        return [e for e in self.events if e[0].startswith(kind) and e[1] == source]

    def clear(self):
        self.events.clear()


class BoardOnBus:
    """tavrel-sim on 127.0.0.1 and a free port, brevix connected to it in a directory of its
    own, and brevix's application and window in the AT-SPI registry."""

    def __init__(self, sim_arguments=(), board_arguments=()):
        self.folder = tempfile.mkdtemp(prefix="brevix-atspi-")
        shutil.copy(os.environ["BREVIX_SAMPLE_INI"], self.folder)
        self.sim = None
        self.board = None
        self._logs = []
        try:
            self._start(list(sim_arguments), list(board_arguments))
        except BaseException:
            self.stop()
            raise

    def _start(self, sim_arguments, board_arguments):
        sim_out = self._log("sim.out")
        self.sim = subprocess.Popen(
            [os.environ["TAVREL_SIM_PATH"], "--host", "127.0.0.1", "--port", "0"] + sim_arguments,
            stdout=sim_out, stderr=subprocess.DEVNULL)

        def port():
            sim_out.seek(0)
            found = re.search(r"^listening 127\.0\.0\.1:(\d+)$", sim_out.read(), re.M)
            return found and found.group(1)

        sim_port = wait_for(port, "tavrel-sim to listen")
        board_log = self._log("brevix.log")
        env = dict(os.environ, BREVIX_PRESS_START="1")
        self.board = subprocess.Popen(
            [os.environ["BREVIX_PATH"], "-host127.0.0.1", f"-port{sim_port}"] + board_arguments,
            cwd=self.folder, env=env, stdout=board_log, stderr=board_log)
        try:
            self.app = wait_for(self._application, "brevix in the AT-SPI registry")
        except AssertionError:
            board_log.seek(0)
            raise AssertionError(f"brevix not in the registry; it said: {board_log.read()[-2000:]}")
        self.window = wait_for(lambda: find(self.app, "Brevix v1.0.0.1 (www.brevix.example)"),
                               "the main window on the bus")

    def _log(self, name):
        log = open(os.path.join(self.folder, name), "w+")
        self._logs.append(log)
        return log

    def _application(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app is not None and app.get_process_id() == self.board.pid:
                    return app
            except GLib.GError:
                continue
        return None

    def control(self, name, role=None):
        return wait_for(lambda: find(self.window, name, role), f'"{name}" on the bus')

    def stop(self):
        for process in (self.board, self.sim):
            stop_process(process)
        for log in self._logs:
            log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def press(keysym, control=False):
    """A key as the keyboard sends it (XTest through the registry), with Ctrl held if asked."""
    if control:
        Atspi.generate_keyboard_event(4, None, Atspi.KeySynthType.LOCKMODIFIERS)
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    if control:
        Atspi.generate_keyboard_event(4, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    pump(0.1)
