# SPDX-License-Identifier: MIT
"""Reads what the window exports and copies with Python's csv module, as a spreadsheet
would: every agent row stays one row of the right width, names come back whole, a name that
starts like a formula starts with an apostrophe, and the CSV file starts with a UTF-8
byte-order mark.

    read_shown_rows.py <brevix-shown-rows-writer>
"""
import csv
import io
import subprocess
import sys
import tempfile

NAMES = [
    b'=HYPERLINK("http://127.0.0.1/x","click")',
    b"+1+2",
    b"-0:00:05",
    b"@SUM(A1:A9)",
    b"\xef\xbc\x9d1+1",  # a full-width equals sign
    b"\tstarts with a tab",
    b"line\nbreak",
    b"cr\r\nlf",
    b"tab\tinside",
    b'Smith, "Bo"',
    b"Jos\xc3\xa9 \xe2\x82\xac",
    b"Ren\xe9 M\xfcller",
    b"Mixed \xc3\xa9 and \xe9",
    b"plain",
]
FORMULA_STARTS = "=+-@\t\r\uff1d\uff0b\uff0d\uff20"


def shown(name):
    """The text the window shows: UTF-8 when it is UTF-8, Windows-1252 otherwise."""
    try:
        return name.decode("utf-8")
    except UnicodeDecodeError:
        return name.decode("cp1252")


def written(name):
    text = shown(name)
    return "'" + text if text[:1] in FORMULA_STARTS else text


def check_rows(rows, width, what):
    failures = []
    if len(rows) != len(NAMES) + 1:
        failures.append(f"{what}: {len(rows)} rows, not {len(NAMES) + 1}: {rows!r}")
        return failures
    for number, (name, row) in enumerate(zip(NAMES, rows[1:]), start=1):
        if len(row) != width:
            failures.append(f"{what} row {number}: {len(row)} fields, not {width}: {row!r}")
            continue
        expected = written(name)
        if row[0] != str(number) or row[1] != expected or row[6] != expected:
            failures.append(f"{what} row {number}: {row!r}, name should be {expected!r}")
    return failures


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.argv[1], folder] + NAMES, check=True, timeout=120)
        with open(f"{folder}/agents.csv", "rb") as file:
            csv_bytes = file.read()
        with open(f"{folder}/copied.tsv", "rb") as file:
            tsv_bytes = file.read()

    failures = []
    if not csv_bytes.startswith(b"\xef\xbb\xbf"):
        failures.append("agents.csv has no UTF-8 byte-order mark")
    csv_rows = list(csv.reader(io.StringIO(csv_bytes.decode("utf-8-sig"), newline="")))
    failures += check_rows(csv_rows, 8, "agents.csv")
    tsv_rows = list(csv.reader(io.StringIO(tsv_bytes.decode("utf-8"), newline=""),
                               dialect="excel-tab"))
    failures += check_rows(tsv_rows, 7, "clipboard")
    for failure in failures:
        print(failure)
    print(f"{len(NAMES)} names, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
