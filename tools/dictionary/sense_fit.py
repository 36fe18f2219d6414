"""How well an EDICT sense fits one WordNet sense of an English word: the content words its
glosses share with the sense's definition and synonyms. The word's other WordNet senses take
part too: an EDICT sense that fits another of them better translates that one (偽る, "to lie;
to deceive", is no equivalent of lie "be located somewhere")."""

import re


# Words too general to tell one sense from another.
GENERIC = {"a", "an", "the", "of", "or", "and", "to", "in", "on", "for", "with", "by", "as", "at",
           "from", "that", "which", "who", "be", "is", "it", "its", "one", "something",
           "someone", "esp", "e", "g", "etc", "used", "usually", "especially", "not", "make",
           "become"}
WORD_RE = re.compile(r"[a-z]+")


def content_words(text):
    return {w for w in WORD_RE.findall(text.lower()) if len(w) > 2 and w not in GENERIC}


def same_word(a, b):
    """Whether two words are one word in two forms (full, fully; north, northern)."""
    n = min(len(a), len(b))
    return a == b or n >= 4 and a[:max(4, n - 1)] == b[:max(4, n - 1)]


_wordnet_words = {}  # id(WordNet sense) -> (sense, its words)


def wordnet_words(sense):
    """The content words of a WordNet sense: its definition's and its synonyms'."""
    cached = _wordnet_words.get(id(sense))
    if cached is None or cached[0] is not sense:
        words = content_words(sense.definition) | set(sense.synonyms)
        for synonym in sense.synonyms:
            words |= content_words(synonym)
        cached = _wordnet_words[id(sense)] = (sense, words)
    return cached[1]


class SenseFit:
    """The WordNet senses of one word, to measure EDICT senses against the one shown."""

    def __init__(self, shown, others, key):
        # A phrase searched for itself tells nothing by its own words (bay window, for
        # tummy: ベイ・ウインドー is glossed "bay window").
        self.key = key
        self.forms = content_words(key) or {key}
        self.prefixes = {k[:4] for k in self.forms}
        self.shown_sense, self.others = shown, others
        self.shown = wordnet_words(shown) - (self.forms if " " in key else set())
        self.index = None  # built when first asked for

    def is_form(self, word):
        """Whether a word is the English word or another form of it (full, fully)."""
        return (word[:4] in self.prefixes or len(word) < 4) and any(
            same_word(word, k) for k in self.forms)

    def strip(self, words):
        return {w for w in words if not self.is_form(w)}

    def of(self, words):
        """How many of an EDICT sense's words the shown sense holds (at most 2)."""
        return min(2, len(words & self.shown))

    def other_fits_better(self, words):
        """Whether another WordNet sense of the word holds two or more of the words, the word
        itself aside, and the shown sense none."""
        if self.index is None:
            # Only senses of the same part of speech compete: win "be victorious" and win "a
            # victory" are one meaning.
            self.shown_only = self.strip(self.shown)
            self.index = {}  # content word -> numbers of the other senses that hold it
            for n, sense in enumerate(self.others):
                if sense is not self.shown_sense and sense.pos == self.shown_sense.pos:
                    for w in self.strip(wordnet_words(sense)):
                        self.index.setdefault(w, []).append(n)
        words = self.strip(words)
        if words & self.shown_only:
            return False
        counts = {}
        for w in words:
            for n in self.index.get(w, ()):
                counts[n] = counts.get(n, 0) + 1
        return bool(counts) and max(counts.values()) >= 2
