"""How Japanese uses EDICT's words, where EDICT's tags alone leave it open: which reading a
written form is read in, which form a noun takes as an adjective (黄色い, 神聖な, 未使用の), and
which headwords are no word on their own (とする, ことができる, the suffix がかる)."""

import re

from .edict import is_verb
from .japanese import hiragana

# An expression of a particle and a light verb, which hangs on a word before it (〜とする,
# 〜ことができる).
HANGING_RE = re.compile(r"^(こと[がを]?|と|に|を|が)(する|なる|いう|できる|ある|いる)$")
# EDICT's adjectival forms that look like another word's inflection (異なり, 異な, 鋭し).
PRENOMINAL = {"adj-f", "adj-pn", "adj-ku", "adj-shiku"}
KANA_RE = re.compile(r"^[\u3041-\u3096\u30a1-\u30fa\u30fc]+$")
KATAKANA_RE = re.compile(r"^[\u30a1-\u30fa\u30fc\u30fb]+$")


class Usage:
    """What the lexicon says of one EDICT line as an adjective."""

    __slots__ = ("takes_i", "suffix")

    def __init__(self, takes_i, suffix):
        self.takes_i = takes_i  # Japanese says the form + い, an i-adjective (黄色 -> 黄色い)
        self.suffix = suffix    # the lexicon's な or の for it, None where it cannot tell


def same_word(entry):
    """EDICT writes one line per reading: lines with the same senses are readings of one word
    (腹筋 read はらすじ, ふくきん, ふっきん), lines with other senses another word (一日)."""
    return entry.head, tuple(tuple(s.glosses) for s in entry.senses)


def choose_readings(edict, lexicon):
    """Keeps one reading of each written word that EDICT marks in none as common: the native
    word that the kanji spell (gikun: 従兄 read いとこ), else the lexicon's most frequent, else
    EDICT's first; the others are marked rare. A prenominal form that the lexicon knows only
    as an inflection of another word is rare in the readings the lexicon does not give it
    (異なり, read けなり, is 異なる's ことなり). Returns (words decided by the lexicon, words
    decided by EDICT). A verb that EDICT gives in several readings, none common, is left
    out (rare) unless the lexicon tells which reading is meant."""
    common = {e.head for e in edict.entries if e.common}  # EDICT's common reading holds
    forms = {}
    for e in edict.entries:
        # A kana word has one reading; a word written in kana (uk) shows its reading anyway.
        if e.head == e.reading or e.head in common or "uk" in e.senses[0].tags or \
                e.index in edict.rare and not is_verb(e.senses[0]):
            continue
        forms.setdefault(e.head, []).append(e)
    by_lexicon = by_order = 0
    for head, lines in forms.items():
        if len(lines) == 1 and not PRENOMINAL & set(lines[0].senses[0].pos):
            continue
        words = {}
        for e in lines:
            words.setdefault(same_word(e), []).append(e)
        for word in words.values():
            decided = choose_reading(edict, lexicon, head, word)
            by_lexicon += decided == "lexicon"
            by_order += decided == "order"
    return by_lexicon, by_order


def order_readings(edict, lexicon):
    """Puts the lexicon's most frequent reading of each written form first among the lines
    that stay (EDICT lists them in kana order): where two words or two common readings share
    a spelling (他: た and ほか), the first line gives the form its reading. Returns how many
    written forms changed their first reading."""
    forms = {}
    for e in edict.entries:
        if e.index not in edict.rare and e.head != e.reading:
            forms.setdefault(e.head, []).append(e)
    moved = 0
    for head, lines in forms.items():
        if len(lines) < 2:
            continue
        readings = [hiragana(e.reading) for e in lines]
        best = lexicon.prefer(head, readings)
        if best is None or best == readings[0]:
            continue
        moved += 1
        first = readings.index(best)
        # The lines swap their places in the order; none of them is rare, so the rare
        # set stays right.
        places = [e.index for e in lines]
        for e, place in zip([lines[first]] + lines[:first] + lines[first + 1:], places):
            e.index = place
            edict.entries[place] = e
        for form in {head} | {e.reading for e in lines}:
            edict.by_form[form].sort(key=lambda e: e.index)
    return moved


def choose_reading(edict, lexicon, head, lines):
    """Marks rare all but one reading of one written word; says who chose it: "lexicon",
    "order" (EDICT), or None where there was no choice."""
    read = [(e, hiragana(e.reading)) for e in lines]
    if all(e.index in edict.rare for e in lines):
        best = lexicon.prefer(head, [r for _, r in read])
        if best is None or len(lines) < 2:
            return None
        edict.rare.difference_update(e.index for e, r in read if r == best)
        return "lexicon"
    if PRENOMINAL & set(lines[0].senses[0].pos) and lexicon.only_inflection(head):
        known = lexicon.readings(head)
        edict.rare.update(e.index for e, r in read if r not in known)
        read = [(e, r) for e, r in read if r in known]
    if len(read) < 2:
        return None
    readings = [r for _, r in read]
    gikun = [r for e, r in read if "gikun" in e.senses[0].tags]
    best = None if gikun else lexicon.prefer(head, readings)
    decided = "order" if best is None else "lexicon"
    best = best or (gikun or readings)[0]
    edict.rare.update(e.index for e, r in read if r != best)
    return decided


def learn_adjectives(edict, lexicon):
    """Gives every noun line that EDICT tags as an adjective its Usage."""
    for e in edict.entries:
        if not any("adj-na" in s.pos or "adj-no" in s.pos for s in e.senses):
            continue
        reading = hiragana(e.reading)
        suffix = lexicon.adjective_suffix(e.head, reading)
        # 黄色い, not 黄色な; but 細かな stays, a na-adjective as frequent as 細かい.
        takes_i = suffix != "な" and lexicon.i_adjective(e.head + "い", reading + "い") and any(
            f.reading == e.reading + "い" and any("adj-i" in s.pos for s in f.senses)
            for f in edict.by_form.get(e.head + "い", ()))
        e.usage = Usage(takes_i, suffix)


def adjective_suffix(entry, sense):
    """What follows a noun that stands for an adjective: い, な or の; None where EDICT does not
    tag the sense so, or where Japanese is unlikely to say it so (聖な: 聖なる is said)."""
    tags = list(sense.pos)
    na, no = "adj-na" in tags, "adj-no" in tags
    if not na and not no:
        return None
    use = entry.usage
    if use is not None and use.takes_i:
        return "い"
    said = use.suffix if use is not None else None
    if na and no:
        # EDICT lists the usual one first (最低の, 特別な). の is good Japanese after any
        # noun, な only after a na-adjective: の where either EDICT or the lexicon says so.
        # The lexicon knows few loanwords as na-adjectives (ソフトな).
        if KATAKANA_RE.match(entry.head):
            said = None
        return "な" if tags.index("adj-na") < tags.index("adj-no") and said != "の" else "の"
    if no:
        return "の"
    # な for a later sense of a plain noun (聖: saint, then sacred) is doubtful unless the
    # lexicon knows the word as a na-adjective; a loanword takes it freely (ヒップな).
    if said != "な" and sense is not entry.senses[0] and "adj-na" not in entry.senses[0].pos \
            and not KATAKANA_RE.match(entry.head):
        return None
    return "な"


def fragment(entry, sense):
    """Whether a headword is no word on its own: a suffix or prefix written in kana (がかる),
    a particle with a light verb (〜とする), or ような (〜のような)."""
    shown = entry.reading if "uk" in sense.tags else entry.head
    if {"suf", "pref"} & set(sense.pos) and KANA_RE.match(shown):
        return True
    return shown in ("ような", "ように") or "exp" in sense.pos and bool(HANGING_RE.match(shown))
