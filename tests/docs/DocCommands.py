#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
"""Runs the sorvane-calc commands a document shows and compares their output.

A command is a line "$ sorvane-calc ..." (or a shell pipeline that runs it)
inside a ``` block; the lines after it, up to the next "$ " line or the end
of the block, are what it prints. A line "..." stands for any number of
lines, so an example may show only the part it talks about; every other line
must come out as shown, in that order.

    DocCommands.py PROGRAM_DIR DOCUMENT...
"""
import os
import subprocess
import sys


def examples(path):
    """(line number, command, shown lines) of each command in the document."""
    found = []
    in_block = False
    current = None
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            if line.startswith("```"):
                if current:
                    found.append(current)
                current = None
                in_block = not in_block
                continue
            if not in_block:
                continue
            if line.startswith("$ "):
                if current:
                    found.append(current)
                command = line[2:]
                current = (number, command, []) if "sorvane-calc" in command else None
            elif current:
                current[2].append(line)
    return found


def matches(shown, actual):
    """Whether the actual lines read as shown, "..." standing for any lines."""
    if not shown:
        return not actual
    if shown[0] == "...":
        return any(matches(shown[1:], actual[i:]) for i in range(len(actual) + 1))
    return bool(actual) and actual[0] == shown[0] and matches(shown[1:], actual[1:])


def main():
    program_dir, documents = sys.argv[1], sys.argv[2:]
    environment = dict(os.environ, LC_ALL="C.UTF-8",
                       PATH=program_dir + os.pathsep + os.environ.get("PATH", ""))
    failures = 0
    count = 0
    for document in documents:
        for number, command, shown in examples(document):
            count += 1
            run = subprocess.run(["bash", "-c", command + " 2>&1"], env=environment,
                                 capture_output=True, text=True, check=False)
            actual = run.stdout.splitlines()
            if not matches(shown, actual):
                failures += 1
                print(f"{document}:{number}: $ {command}\n--- shown\n" + "\n".join(shown) +
                      "\n--- printed\n" + "\n".join(actual) + "\n")
    print(f"{count} commands, {failures} printing other than shown")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
