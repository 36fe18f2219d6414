"""Japanese words that are never shown: every word whose main sense EDICT marks sensitive,
derogatory, X-rated, vulgar or slang (ちび, 気違い, for any of their senses), and our own list of
words that a Japanese reader finds discriminatory although EDICT leaves them untagged."""

from . import fail, read_lines

OFFENSIVE_TAGS = {"sens", "derog", "X", "vulg", "sl"}
# Slang is no insult: a slang word bars only itself, not another word of the same spelling
# (ヌードル, a nude personality; ヌードル, noodles).
SLANG_TAGS = {"sl"}


def read_never(path):
    """Our own list: one Japanese word a line, kanji or kana; '#' starts a comment line."""
    words = set()
    for n, line in enumerate(read_lines(path), 1):
        if not line.strip() or line.startswith("#"):
            continue
        word = line.strip()
        if word.isascii() or "\t" in word or " " in word:
            fail("%s:%d: expected one Japanese word" % (path, n))
        words.add(word)
    return words


class Never:
    """The words never shown: our own, matched on what is shown (the kana of a word usually
    written in kana, else its kanji), and each EDICT word whose main sense is tagged, as the
    pair of its spelling and reading: 手前 read てめえ, not 手前 read てまえ; 犯る read やる, not
    遣る, shown as the same やる; チョン, a slur, and チョン, a clap, alike."""

    def __init__(self, edict, words):
        self.words = set(words)
        self.pairs = set()
        self.slang = set()  # the indexes of the entries whose main sense is slang
        for entry in edict.entries:
            tags = entry.senses[0].tags & OFFENSIVE_TAGS
            if tags - SLANG_TAGS:
                self.pairs.add((entry.head, entry.reading))
            elif tags:
                self.slang.add(entry.index)

    def shown(self, entry, sense):
        """Whether an EDICT entry may be shown for one of its senses."""
        surface = entry.reading if "uk" in sense.tags else entry.head
        # A verb made of a word of ours is as offensive as the word (聾する, to deafen).
        verb = entry.head[:-2] if entry.head.endswith("する") else None
        return not (sense.tags & OFFENSIVE_TAGS or entry.head in self.words or verb in self.words
                    or surface in self.words or (entry.head, entry.reading) in self.pairs
                    or entry.index in self.slang)

    def holds(self, surface):
        """Whether a word of our own list is shown (an override may use no such word)."""
        return surface in self.words
