#!/usr/bin/env python3
"""Builds the game's dictionary quorvid.db from WordNet 3.0 and our own word list.

Every word of 2 to 6 ASCII letters gets one row: table list(word, meaning), the word in
capitals under a NOCASE primary key, so the game's LIKE lookup is served by the index.

  make_dictionary.py --wordnet DIR --words FILE --own TSV --copyright FILE --out DB --licence OUT
"""

import argparse
import os
import re
import sqlite3
import sys

POS_ORDER = "nvar"  # tie-break order: noun, verb, adjective, adverb
POS_LABEL = {"n": "(n.)", "v": "(v.)", "a": "(adj.)", "r": "(adv.)"}
POS_FILE = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
SENSE_KEY_POS = {"1": "n", "2": "v", "3": "a", "4": "r", "5": "a"}

WORD_RE = re.compile(r"[a-z]{2,6}")
LETTERS_RE = re.compile(r"[a-z]+")
VOWEL_RE = re.compile(r"[aeiouy]")
ROMAN_RE = re.compile(r"[ivxlcdm]+")
EXAMPLE_RE = re.compile(r'[:;]\s*"')  # an example quoted after a colon or semicolon
ADJ_MARKER_RE = re.compile(r"\((a|p|ip)\)$")
VOWELS = "aeiou"

# Meanings are shown on screen; the lookup's buffer holds 2047 UTF-16 units.
MAX_MEANING = 600


class Sense:
    """One WordNet sense of a lower-case word: enough to rank it and to show it."""

    __slots__ = ("pos", "number", "count", "definition")

    def __init__(self, pos, number, count, definition):
        self.pos = pos
        self.number = number
        self.count = count
        self.definition = definition

    def rank(self):
        # Highest tagged count first, then the lower sense number, then noun to adverb.
        return (-self.count, self.number, POS_ORDER.index(self.pos))


def fail(message):
    sys.exit("make_dictionary: " + message)


def read_lines(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror))


def definition_of(gloss):
    """The gloss up to its first quoted example, e.g. 'feline mammal ...'."""
    gloss = EXAMPLE_RE.split(gloss, 1)[0]
    parts = []
    for part in gloss.split(";"):
        part = part.strip()
        if part.startswith('"'):
            break
        if part:
            parts.append(part)
    return "; ".join(parts)


def read_sense_numbers(wordnet, pos):
    """(lemma, synset offset) -> sense number, from index.<pos>."""
    numbers = {}
    for line in read_lines(os.path.join(wordnet, "index." + POS_FILE[pos])):
        if not line or line.startswith(" "):
            continue
        fields = line.split()
        lemma = fields[0]
        if not LETTERS_RE.fullmatch(lemma):
            continue
        synsets = int(fields[2])
        for i, offset in enumerate(fields[len(fields) - synsets:]):
            numbers[(lemma, offset)] = i + 1
    return numbers


def read_counts(wordnet):
    """(lemma, pos, sense number) -> tagged count, from cntlist.rev."""
    counts = {}
    for line in read_lines(os.path.join(wordnet, "cntlist.rev")):
        fields = line.split()
        if len(fields) != 3 or "%" not in fields[0]:
            continue
        lemma, rest = fields[0].split("%", 1)
        pos = SENSE_KEY_POS.get(rest[:1])
        if pos is None or not LETTERS_RE.fullmatch(lemma):
            continue
        key = (lemma, pos, int(fields[1]))
        counts[key] = counts.get(key, 0) + int(fields[2])
    return counts


def read_senses(wordnet):
    """lemma -> {pos: [Sense]} for every word that is written in lower case in a synset."""
    counts = read_counts(wordnet)
    senses = {}
    for pos in POS_ORDER:
        numbers = read_sense_numbers(wordnet, pos)
        for line in read_lines(os.path.join(wordnet, "data." + POS_FILE[pos])):
            # The licence text at the head of each data file is indented.
            if not line or line.startswith(" ") or " | " not in line:
                continue
            head, gloss = line.split(" | ", 1)
            fields = head.split()
            offset = fields[0]
            words = [ADJ_MARKER_RE.sub("", fields[4 + 2 * i]) for i in range(int(fields[3], 16))]
            numeral = any(w.isdigit() for w in words)
            definition = definition_of(gloss)
            if not definition:
                continue
            for word in words:
                if not LETTERS_RE.fullmatch(word):
                    continue  # capitals (proper nouns, abbreviations), phrases, digits
                if numeral and ROMAN_RE.fullmatch(word):
                    continue  # a Roman numeral: "xii" beside "12", "ic" beside "99"
                number = numbers.get((word, offset))
                if number is None:
                    continue
                count = counts.get((word, pos, number), 0)
                senses.setdefault(word, {}).setdefault(pos, []).append(
                    Sense(pos, number, count, definition))
    for by_pos in senses.values():
        for pos in by_pos:
            by_pos[pos].sort(key=Sense.rank)
    return senses


def read_exceptions(wordnet, pos):
    """form -> [base], WordNet's irregular forms (geese goose, ran run, better good)."""
    exceptions = {}
    for line in read_lines(os.path.join(wordnet, POS_FILE[pos] + ".exc")):
        fields = line.split()
        if len(fields) < 2 or not LETTERS_RE.fullmatch(fields[0]):
            continue
        bases = [b for b in fields[1:] if b != fields[0] and LETTERS_RE.fullmatch(b)]
        if bases:
            exceptions[fields[0]] = bases
    return exceptions


def read_word_list(path):
    """The lower-case plain words of a system word list (no capitals, no possessives)."""
    return {w for w in read_lines(path) if LETTERS_RE.fullmatch(w)}


def is_short_cvc(word):
    """A word whose last consonant doubles before a vowel suffix: hop, big, stop."""
    if len(word) < 3:
        return False
    a, b, c = word[-3:]
    return a not in VOWELS and b in VOWELS and c not in VOWELS + "wxy"


def syllables(word):
    return len(re.findall(r"[aeiouy]+", word))


def s_forms(base):
    if base.endswith(("s", "x", "z", "ch", "sh")):
        return [base + "es"]
    if len(base) > 1 and base.endswith("y") and base[-2] not in VOWELS:
        return [base[:-1] + "ies"]
    if base.endswith("o"):
        return [base + "s", base + "es"]
    return [base + "s"]


def vowel_suffix_forms(base, suffix):
    """base + a suffix that starts with a vowel (ed, ing, er, est), spelled as English does."""
    if suffix == "ing":
        if base.endswith("ie"):
            return [base[:-2] + "ying"]
        if base.endswith("e") and not base.endswith(("ee", "oe", "ye")):
            return [base[:-1] + "ing"]
    elif base.endswith("e"):
        return [base + suffix[1:]]
    elif len(base) > 1 and base.endswith("y") and base[-2] not in VOWELS:
        return [base[:-1] + "i" + suffix]
    if is_short_cvc(base):
        doubled = base + base[-1] + suffix
        return [doubled] if syllables(base) == 1 else [doubled, base + suffix]
    return [base + suffix]


def regular_forms(base, pos):
    """(form, label) pairs of the regular inflections of a base in one part of speech."""
    out = []
    if pos == "n":
        out += [(f, "plural of") for f in s_forms(base)]
    elif pos == "v":
        out += [(f, "third person of") for f in s_forms(base)]
        out += [(f, "past form of") for f in vowel_suffix_forms(base, "ed")]
        out += [(f, "-ing form of") for f in vowel_suffix_forms(base, "ing")]
    elif pos == "a":
        # Adverbs compare through WordNet's list only (well, better); "-er" on an adverb
        # mostly spells something else (just, juster; very, verier).
        out += [(f, "comparative of") for f in vowel_suffix_forms(base, "er")]
        out += [(f, "superlative of") for f in vowel_suffix_forms(base, "est")]
    return out


def irregular_label(form, pos):
    if pos == "n":
        return "plural of"
    if pos == "v":
        return "-ing form of" if form.endswith("ing") else "past form of"
    return "superlative of" if form.endswith("st") else "comparative of"


def keep(word):
    return WORD_RE.fullmatch(word) is not None and VOWEL_RE.search(word) is not None


def clip(text):
    if len(text) <= MAX_MEANING:
        return text
    cut = text.rfind(" ", 0, MAX_MEANING - 3)
    return text[:cut if cut > 0 else MAX_MEANING - 3] + "..."


def choose_meanings(senses, wordnet, real_words):
    """word -> meaning for WordNet's own words and their real inflected forms."""
    # Each candidate: (rank tuple, meaning). Own senses win ties over inflections.
    best = {}

    def offer(word, rank, meaning):
        if keep(word) and (word not in best or rank < best[word][0]):
            best[word] = (rank, meaning)

    for word, by_pos in senses.items():
        for pos, sense_list in by_pos.items():
            s = sense_list[0]
            offer(word, (-s.count, 0, s.number, POS_ORDER.index(pos)),
                  "%s %s" % (POS_LABEL[pos], s.definition))

    def offer_form(form, base, pos, label):
        sense_list = senses.get(base, {}).get(pos)
        if not sense_list or len(base) < 2 or form == base or form not in real_words:
            return
        s = sense_list[0]
        offer(form, (-s.count, 1, s.number, POS_ORDER.index(pos)),
              "%s %s %s: %s" % (POS_LABEL[pos], label, base, s.definition))

    # A base with irregular forms takes those instead of the regular ones that they replace:
    # be -> was, not "bed"; see -> saw, not "seed"; good -> better. Its -s and -ing stay regular.
    irregular_bases = set()
    for pos in POS_ORDER:
        for form, bases in sorted(read_exceptions(wordnet, pos).items()):
            for base in bases:
                offer_form(form, base, pos, irregular_label(form, pos))
                if not form.endswith("ing"):
                    irregular_bases.add((base, pos))
    replaced = ("plural of", "past form of", "comparative of", "superlative of")
    for base in sorted(senses):
        for pos in sorted(senses[base], key=POS_ORDER.index):
            for form, label in regular_forms(base, pos):
                if (base, pos) in irregular_bases and label in replaced:
                    continue
                # A regular-looking comparative that WordNet knows as a word of its own is
                # one (archer, cutter, owner), not a comparative of arch, cut or own.
                if label in ("comparative of", "superlative of") and form in senses:
                    continue
                offer_form(form, base, pos, label)
    return {word: clip(meaning) for word, (_, meaning) in best.items()}


def read_own_words(path):
    """Our own meanings (word<TAB>meaning); '#' starts a comment line."""
    own = {}
    for n, line in enumerate(read_lines(path), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        word = fields[0].strip().lower()
        meaning = fields[1].strip() if len(fields) == 2 else ""
        if not WORD_RE.fullmatch(word) or not meaning:
            fail("%s:%d: expected a word of 2 to 6 letters, a tab and a meaning" % (path, n))
        if word in own:
            fail("%s:%d: %s is listed twice" % (path, n, word))
        own[word] = clip(meaning)
    return own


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


def write_licence(copyright_path, path):
    """The WordNet stanza of the Debian copyright file, as plain text."""
    lines = read_lines(copyright_path)
    out, inside = [], False
    for line in lines:
        if line.startswith("Files:"):
            inside = line.strip() == "Files: *"
            continue
        if not inside:
            continue
        if line.startswith("Copyright:"):
            out.append(line[len("Copyright:"):].strip())
            out.append("")
        elif line.startswith("License:"):
            continue
        elif line.startswith(" "):
            out.append("" if line.strip() == "." else line[1:])
    if not out:
        fail("no WordNet licence found in " + copyright_path)
    text = ("The word meanings in quorvid.db are taken from WordNet 3.0 (Princeton University),\n"
            "https://wordnet.princeton.edu/, under the following licence.\n\n"
            + "\n".join(out).rstrip() + "\n")
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet")
    parser.add_argument("--words", default="/usr/share/dict/american-english")
    parser.add_argument("--own", required=True)
    parser.add_argument("--copyright", default="/usr/share/doc/wordnet-base/copyright")
    parser.add_argument("--out", required=True)
    parser.add_argument("--licence", required=True)
    args = parser.parse_args()

    senses = read_senses(args.wordnet)
    if not senses:
        fail("no WordNet data found in " + args.wordnet)
    meanings = choose_meanings(senses, args.wordnet, read_word_list(args.words))
    meanings.update(read_own_words(args.own))

    write_database(args.out, meanings)
    write_licence(args.copyright, args.licence)

    by_length = {}
    for word in meanings:
        by_length[len(word)] = by_length.get(len(word), 0) + 1
    print("quorvid.db: %d words (%s)" % (len(meanings), ", ".join(
        "%d letters: %d" % (n, by_length[n]) for n in sorted(by_length))))


if __name__ == "__main__":
    main()
