"""Writing meanings for the game's meaning grid: one UTF-16 unit a place, so many places a
line; the scan display shows the first lines, the results view more (game/meaning_grid.h holds
the measures). Every Latin letter, digit, space and ASCII mark is written full-width so that it
fills its place."""

import os
import re

from . import fail, japanese, read_lines, wordnet

# The game's own measures of the grid, so that a meaning is cut where its screens cut it.
GRID_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                           "game", "meaning_grid.h")
MEASURE_RE = re.compile(r"\s*constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;")


def grid_limits(path):
    """(units the results view shows, units the scan display shows), from the game's header."""
    measures = {}
    for line in read_lines(path):
        m = MEASURE_RE.match(line)
        if m:
            measures[m.group(1)] = int(m.group(2))
    try:
        per_line = measures["kMeaningPlacesPerLine"]
        return (per_line * measures["kResultsMeaningLines"],
                per_line * measures["kScanMeaningLines"])
    except KeyError as e:
        fail("%s lacks the measure %s" % (path, e))


LIMIT, SCAN_LIMIT = grid_limits(GRID_HEADER)
ELLIPSIS = "…"
LIGHT_VERB = {"する", "している"}  # as a verb and as an adjective (te iru)

POS_MARK = {"n": "【名】", "v": "【動】", "a": "【形】", "r": "【副】"}
LABEL = {wordnet.PLURAL: "複数形", wordnet.THIRD: "三単現", wordnet.PAST: "過去形",
         wordnet.PARTICIPLE: "過去分詞",
         wordnet.ING: "ｉｎｇ形", wordnet.COMPARATIVE: "比較級", wordnet.SUPERLATIVE: "最上級"}


def full_width(text):
    """ASCII letters, digits and marks to U+FF01..U+FF5E, the space to U+3000."""
    out = []
    for c in text:
        if c == " ":
            out.append("\u3000")
        elif "!" <= c <= "~":
            out.append(chr(ord(c) + 0xFEE0))
        else:
            out.append(c)
    return "".join(out)


def units(text):
    """Length in UTF-16 units, as the game counts places."""
    return sum(2 if ord(c) > 0xFFFF else 1 for c in text)


def inflected(eq, label):
    """The Japanese for an inflection of a base word's equivalent, or None."""
    if label in (wordnet.PAST, wordnet.PARTICIPLE):
        return japanese.past(eq)
    if label == wordnet.ING:
        return japanese.progressive(eq)
    if label in (wordnet.COMPARATIVE, wordnet.SUPERLATIVE):
        return japanese.compared(eq, label == wordnet.SUPERLATIVE)
    return eq  # a plural or a third person reads as the base word


def cut_english(head, gloss):
    """head + the gloss, cut to the limit at an item boundary, else at a word boundary."""
    text = head + gloss
    if units(text) <= LIMIT:
        return text
    items = gloss.split("；　")
    kept = head + items[0]
    for item in items[1:]:
        if units(kept + "；　" + item) > LIMIT:
            break
        kept += "；　" + item
    if units(kept) <= LIMIT:
        return kept
    words = kept.split("\u3000")
    kept = words[0]
    for word in words[1:]:
        if units(kept + "\u3000" + word + ELLIPSIS) > LIMIT:
            break
        kept += "\u3000" + word
    return kept + ELLIPSIS


def meaning(entry, equivalents):
    """(meaning, in Japanese) for an Entry and its base word's equivalents."""
    head = POS_MARK[entry.pos]
    if entry.label is not None:
        head += full_width(entry.base) + "の" + LABEL[entry.label] + "："
    items, said = [], set()
    for eq in equivalents:
        form = inflected(eq, entry.label)
        # The bare light verb する is do; for another word (fare, worth) it is a fragment of
        # an expression (うまくする, 〜円する).
        if form is None or eq.surface in LIGHT_VERB and entry.base != "do":
            continue
        # One item for each word as said: エジプト・コブラ is エジプトコブラ, and 誤った and
        # 過った (誤る, 過つ) are both あやまった.
        key = japanese.spoken(form)
        if key not in said:
            items.append(form.text())
            said.add(key)
    if items and units(head + items[0]) <= SCAN_LIMIT:
        text = head + items[0]
        for item in items[1:]:
            if units(text + "、" + item) <= LIMIT:
                text += "、" + item
        return full_width(text), True
    return cut_english(head, full_width(entry.sense.definition)), False


def own_meaning(text):
    """One of our own meanings, written for the grid; None when it does not fit."""
    text = full_width(text)
    return text if units(text) <= LIMIT else None
