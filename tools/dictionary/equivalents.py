"""Finding the Japanese equivalents of an English word in one WordNet sense, most fitting
first: EDICT inverted by its English glosses, FreeDict's per-sense translations, and where the
two agree, that agreement; WordNet's part of speech decides which candidates fit at all."""

import re

from .edict import BAD_TAGS, strip_parentheses
from .japanese import Equivalent, progressive
from .usage import adjective_suffix, fragment

VERB_TAG_RE = re.compile(r"^(v1|v5[a-z-]*|vk|vs-i|vs-s|vz)$")
KATAKANA_RE = re.compile(r"^[\u30a1-\u30fa\u30fc\u30fb]+$")
STOP = {"a", "an", "the", "of", "or", "and", "to", "in", "on", "for", "with", "by", "as", "at",
        "from", "that", "which", "who", "be", "is", "it", "its", "one", "something", "someone",
        "esp", "e", "g", "etc", "used", "usually", "especially", "not", "make", "become"}
MAX_EQUIVALENTS = 3
MIN_SCORE = 2.0  # below this a candidate has too little evidence
MAX_SURFACE = 8  # longer Japanese forms are phrases, not equivalents
KATAKANA_PENALTY = 3.5  # a native word goes before a loanword where both exist
NOUN_TAGS = {"n", "n-adv", "n-t", "num"}
# Honorific, humble, polite and colloquial words (いらっしゃる, まいる, わん公): a gloss wants the
# plain word, so these are shown only where no plain equivalent is found.
REGISTER_TAGS = {"hon", "hum", "col"}
# Honorific or humble in its first sense, a verb is so in all (お出でになる: to be, to come).
POLITE_TAGS = {"hon", "hum"}
# A sense about sex that EDICT leaves untagged (行く: to have an orgasm, to come) is no
# equivalent of a plain word.
SEXUAL_WORDS = {"orgasm", "cum"}
# A verb's gloss narrowed by a closing parenthesis ("to run (of liquid)", "to draw (a line)")
# names another sense unless the parenthesis shares a word with the WordNet sense: it may give
# the first equivalent, where it is the best found, but never a later one.
ADVERB_TAGS = {"adv", "adv-to", "n-adv"}


def drawable(text):
    """Only characters of JIS X 0208, which the game's Japanese font draws."""
    for c in text:
        if ord(c) >= 0x80:
            try:
                if len(c.encode("euc_jp")) != 2:
                    return False
            except UnicodeEncodeError:
                return False
    return True


def hiragana(text):
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in text)


def words_of(text):
    return {w for w in re.findall(r"[a-z]+", text.lower()) if w not in STOP and len(w) > 2}


def fitting_form(entry, sense, pos, verb_as_adjective=False):
    """The Equivalent that an EDICT sense gives for a WordNet part of speech, or None.

    With verb_as_adjective a verb stands for an adjective in its te iru form (眠る for asleep
    gives 眠っている)."""
    tags = set(sense.pos)
    reading = entry.reading
    surface = reading if "uk" in sense.tags else entry.head
    verb = sorted(t for t in tags if VERB_TAG_RE.match(t))
    if fragment(entry, sense):
        return None
    if pos == "n":
        return Equivalent(surface, reading, "n") if tags & NOUN_TAGS else None
    if pos == "v":
        if verb:
            return Equivalent(surface, reading, "v", verb[0])
        if "vs" in tags:
            return Equivalent(surface + "する", reading + "する", "v", "vs-i")
        return None
    if pos == "a":
        if tags & {"adj-i", "adj-ix", "adj-pn", "adj-f", "num"}:
            return Equivalent(surface, reading, "a")
        suffix = adjective_suffix(entry, sense)
        if suffix is not None:
            return Equivalent(surface + suffix, reading + suffix, "a")
        if verb and verb_as_adjective:
            return progressive(Equivalent(surface, reading, "a", verb[0]))
        return None
    if pos == "r":
        return Equivalent(surface, reading, "r") if tags & (ADVERB_TAGS | {"pn"}) else None
    return None


def narrowed(gloss, sense_words):
    """Whether a gloss ends in a parenthesis that shares no word with the sense."""
    if not gloss.endswith(")"):
        return False
    narrowing = words_of(gloss) - words_of(strip_parentheses(gloss))
    return bool(narrowing) and not narrowing & sense_words


def plain(entry, sense):
    """Whether an EDICT sense is in the plain register."""
    return not sense.tags & REGISTER_TAGS and not entry.senses[0].tags & POLITE_TAGS


def edict_score(entry, i, j, sense, sense_words):
    """How strongly an EDICT sense glossed with the English word gives its equivalent."""
    score = 0.0
    if entry.common:
        score += 2
    if j == 0:
        score += 2 if i == 0 else 1
    score -= 0.3 * min(i, 5)
    if len(sense.glosses) <= 2:
        score += 0.5
    fit = set()
    for g in sense.glosses:
        fit |= words_of(g)
    score += 1.5 * min(2, len(fit & sense_words))
    if "exp" in sense.pos:
        score -= 1
    return score


class Finder:
    def __init__(self, edict, freedict, overrides, sense_count):
        self.edict = edict
        self.freedict = freedict
        self.overrides = overrides  # (word, pos) -> [Equivalent]
        self.sense_count = sense_count  # WordNet's number of senses of a single word

    def freedict_terms(self, word, pos, sense_words):
        """Japanese form -> how well its FreeDict sense fits the WordNet sense (0 or more)."""
        terms = {}
        for s in self.freedict.senses(word, pos):
            fit = len(words_of(s.gloss) & sense_words)
            for t in s.translations:
                for form in (t, t[:-2] if t.endswith("する") else None,
                             t[:-1] if pos == "a" and t.endswith(("な", "の")) else None):
                    if form:
                        terms[form] = max(terms.get(form, -1), fit)
        return terms

    def equivalents(self, word, pos, wn_sense):
        """The Japanese equivalents of word in its WordNet sense, most fitting first."""
        if (word, pos) in self.overrides:
            return self.overrides[(word, pos)]
        sense_words = (words_of(wn_sense.definition) | set(wn_sense.synonyms)
                       | words_of(" ".join(wn_sense.synonyms)))
        fd_terms = self.freedict_terms(word, pos, sense_words)
        scored = {}

        def offer(eq, score, order, common, plain, narrow=False):
            if eq is None or len(eq.surface) > MAX_SURFACE or not drawable(eq.text()):
                return
            best = scored.get(eq.surface)
            if best is None or (plain, score, -order) > (best[4], best[0], -best[1]):
                scored[eq.surface] = (score, order, eq, common, plain, narrow)

        self.offer_glossed(offer, [word], pos, sense_words, fd_terms, 0.0)
        self.offer_freedict(offer, scored, pos, fd_terms)
        if not any(t[0] >= MIN_SCORE for t in scored.values()):
            # The synonyms of the WordNet sense name the same sense; a synonym with senses of
            # its own (guy: cat) needs an EDICT sense that shares more with it.
            self.offer_glossed(offer, [s for s in wn_sense.synonyms if s != word], pos,
                               sense_words, fd_terms, -1.0, need_fit=True)

        candidates = list(scored.values())
        if any(c[4] and c[0] >= MIN_SCORE for c in candidates):
            candidates = [c for c in candidates if c[4]]
        # A loanword goes after a common native word where both exist (大きい before ビッグ),
        # but stays first where the native word is rare (バス before 乗合自動車).
        native = any(common and score >= MIN_SCORE and not KATAKANA_RE.match(eq.surface)
                     for score, _, eq, common, _, _ in candidates)
        ranked = [(score - KATAKANA_PENALTY if native and KATAKANA_RE.match(eq.surface)
                   else score, order, eq, narrow) for score, order, eq, _, _, narrow in candidates]
        ranked.sort(key=lambda t: (-t[0], t[1], t[2].surface))
        out, seen = [], set()
        for score, _, eq, narrow in ranked:
            if score < MIN_SCORE or out and narrow:
                continue
            # One spelling of each word: 犬 and 狗 (both いぬ), シマウマ and しまうま are one
            # equivalent, shown once.
            key = hiragana(eq.reading)
            if key not in seen:
                out.append(eq)
                seen.add(key)
        return out[:MAX_EQUIVALENTS]

    def offer_glossed(self, offer, keys, pos, sense_words, fd_terms, bonus, need_fit=False):
        """Offers the EDICT senses that are glossed with one of the keys."""
        for key in keys:
            for entry, i, j, form in self.edict.by_key.get(key, []):
                sense = entry.senses[i]
                if sense.tags & BAD_TAGS or not self.edict.usable(entry) or any(
                        words_of(g) & SEXUAL_WORDS for g in sense.glosses):
                    continue
                if need_fit and self.sense_count(key) > 1 and not any(
                        words_of(g) & (sense_words - {key}) for g in sense.glosses):
                    continue
                if pos == "v" and form == "to be" or pos != "v" and form == "to" or \
                        pos not in "va" and form == "to be":
                    continue
                eq = fitting_form(entry, sense, pos, verb_as_adjective=form == "to be")
                if eq is None:
                    continue
                score = bonus + edict_score(entry, i, j, sense, sense_words)
                if pos == "v" and form == "to":
                    score += 1
                in_fd = fd_terms.get(entry.head, fd_terms.get(entry.reading))
                if in_fd is not None:
                    score += 3 + min(in_fd, 2)
                offer(eq, score, entry.index, entry.common, plain(entry, sense),
                      pos == "v" and in_fd is None and narrowed(sense.glosses[j], sense_words))

    def offer_freedict(self, offer, scored, pos, fd_terms):
        """Offers FreeDict's translations that EDICT does not gloss with the word: EDICT gives
        only their reading and part of speech."""
        for term, fit in sorted(fd_terms.items()):
            for entry in self.edict.by_form.get(term, []):
                if entry.head != term or not self.edict.usable(entry):
                    continue
                forms = [(fitting_form(entry, s, pos, verb_as_adjective=True), s)
                         for s in entry.senses if not s.tags & BAD_TAGS]
                forms = [(f, s) for f, s in forms if f is not None]
                if forms and forms[0][0].surface not in scored:
                    offer(forms[0][0], 1.0 + (1 if entry.common else 0) + 1.5 * min(fit, 2),
                          entry.index, entry.common, plain(entry, forms[0][1]))
                    break
