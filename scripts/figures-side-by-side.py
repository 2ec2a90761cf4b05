#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints two runs of a benchmark side by side: each figure line of the second run (a label,
then a number after two or more blanks, then its unit and aim) with the number of the line of
the same label, within the same section (named by the text before a colon), from the first
run. Other lines are printed as the
second run has them."""
import re
import sys

FIGURE = re.compile(r"^(?P<label>\S.*?)\s{2,}(?P<value>-?[0-9][0-9.,]*)\s+(?P<rest>.*)$")


def figures(path):
    section, found = "", {}
    with open(path, encoding="utf-8", errors="replace") as run:
        for line in run:
            line = line.rstrip("\n")
            match = FIGURE.match(line)
            if match:
                found[(section, match["label"])] = match["value"]
            elif line.strip():
                section = line.split(":")[0]
    return found


def main(baseline_path, now_path):
    baseline = figures(baseline_path)
    section = ""
    with open(now_path, encoding="utf-8", errors="replace") as run:
        for line in run:
            line = line.rstrip("\n")
            match = FIGURE.match(line)
            if not match:
                if line.strip():
                    section = line.split(":")[0]
                print(line)
                continue
            before = baseline.get((section, match["label"]), "-")
            print(f"{match['label']:<52} {before:>14} {match['value']:>14}  {match['rest']}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
