#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The include graph of src/: which library's files include which other library's headers.

Prints every arrow with its number of #include lines and fails (exit 1) when one points up:
from a library to one it may not use. The layers, lowest first:

    settings  <-  board  <-  link, web  <-  app (with app/grid, app/web, app/accessibility)

--dot prints the graph in Graphviz's format instead.
"""
import collections
import pathlib
import re
import sys

# What each library may include besides itself. The build gives each library only these
# include folders (cmake/BrevixLibrary.cmake); this script reads the source to say the same.
MAY_USE = {
    "settings": set(),
    "board": {"settings"},
    "link": {"board", "settings"},
    "web": {"board", "settings"},
    "history": {"board", "settings"},
    "app/accessibility": set(),
    "app/grid": {"app/accessibility", "board", "settings"},
    "app/tiles": {"app/accessibility", "app/grid", "board", "settings"},
    "app/web": {"web", "board", "settings"},
    "app": {"app/accessibility", "app/grid", "app/tiles", "app/web", "link", "web", "history", "board",
            "settings"},
}
NESTED = ("app/accessibility", "app/grid", "app/tiles", "app/web")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def library_of_path(relative):
    """The library a file under src/ belongs to."""
    text = relative.as_posix()
    for nested in NESTED:
        if text.startswith(nested + "/"):
            return nested
    return text.split("/", 1)[0]


def library_of_include(name):
    """The library an #include "x/y.h" names, or None for a file of the same folder."""
    for nested in NESTED:
        if name.startswith(nested + "/"):
            return nested
    first = name.split("/", 1)[0]
    return first if first in MAY_USE and "/" in name else None


def arrows(src):
    counts = collections.Counter()
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = library_of_path(path.relative_to(src))
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = library_of_include(name)
            if target and target != source:
                counts[(source, target, path.relative_to(src).as_posix(), name)] += 1
    return counts


def main():
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    found = arrows(src)
    edges = collections.Counter()
    for (source, target, _, _), count in found.items():
        edges[(source, target)] += count
    if "--dot" in sys.argv[1:]:
        print("digraph includes {")
        for (source, target), count in sorted(edges.items()):
            print(f'  "{source}" -> "{target}" [label={count}];')
        print("}")
        return 0
    upward = [(s, t, f, n) for (s, t, f, n) in found if t not in MAY_USE[s]]
    for (source, target), count in sorted(edges.items()):
        mark = "" if target in MAY_USE[source] else "   <- points up"
        print(f"{source:18} -> {target:18} {count:4} include(s){mark}")
    for source, target, file, name in sorted(upward):
        print(f"src/{file}: #include \"{name}\": {source} may not use {target}", file=sys.stderr)
    print(f"include graph: {len(edges)} arrows, {len(upward)} include(s) pointing up")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
