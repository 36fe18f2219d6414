"""The parts of the dictionary converter: WordNet, the Japanese sources, the slur filter and
the writing of meanings for the game's meaning grid."""

import sys


def fail(message):
    sys.exit("make_dictionary: " + message)


def read_lines(path, encoding="utf-8"):
    try:
        with open(path, encoding=encoding, errors="replace") as f:
            return f.read().splitlines()
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror))
