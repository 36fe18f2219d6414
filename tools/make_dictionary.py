#!/usr/bin/env python3
"""Builds the game's dictionary quorvid.db from WordNet 3.0, FreeDict, EDICT and our own lists.

Every word of 2 to 6 ASCII letters gets one row: table list(word, meaning), the word in
capitals under a NOCASE primary key, so the game's LIKE lookup is served by the index. The
meaning is Japanese where an equivalent is found, else WordNet's English gloss, and always
written for the game's meaning grid (full-width, at most 108 UTF-16 units).
"""

import argparse
import os
import re
import sqlite3
import sys

from dictionary import fail, read_lines
from dictionary import grid, licences, offensive, slurs, usage, wordnet
from dictionary.edict import Edict
from dictionary.equivalents import Finder, fitting_form
from dictionary.japanese import Equivalent
from dictionary.freedict import FreeDict
from dictionary.lexicon import Lexicon

ITEM_RE = re.compile(r"^([^（）]+)(?:（([^（）]+)）)?$")
OVERRIDE_POS = {"n": "n", "v": "v", "a": "a", "r": "r"}
MAX_OTHER_SENSES = 2  # later senses of a noun that its row may show instead


def read_own_words(path):
    """Our own meanings (word<TAB>meaning); '#' starts a comment line."""
    own = {}
    for n, line in enumerate(read_lines(path), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        word = fields[0].strip().lower()
        meaning = fields[1].strip() if len(fields) == 2 else ""
        if not wordnet.WORD_RE.fullmatch(word) or not meaning:
            fail("%s:%d: expected a word of 2 to 6 letters, a tab and a meaning" % (path, n))
        if word in own:
            fail("%s:%d: %s is listed twice" % (path, n, word))
        text = grid.own_meaning(meaning)
        if text is None:
            fail("%s:%d: the meaning of %s is longer than %d units" % (path, n, word, grid.LIMIT))
        own[word] = text
    return own


def override_equivalent(edict, item, pos):
    """An Equivalent written as 漢字（かな） or かな; a verb inflects as EDICT says it does, and
    one that EDICT does not know is refused."""
    m = ITEM_RE.match(item.strip())
    if not m:
        return None
    surface, reading = m.group(1), m.group(2) or m.group(1)
    suffixes = {"v": ("", "する"), "a": ("", "な", "の")}.get(pos, ("",))
    for suffix in suffixes:
        stem = surface[:len(surface) - len(suffix)] if suffix else surface
        if suffix and not surface.endswith(suffix):
            continue
        for entry in edict.by_form.get(stem, []):
            if entry.reading + suffix != reading and entry.head + suffix != reading:
                continue
            for sense in entry.senses:
                eq = fitting_form(entry, sense, pos)
                if eq is not None and eq.surface.endswith(suffix):
                    return Equivalent(surface, reading, eq.kind, eq.verb_class)
    return None if pos == "v" else Equivalent(surface, reading, pos)


def read_overrides(path, edict, never, first=None):
    """(word, pos) -> [Equivalent]: our own first equivalents for words whose pick is poor; a
    part of speech marked ! is the one its word shows first, added to the set first."""
    overrides = {}
    for n, line in enumerate(read_lines(path), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or fields[1].rstrip("!") not in OVERRIDE_POS:
            fail("%s:%d: expected word<TAB>n|v|a|r<TAB>equivalents" % (path, n))
        word, pos = fields[0].strip(), fields[1].rstrip("!")
        if fields[1].endswith("!") and first is not None:
            first.add((word, pos))
        equivalents = []
        for item in fields[2].split("、"):
            eq = override_equivalent(edict, item, pos)
            if eq is None:
                fail("%s:%d: %s is no EDICT verb of that reading" % (path, n, item))
            if never.holds(eq.surface):
                fail("%s:%d: %s is a word never shown" % (path, n, item))
            equivalents.append(eq)
        if (word, pos) in overrides:
            fail("%s:%d: %s %s is listed twice" % (path, n, word, pos))
        overrides[(word, pos)] = equivalents
    return overrides


def own_senses_of_overridden(entries, senses, overrides):
    """An inflected form with an override in a part of speech of its own shows that sense:
    BORN is an adjective, not only a form of bear."""
    for word, entry in entries.items():
        for pos in wordnet.POS_ORDER:
            own = senses.get(word, {})
            if entry.label is not None and (word, pos) in overrides and pos in own:
                entries[word] = wordnet.Entry(word, pos, own[pos][0])
                break


def parts_of_speech_first(entries, offered, first):
    """A word whose part of speech we mark ! shows it first, and so do its forms that have one
    in it: PLACE the noun, not the verb that WordNet counts more often; PLACES its plural."""
    for word, entry in entries.items():
        for _, candidate in offered.get(word, []):
            if (entry.base, candidate.pos) in first and candidate.base == entry.base:
                entries[word] = candidate
                break


def alternatives(entry, offered, senses):
    """The entry a row shows, then those it may show instead: the word's other candidates
    (its nouns first: NORTH the noun, where the adverb has no Japanese; LARGER the comparative
    of large, where its own sense has none), then the next senses of a noun (KITTY a kitten,
    where the stakes of the betters have none); a disparaging sense goes last."""
    others = sorted((c for c in offered.get(entry.word, []) if c[1] is not entry),
                    key=lambda c: (c[1].pos != "n" or c[1].label is not None, c[0]))
    base = entry.base if entry.label is not None else None
    later = senses.get(entry.base, {}).get(entry.pos, [])[1:MAX_OTHER_SENSES + 1] \
        if entry.pos == "n" else []
    found = [entry] + [e for _, e in others] + [
        wordnet.Entry(entry.word, entry.pos, s, base, entry.label) for s in later]
    return sorted(found, key=lambda e: slurs.is_disparaging(e.sense.definition))


def row_meaning(entry, offered, senses, finder):
    """(meaning, in Japanese) for a row: of its own entry where that finds a sure equivalent,
    else of the first alternative that does, else of the first with any equivalent."""
    found = None
    for alt in alternatives(entry, offered, senses):
        text, japanese = grid.meaning(alt, finder.equivalents(alt.base, alt.pos, alt.sense))
        if japanese and finder.confident(alt.base, alt.pos, alt.sense):
            return text, True
        if japanese and found is None:
            found = text, True
    return found or grid.meaning(entry, finder.equivalents(entry.base, entry.pos, entry.sense))


def write_database(path, meanings):
    temp = path + ".tmp"
    if os.path.exists(temp):
        os.remove(temp)
    db = sqlite3.connect(temp)
    try:
        db.execute("PRAGMA page_size = 4096")
        db.execute("PRAGMA journal_mode = OFF")
        db.execute("CREATE TABLE list (word TEXT COLLATE NOCASE PRIMARY KEY, meaning TEXT NOT NULL)"
                   " WITHOUT ROWID")
        with db:
            db.executemany("INSERT INTO list (word, meaning) VALUES (?, ?)",
                           ((w.upper(), meanings[w]) for w in sorted(meanings)))
        db.execute("VACUUM")
    finally:
        db.close()
    os.replace(temp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet")
    parser.add_argument("--words", default="/usr/share/dict/american-english")
    parser.add_argument("--freedict", default="/usr/share/dictd/freedict-eng-jpn",
                        help="dictd files without .index and .dict.dz")
    parser.add_argument("--edict", default="/usr/share/edict/edict")
    parser.add_argument("--ipadic", default="/usr/share/mecab/dic/ipadic",
                        help="MeCab's IPA dictionary: its CSV files give readings' frequencies")
    parser.add_argument("--own", required=True)
    parser.add_argument("--overrides", required=True)
    parser.add_argument("--never", required=True, help="our list of Japanese words never shown")
    parser.add_argument("--copyright", default="/usr/share/doc/wordnet-base/copyright")
    parser.add_argument("--freedict-copyright",
                        default="/usr/share/doc/dict-freedict-eng-jpn/copyright")
    parser.add_argument("--edict-copyright", default="/usr/share/doc/edict/copyright")
    parser.add_argument("--out", required=True)
    parser.add_argument("--licence", required=True, help="WordNet's notice")
    parser.add_argument("--freedict-licence", required=True)
    parser.add_argument("--edict-licence", required=True)
    args = parser.parse_args()

    offered = {}
    senses, entries, left_out = wordnet.load(args.wordnet, args.words, slurs.is_slur, offered)
    # A word from the name of a people (to welsh) is left out with its forms, as a slur is.
    left_out += sorted(w for w, e in entries.items() if slurs.from_group_name(e.base))
    entries = {w: e for w, e in entries.items() if not slurs.from_group_name(e.base)}
    edict = Edict(args.edict)
    lexicon = Lexicon(args.ipadic)
    by_lexicon, by_order = usage.choose_readings(edict, lexicon)
    reordered = usage.order_readings(edict, lexicon)
    usage.learn_adjectives(edict, lexicon)
    freedict = FreeDict(args.freedict + ".index", args.freedict + ".dict.dz")
    never = offensive.Never(edict, offensive.read_never(args.never))
    first = set()
    overrides = read_overrides(args.overrides, edict, never, first)
    own_senses_of_overridden(entries, senses, overrides)
    parts_of_speech_first(entries, offered, first)
    finder = Finder(edict, freedict, overrides, senses, never)

    meanings, english = {}, set()
    for word in sorted(entries):
        text, japanese = row_meaning(entries[word], offered, senses, finder)
        meanings[word] = text
        if not japanese:
            english.add(word)
    own = read_own_words(args.own)
    meanings.update(own)
    english -= set(own)

    write_database(args.out, meanings)
    licences.write_wordnet(args.copyright, args.licence)
    licences.write_freedict(args.freedict_copyright, args.freedict_licence)
    licences.write_edict(args.edict_copyright, args.edict_licence)

    print("readings: %d written words with several readings and none common, %d chosen by"
          " IPADIC's costs, %d by EDICT; %d spellings of several words read first as IPADIC"
          " says" % (by_lexicon + by_order, by_lexicon, by_order, reordered))
    total = len(meanings)
    print("quorvid.db: %d words, %d (%.1f%%) in Japanese, %d in English; %d slurs left out"
          % (total, total - len(english), 100.0 * (total - len(english)) / total, len(english),
             len(left_out)))


if __name__ == "__main__":
    sys.exit(main())
