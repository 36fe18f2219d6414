"""Reading EDRDG's EDICT (EUC-JP): Japanese headwords with readings, parts of speech, usage
tags and English glosses, indexed both ways: by English gloss and by Japanese form."""

import re

from . import fail, read_lines

LINE_RE = re.compile(r"^(\S+)(?: \[([^\]]+)\])? /(.*)/$")
POS_TAG_RE = re.compile(
    r"^(n|n-adv|n-t|n-suf|n-pref|n-pr|pn|adj-[a-z]+|adv|adv-to|aux|aux-v|aux-adj|conj|cop|"
    r"cop-da|ctr|exp|int|num|pref|prt|suf|unc|v[1-5][a-z0-9-]*|vk|vn|vr|vs|vs-[a-z]|vt|vi|vz)$")
VERB_RE = re.compile(r"^(v[1-5z]|vk|vs-)")
LEAD_GROUP_RE = re.compile(r"^\s*(\(([^()]*)\)|\{[^{}]*\})\s*")
MAX_GLOSS = 80
KEY_RE = re.compile(r"[a-z][a-z '-]{1,30}")  # a word or a short phrase: a synonym

# A reading that is irregular or outdated: such a line is never shown.
READING_TAGS = {"ik", "ok", "oik", "io", "ek"}
# A kanji spelling that is irregular or outdated: the line stands for its kana where the word
# is usually written in kana (為る, shown as する), else it is never shown.
KANJI_TAGS = {"iK", "oK", "eK"}
# Usage that never gives a first equivalent to a plain word: vulgar, taboo, derogatory, slang,
# archaic, obsolete, rare, children's words.
BAD_TAGS = {"vulg", "X", "derog", "sl", "m-sl", "male-sl", "arch", "obs", "obsc", "rare", "chn",
            "poet", "joc", "sens", "euph", "id", "proverb", "yoji", "abbr", "net-sl", "dated",
            "litf"}
# A Latin letter or digit in a headword (ＴＥＬ, ５) makes it no Japanese equivalent.
LATIN_RE = re.compile(r"[0-9A-Za-z\uff10-\uff19\uff21-\uff3a\uff41-\uff5a]")


class Sense:
    __slots__ = ("pos", "tags", "glosses")

    def __init__(self, pos, tags, glosses):
        self.pos = pos          # EDICT part-of-speech tags, e.g. ("v5r", "vi")
        self.tags = tags        # usage tags, e.g. {"uk", "col"}
        self.glosses = glosses  # English glosses as written


class Entry:
    __slots__ = ("head", "reading", "senses", "common", "index", "usage")

    def __init__(self, head, reading, senses, common, index):
        self.head = head
        self.reading = reading or head
        self.senses = senses
        self.common = common  # marked (P): a common word
        self.index = index    # the line's place in the file, for a stable order
        self.usage = None     # how Japanese uses it as an adjective, where known (usage.py)


INNER_PARENS_RE = re.compile(r"\([^()]*\)")


def strip_parentheses(text):
    """The text without its parenthesised parts, nested ones included."""
    while "(" in text:
        stripped = INNER_PARENS_RE.sub(" ", text)
        if stripped == text:
            break  # an unbalanced parenthesis: keep the rest as it is
        text = stripped
    return " ".join(text.replace(")", " ").split())


def gloss_keys(gloss):
    """(key, form) pairs under which a gloss is found: 'to run (of a vehicle)' -> ('run', 'to');
    'to be angry' -> ('angry', 'to be'); "one's own" -> ('own', 'plain')."""
    plain = strip_parentheses(gloss).strip(" .,;!?")
    if len(plain) > 1 and plain.isupper():
        return []  # an abbreviation: CAT is not "cat"
    key = plain.lower()
    for lead, form in (("to be ", "to be"), ("to become ", "to be"), ("to get ", "to be"),
                       ("to ", "to")):
        if key.startswith(lead):
            keys = [(key[len(lead):], form)]
            return keys + [(key[3:], "to")] if form != "to" else keys
    for article in ("a ", "an ", "the ", "one's "):
        if key.startswith(article):
            return [(key[len(article):], "plain")]
    return [(key, "plain")]


TAG_RE = re.compile(r"[A-Za-z-]+:?")
_group_kinds = {}


def group_kind(inner):
    """What a leading parenthesis holds: ("number",), ("pos", tags), ("tags", tags) or
    ("gloss",) when it belongs to the gloss. Few distinct groups occur, so each is kept."""
    kind = _group_kinds.get(inner)
    if kind is None:
        parts = inner.split(",")
        if inner.isdigit():
            kind = ("number",)
        elif all(POS_TAG_RE.match(p) for p in parts):
            kind = ("pos", tuple(parts))
        elif all(TAG_RE.fullmatch(p) for p in parts):
            kind = ("tags", {p.rstrip(":") for p in parts})
        else:
            kind = ("gloss",)
        _group_kinds[inner] = kind
    return kind


def parse_senses(body):
    """The senses of one line's gloss part, whether it is marked (P), and its form tags."""
    senses, common, form_tags = [], False, set()
    pos, current = (), None
    for segment in body.split("/"):
        if segment == "(P)":
            common = True
            continue
        if segment.startswith("EntL"):
            continue
        new_pos, tags, number = None, set(), False
        while segment[:1] in ("(", "{"):
            m = LEAD_GROUP_RE.match(segment)
            if not m:
                break
            inner = m.group(2)
            if inner is not None:  # else a {field} tag
                kind = group_kind(inner)
                if kind[0] == "gloss":
                    break
                if kind[0] == "number":
                    number = True
                elif kind[0] == "pos":
                    new_pos = kind[1]
                else:
                    tags |= kind[1]
            segment = segment[m.end():]
        form_tags |= tags & (READING_TAGS | KANJI_TAGS)
        if new_pos is not None:
            pos = new_pos
        if current is None or number or new_pos is not None:
            current = Sense(pos, set(tags), [])
            senses.append(current)
        else:
            current.tags.update(tags)
        if segment.strip():
            current.glosses.append(segment.strip())
    return [s for s in senses if s.glosses], common, form_tags


def is_verb(sense):
    return any(VERB_RE.match(p) for p in sense.pos)


class Edict:
    def __init__(self, path):
        self.entries = []
        self.by_key = {}   # English key -> [(entry, sense number, gloss number, form)]
        self.by_form = {}  # Japanese headword or reading -> [entry]
        for n, line in enumerate(read_lines(path, encoding="euc_jp")):
            m = LINE_RE.match(line)
            if not m or n == 0:
                continue  # the first line is the file's own header
            head, reading, body = m.groups()
            senses, common, form_tags = parse_senses(body)
            if not senses or form_tags & READING_TAGS:
                continue
            if form_tags:
                if not reading or "uk" not in senses[0].tags:
                    continue
                head = reading
            entry = Entry(head, reading, senses, common, len(self.entries))
            self.entries.append(entry)
            self.by_form.setdefault(head, []).append(entry)
            if reading and reading != head:
                self.by_form.setdefault(reading, []).append(entry)
            for i, sense in enumerate(senses):
                for j, gloss in enumerate(sense.glosses):
                    if len(gloss) > MAX_GLOSS:
                        continue  # a description, never a word's own name
                    for key, form in gloss_keys(gloss):
                        if KEY_RE.fullmatch(key):
                            self.by_key.setdefault(key, []).append((entry, i, j, form))
        if not self.entries:
            fail("no EDICT entries found in " + path)
        # A rare reading of a common spelling (下 read か, 一 read いっち) is no equivalent, nor
        # is a verb spelled so in several readings, none of them common (択る える or よる): a
        # reader cannot tell which is meant once it is inflected.
        common_readings, readings = {}, {}
        for e in self.entries:
            readings.setdefault(e.head, set()).add(e.reading)
            if e.common:
                common_readings.setdefault(e.head, set()).add(e.reading)
        self.rare = {e.index for e in self.entries
                     if not e.common and e.reading not in common_readings.get(e.head, ())
                     and (e.head in common_readings
                          or len(readings[e.head]) > 1 and is_verb(e.senses[0]))}

    def usable(self, entry):
        return entry.index not in self.rare and not LATIN_RE.search(entry.head)
