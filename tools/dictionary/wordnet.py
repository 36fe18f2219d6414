"""Reading WordNet 3.0 and the system word list: which words the dictionary holds, and which
sense (or which base word's sense, for an inflected form) each one shows."""

import os
import re

from . import fail, read_lines

POS_ORDER = "nvar"  # tie-break order: noun, verb, adjective, adverb
POS_FILE = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
SENSE_KEY_POS = {"1": "n", "2": "v", "3": "a", "4": "r", "5": "a"}

WORD_RE = re.compile(r"[a-z]{2,6}")
LETTERS_RE = re.compile(r"[a-z]+")
VOWEL_RE = re.compile(r"[aeiouy]")
ROMAN_RE = re.compile(r"[ivxlcdm]+")
EXAMPLE_RE = re.compile(r'[:;]\s*"')  # an example quoted after a colon or semicolon
ADJ_MARKER_RE = re.compile(r"\((a|p|ip)\)$")
VOWELS = "aeiou"
FORMS_PER_BASE = 4  # a base word's tagged count, shared among its forms

# Inflection labels; the grid writer turns them into Japanese.
PLURAL, THIRD, PAST, PARTICIPLE, ING, COMPARATIVE, SUPERLATIVE = (
    "plural", "third", "past", "participle", "ing", "comparative", "superlative")


class Sense:
    """One WordNet sense of a lower-case word: enough to rank it, show it and translate it."""

    __slots__ = ("pos", "number", "count", "definition", "synonyms")

    def __init__(self, pos, number, count, definition, synonyms):
        self.pos = pos
        self.number = number
        self.count = count
        self.definition = definition
        self.synonyms = synonyms  # the synset's other words and phrases, in lower case

    def rank(self):
        # Highest tagged count first, then the lower sense number, then noun to adverb.
        return (-self.count, self.number, POS_ORDER.index(self.pos))


class Entry:
    """What one row shows: a word's own sense, or a base word's sense for an inflection."""

    __slots__ = ("word", "pos", "sense", "base", "label")

    def __init__(self, word, pos, sense, base=None, label=None):
        self.word = word
        self.pos = pos
        self.sense = sense
        self.base = base or word
        self.label = label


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


def read_senses(wordnet, dropped=None, lost=None):
    """lemma -> {pos: [Sense]} for every word that is written in lower case in a synset.

    A sense for which dropped(definition) is true is left out, so a word that has no other
    sense is no word at all; the words that lost a sense so are added to lost."""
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
            plain = [w for w in words if LETTERS_RE.fullmatch(w)]
            if not definition:
                continue
            if dropped is not None and dropped(definition):
                if lost is not None:
                    lost.update(plain)
                continue
            for word in plain:
                if numeral and ROMAN_RE.fullmatch(word):
                    continue  # a Roman numeral: "xii" beside "12", "ic" beside "99"
                number = numbers.get((word, offset))
                if number is None:
                    continue
                count = counts.get((word, pos, number), 0)
                synonyms = tuple(w.replace("_", " ").lower() for w in words if w != word)
                senses.setdefault(word, {}).setdefault(pos, []).append(
                    Sense(pos, number, count, definition, synonyms))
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


def forms_by_base(exceptions):
    """base -> {form}: the irregular forms of each base of an exception list."""
    forms_of = {}
    for form, bases in exceptions.items():
        for base in bases:
            forms_of.setdefault(base, set()).add(form)
    return forms_of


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
        out += [(f, PLURAL) for f in s_forms(base)]
    elif pos == "v":
        out += [(f, THIRD) for f in s_forms(base)]
        out += [(f, PAST) for f in vowel_suffix_forms(base, "ed")]
        out += [(f, ING) for f in vowel_suffix_forms(base, "ing")]
    elif pos == "a":
        # Adverbs compare through WordNet's list only (well, better); "-er" on an adverb
        # mostly spells something else (just, juster; very, verier).
        out += [(f, COMPARATIVE) for f in vowel_suffix_forms(base, "er")]
        out += [(f, SUPERLATIVE) for f in vowel_suffix_forms(base, "est")]
    return out


def is_participle(form, base, forms):
    """Whether an irregular form of a verb is its past participle: the base or another of its
    forms plus -n or -en (taken, seen, done, frozen from froze, born from bore, bitten from
    bit); the one -n form beside a past of another shape (flown beside flew); or the base with
    its i turned u beside a form with a (begun beside began)."""
    others = sorted(f for f in set(forms) - {form} if not f.endswith(("ing", "ed")))
    for stem in [base] + others:
        for s in (stem, stem[:-1] if stem.endswith("e") else ""):
            if s and form in (s + "n", s + "en", s + "ne", s + s[-1] + "en"):
                return True
    if form.endswith("n") and others and not any(f.endswith("n") for f in others):
        return True
    return any(base[k] == "i" and form == base[:k] + "u" + base[k + 1:]
               and base[:k] + "a" + base[k + 1:] in forms for k in range(len(base)))


def irregular_label(form, pos, base, forms):
    if pos == "n":
        return PLURAL
    if pos == "v":
        if form.endswith("ing"):
            return ING
        return PARTICIPLE if is_participle(form, base, forms) else PAST
    return SUPERLATIVE if form.endswith("st") else COMPARATIVE


def forms_beside_irregular(senses, wordnet, real_words):
    """(form, base, pos, label) for the regular forms that no real irregular form replaces: the
    past of a verb whose listed forms are its participle (showed beside shown) or no words of
    the word list (dreamed beside dreamt), the like for plurals and comparisons, and the -men
    plural of a -man noun (women, which morphy makes by rule)."""
    labels_of = {}
    for pos in POS_ORDER:
        for base, forms in forms_by_base(read_exceptions(wordnet, pos)).items():
            labels_of[(base, pos)] = {irregular_label(f, pos, base, forms)
                                      for f in forms if f in real_words}
    out = []
    for base in sorted(senses):
        for pos in sorted(senses[base], key=POS_ORDER.index):
            if pos == "n" and base.endswith("man"):
                out.append((base[:-3] + "men", base, pos, PLURAL))
            labels = labels_of.get((base, pos))
            if labels is None:
                continue
            for form, label in regular_forms(base, pos):
                if label in (THIRD, ING) or label in labels:
                    continue
                if label in (COMPARATIVE, SUPERLATIVE) and form in senses:
                    continue
                out.append((form, base, pos, label))
    return out


def keep(word):
    return WORD_RE.fullmatch(word) is not None and VOWEL_RE.search(word) is not None


def choose_entries(senses, wordnet, real_words, offered=None):
    """word -> Entry for WordNet's own words and their real inflected forms; every candidate
    of a word, (rank, Entry), goes into offered[word] where offered is given."""
    # Each candidate: (rank tuple, Entry). Own senses win ties over inflections.
    best = {}

    def offer(word, rank, entry):
        if keep(word) and offered is not None:
            offered.setdefault(word, []).append((rank, entry))
        if keep(word) and (word not in best or rank < best[word][0]):
            best[word] = (rank, entry)

    for word, by_pos in senses.items():
        for pos, sense_list in by_pos.items():
            s = sense_list[0]
            offer(word, (-s.count, 0, s.number, POS_ORDER.index(pos)), Entry(word, pos, s))

    def offer_form(form, base, pos, label, irregular=False, after_own=False):
        sense_list = senses.get(base, {}).get(pos)
        if not sense_list or len(base) < 2 or form == base or form not in real_words:
            return
        s = sense_list[0]
        rank = (-s.count, 1, s.number, POS_ORDER.index(pos))
        if after_own:
            rank = (1,) + rank  # after every sense of the word's own
        # An irregular form that is a noun of its own (cola, dove, abode) shows that noun,
        # unless its base is far more frequent: a base's count is spread over all its forms.
        own = senses.get(form, {}).get("n")
        if irregular and own and (own[0].count + 1) * FORMS_PER_BASE > s.count:
            rank = (-own[0].count, 2) + rank[2:]
        offer(form, rank, Entry(form, pos, s, base, label))

    # A base with irregular forms takes those instead of the regular ones that they replace:
    # be -> was, not "bed"; see -> saw, not "seed"; good -> better. Its -s and -ing stay regular.
    irregular_bases = set()
    for pos in POS_ORDER:
        exceptions = read_exceptions(wordnet, pos)
        forms_of = forms_by_base(exceptions)
        for form, bases in sorted(exceptions.items()):
            for base in bases:
                offer_form(form, base, pos, irregular_label(form, pos, base, forms_of[base]),
                           irregular=True)
                if not form.endswith("ing"):
                    irregular_bases.add((base, pos))
    replaced = (PLURAL, PAST, COMPARATIVE, SUPERLATIVE)
    for base in sorted(senses):
        for pos in sorted(senses[base], key=POS_ORDER.index):
            for form, label in regular_forms(base, pos):
                if (base, pos) in irregular_bases and label in replaced:
                    continue
                # A regular-looking comparative that WordNet knows as a word of its own is
                # one (archer, cutter, buster), not a comparative of arch, cut or bust; one
                # that is no noun is that comparative where it has no Japanese (larger).
                own = senses.get(form, {})
                if label in (COMPARATIVE, SUPERLATIVE) and "n" in own and "a" not in own:
                    continue
                offer_form(form, base, pos, label, after_own=bool(own) and label in (
                    COMPARATIVE, SUPERLATIVE))
    # Regular forms that the irregular ones leave standing fill only words still free.
    for form, base, pos, label in forms_beside_irregular(senses, wordnet, real_words):
        if form not in best:
            offer_form(form, base, pos, label)
    return {word: entry for word, (_, entry) in best.items()}


def load(wordnet, words_path, dropped, offered=None):
    """(senses, entries, left out): the left out are the words whose every sense was dropped."""
    lost = set()
    senses = read_senses(wordnet, dropped, lost)
    if not senses:
        fail("no WordNet data found in " + wordnet)
    entries = choose_entries(senses, wordnet, read_word_list(words_path), offered)
    return senses, entries, sorted(w for w in lost if w not in senses and keep(w))
