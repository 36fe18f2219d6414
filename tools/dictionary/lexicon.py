"""Reading MeCab's IPA dictionary (EUC-JP CSV files): Japanese written forms with their readings,
parts of speech and word costs. A lower cost is a more frequent word; costs compare fairly only
between rows of the same context (MeCab's left id), since the connection costs differ. Each
context's most usual cost is the one its words without corpus evidence got, so a cost below it
counts as seen often, across contexts too."""

import collections
import os

from . import fail
from .japanese import hiragana

# Names, places and organisations are no common words: their rows would make a family name's
# reading look like the common reading of a written form. Nor are suffixes and prefixes the
# words that EDICT lists on their own (年 read ねん is a suffix, とし the word).
SKIPPED = ("Noun.name.", "Noun.place.", "Noun.org.", "Noun.proper.", "Suffix.", "Prefix.",
           "Symbol.", "Others.", "Filler.")
NA_STEM = "形容動詞語幹"  # the stem of a na-adjective (静か, 神聖)
PLAIN_NOUN = ("一般", "副詞可能")  # nouns that stand before の (a する noun tells nothing)
# Costs closer than this tell no reading from another: the fallback order decides. A written
# form's second reading mostly costs some 800 more than its first (腹筋: ふっきん, はらすじ).
CLOSE = 300


class Lexicon:
    def __init__(self, folder):
        self.lines = {}  # written form -> its CSV lines, read into rows when asked for
        self.parsed = {}  # written form -> [(reading in hiragana, left id, cost, pos, detail)]
        self.inflections = set()  # forms known only as inflections of other words (異なり)
        bases = set()
        costs = collections.Counter()  # (left id, cost) -> rows, as written
        try:
            names = sorted(n for n in os.listdir(folder)
                           if n.endswith(".csv") and not n.startswith(SKIPPED))
        except OSError as e:
            fail("cannot read %s: %s" % (folder, e.strerror))
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                text = f.read().decode("euc_jp", errors="replace")
            for line in text.splitlines():
                # form,left id,right id,cost,pos,detail,...,base form,reading,pronunciation
                fields = line.split(",", 4)
                if len(fields) < 5:
                    continue
                form = fields[0]
                (bases if line.rsplit(",", 3)[1] == form else self.inflections).add(form)
                self.lines.setdefault(form, []).append(line)
                costs[(fields[1], fields[3])] += 1
        if not self.lines:
            fail("no MeCab dictionary rows found in " + folder)
        self.inflections -= bases
        self.usual = {}  # left id -> the cost of most of its rows
        for (left, cost), n in costs.items():
            if n > costs[(left, self.usual.get(left))]:
                self.usual[left] = cost
        self.usual = {int(left): int(cost) for left, cost in self.usual.items()}

    def rows(self, form):
        rows = self.parsed.get(form)
        if rows is None:
            rows = []
            for line in self.lines.get(form, ()):
                fields = line.split(",")
                if len(fields) < 13:
                    continue
                rows.append((hiragana(fields[-2]), int(fields[1]), int(fields[3]), fields[4],
                             fields[5]))
            self.parsed[form] = rows
        return rows

    def only_inflection(self, form):
        return form in self.inflections

    def readings(self, form):
        return {r for r, _, _, _, _ in self.rows(form)}

    def prefer(self, form, readings):
        """The most frequent of the readings (a list in hiragana, the fallback order first)
        of a written form, or None when the lexicon knows the form in none of them. Readings
        are weighed in the contexts they share, where they share any (他: ほか before た)."""
        costs = {}
        for reading, left, cost, _, _ in self.rows(form):
            if reading in readings:
                by_left = costs.setdefault(reading, {})
                relative = cost - self.usual[left]
                by_left[left] = min(relative, by_left.get(left, relative))
        if not costs:
            return None
        shared = set.intersection(*(set(c) for c in costs.values()))

        weight = {r: min(by_left[left] for left in (shared or by_left))
                  for r, by_left in costs.items()}
        best = min(weight.values())
        return min((r for r in costs if weight[r] < best + CLOSE), key=readings.index)

    def i_adjective(self, form, reading):
        """Whether the lexicon knows an i-adjective (黄色い) in this reading, and as frequent."""
        return any(r == reading and pos == "形容詞" and cost - self.usual[left] <= -CLOSE
                   for r, left, cost, pos, _ in self.rows(form))

    def adjective_suffix(self, form, reading):
        """The lexicon's word on how a noun stands before another as an adjective: "な"
        where its na-stem row is clearly the more frequent (自由な), "の" where its plain noun
        rows are or it has no na-stem row (最低の, 旬の), None where it does not know the word
        in this reading or cannot tell."""
        stem, noun = [], []
        for r, left, cost, pos, detail in self.rows(form):
            if r == reading and pos == "名詞" and detail in PLAIN_NOUN + (NA_STEM,):
                (stem if detail == NA_STEM else noun).append(cost - self.usual[left])
        if not stem:
            return "の" if noun else None
        if not noun or min(stem) + CLOSE <= min(noun):
            return "な"
        return "の" if min(noun) + CLOSE <= min(stem) else None
