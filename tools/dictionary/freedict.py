"""Reading FreeDict's English-Japanese dictd files: per-sense Japanese translations of English
headwords, each sense with its short English gloss.

Some entries were damaged on the way (characters lost in affix entries, empty translations);
what does not parse cleanly is skipped."""

import gzip
import re

from . import fail, read_lines

B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
HEAD_RE = re.compile(r"^(.+?)(?: /.*/)? <([A-Za-z]+)>$")
NUMBERED_RE = re.compile(r"^(\d+)\.\s*(.*)$")
SUB_SENSE_RE = re.compile(r"^\d+\.$")
TRAILING_NUMBER_RE = re.compile(r"\s+\d+\.$")
# A translation in Japanese script only: kanji, kana, the long-vowel and iteration marks.
JAPANESE_RE = re.compile(r"^[\u3041-\u3096\u30a1-\u30fa\u30fc\u30fb\u3005\u4e00-\u9fff]+$")
# A leading small kana, long-vowel mark or ん means the start of the word was lost.
DAMAGED_START = set("ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮーんン・")

POS_MAP = {"n": "n", "v": "v", "adj": "a", "adv": "r"}


def decode_b64(text):
    value = 0
    for c in text:
        value = value * 64 + B64.index(c)
    return value


class Sense:
    __slots__ = ("translations", "gloss")

    def __init__(self, translations, gloss):
        self.translations = translations
        self.gloss = gloss


def clean_translations(text):
    out = []
    for t in text.split(","):
        t = t.strip()
        if JAPANESE_RE.match(t) and t[0] not in DAMAGED_START:
            out.append(t)
    return out


def parse_entry(text):
    """(headword, WordNet part of speech or None, [Sense]) of one entry, or None."""
    lines = text.split("\n")
    m = HEAD_RE.match(lines[0].strip())
    if not m:
        return None
    head, pos = m.group(1).strip(), POS_MAP.get(m.group(2))
    senses, current = [], None
    for raw in lines[1:]:
        line = raw.strip()
        if not line or SUB_SENSE_RE.match(line):
            continue
        numbered = NUMBERED_RE.match(line)
        if numbered or current is None:
            body = numbered.group(2) if numbered else line
            current = Sense(clean_translations(TRAILING_NUMBER_RE.sub("", body)), [])
            senses.append(current)
        else:
            current.gloss.append(line)
    return head, pos, [Sense(s.translations, "; ".join(s.gloss)) for s in senses
                       if s.translations]


class FreeDict:
    def __init__(self, index_path, dict_path):
        # headword -> WordNet part of speech -> [Sense]
        self.entries = {}
        try:
            with gzip.open(dict_path, "rb") as f:
                data = f.read()
        except OSError as e:
            fail("cannot read %s: %s" % (dict_path, e))
        for line in read_lines(index_path):
            fields = line.split("\t")
            if len(fields) != 3 or fields[0].startswith("00database"):
                continue
            start, length = decode_b64(fields[1]), decode_b64(fields[2])
            parsed = parse_entry(data[start:start + length].decode("utf-8", "replace"))
            if parsed is None:
                continue
            head, pos, senses = parsed
            if pos is None or not senses or not re.fullmatch(r"[a-z]{2,6}", head):
                continue
            self.entries.setdefault(head, {}).setdefault(pos, []).extend(senses)
        if not self.entries:
            fail("no FreeDict entries found in " + index_path)

    def senses(self, word, pos):
        return self.entries.get(word, {}).get(pos, [])
