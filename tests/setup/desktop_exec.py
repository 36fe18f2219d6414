#!/usr/bin/env python3
"""Prints the program that a desktop entry's Exec line starts, unescaped as the desktop entry
rules say: the value's own escapes first, then the quoting of the argument, then %% for %."""
import sys


def program(value: str) -> str:
    value = value.replace("\\\\", "\0").replace("\\s", " ").replace("\0", "\\")
    if not value.startswith('"'):
        return value.split(" ")[0].replace("%%", "%")
    out, i = "", 1
    while value[i] != '"':
        if value[i] == "\\" and value[i + 1] in '"`$\\':
            i += 1
        out += value[i]
        i += 1
    return out.replace("%%", "%")


with open(sys.argv[1], encoding="utf-8") as entry:
    line = next(l for l in entry if l.startswith("Exec="))
print(program(line[len("Exec="):].rstrip("\n")))
