"""Finding the Japanese equivalents of an English word in one WordNet sense, most fitting
first: EDICT inverted by its English glosses, FreeDict's per-sense translations, and where the
two agree, that agreement; WordNet's part of speech decides which candidates fit at all."""

import re

from .edict import BAD_TAGS, strip_parentheses
from .japanese import Equivalent, progressive
from .sense_fit import SenseFit, content_words
from .usage import adjective_suffix, fragment

VERB_TAG_RE = re.compile(r"^(v1|v5[a-z-]*|vk|vs-i|vs-s|vz)$")
KATAKANA_RE = re.compile(r"^[\u30a1-\u30fa\u30fc\u30fb]+$")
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
# A gloss narrowed by a closing parenthesis ("to run (of liquid)", "firm (market)") names
# another sense unless the parenthesis shares a word with the WordNet sense: it is a weak match,
# shown first only where nothing better is found, and never a later equivalent.
ADVERB_TAGS = {"adv", "adv-to", "n-adv"}
LEADING_PARENTHESIS_RE = re.compile(r"^\s*\([^()]*\)")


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
    """Whether a gloss ends in a parenthesis that shares no word with the sense; one that gives
    an example ("to open (e.g. a door)") narrows nothing."""
    if not gloss.endswith(")") or "(e.g." in gloss:
        return False
    narrowing = content_words(gloss) - content_words(strip_parentheses(gloss))
    return bool(narrowing) and not narrowing & sense_words


def plain(entry, sense):
    """Whether an EDICT sense is in the plain register."""
    return not sense.tags & REGISTER_TAGS and not entry.senses[0].tags & POLITE_TAGS


def edict_score(entry, depth, j, sense, fit):
    """How strongly an EDICT sense glossed with the English word gives its equivalent: a common
    word, glossed first in its first sense of the wanted part of speech (depth 0), in a sense of
    few glosses that share fit words with the WordNet sense."""
    score = 2.0 if entry.common else 0.0
    if j == 0:
        score += 2 if depth == 0 else 1
    score -= 0.3 * min(depth, 5)
    if len(sense.glosses) <= 2:
        score += 0.5
    score += 1.5 * fit
    if "exp" in sense.pos:
        score -= 1
    return score


class Finder:
    def __init__(self, edict, freedict, overrides, senses, never=None):
        self.edict = edict
        self.freedict = freedict
        self.overrides = overrides  # (word, pos) -> [Equivalent]
        self.senses = senses  # WordNet: word -> {pos: [Sense]}
        self.shown = never.shown if never is not None else lambda entry, sense: True
        self.sense_words = {}  # id(EDICT sense) -> the content words of its glosses
        self.found = {}  # (word, pos, WordNet sense) -> equivalents: inflections share them

    def sense_count(self, word):
        return sum(len(by_pos) for by_pos in self.senses.get(word, {}).values())

    def fit_for(self, shown, word):
        """A SenseFit of the WordNet sense shown against every sense of word."""
        others = [s for by_pos in self.senses.get(word, {}).values() for s in by_pos]
        return SenseFit(shown, others, word)

    def words_of_sense(self, sense):
        """The content words of an EDICT sense's glosses, a leading parenthesis left out: it
        frames the gloss ("(on the) inside"), where a closing one tells the sense ("second
        (unit of time)")."""
        words = self.sense_words.get(id(sense))
        if words is None:
            words = set()
            for g in sense.glosses:
                words |= content_words(LEADING_PARENTHESIS_RE.sub("", g))
            self.sense_words[id(sense)] = words
        return words

    def depth(self, entry, i, pos, verb_as_adjective):
        """How many earlier senses of the entry give the same part of speech: a sense that is
        the first adverb of an adjective (十分: enough; fully) is a main sense."""
        return sum(1 for s in entry.senses[:i] if not s.tags & BAD_TAGS
                   and fitting_form(entry, s, pos, verb_as_adjective) is not None)

    def freedict_terms(self, word, pos, fit):
        """Japanese form -> how well its FreeDict sense fits the WordNet sense (0 or more)."""
        terms = {}
        for s in self.freedict.senses(word, pos):
            own = len(content_words(s.gloss) & fit.shown)
            for t in s.translations:
                for form in (t, t[:-2] if t.endswith("する") else None,
                             t[:-1] if pos == "a" and t.endswith(("な", "の")) else None):
                    if form:
                        terms[form] = max(terms.get(form, -1), own)
        return terms

    def equivalents(self, word, pos, wn_sense):
        """The Japanese equivalents of word in its WordNet sense, most fitting first."""
        return self.found_for(word, pos, wn_sense)[0]

    def confident(self, word, pos, wn_sense):
        """Whether the first equivalent is a match on an entry's main sense, or ours."""
        return self.found_for(word, pos, wn_sense)[1]

    def found_for(self, word, pos, wn_sense):
        if (word, pos) in self.overrides:
            return self.overrides[(word, pos)], True
        found = self.found.get((word, pos, id(wn_sense)))
        if found is None:
            found = self.find(word, pos, wn_sense)
            self.found[(word, pos, id(wn_sense))] = found
        return found

    def find(self, word, pos, wn_sense):
        fit = self.fit_for(wn_sense, word)
        fd_terms = self.freedict_terms(word, pos, fit)
        scored = {}

        def offer(eq, score, order, common, plain, narrow=False, strong=True):
            if eq is None or len(eq.surface) > MAX_SURFACE or not drawable(eq.text()):
                return
            best = scored.get(eq.surface)
            if best is None or (plain, strong, score, -order) > (best[4], best[6], best[0],
                                                                 -best[1]):
                scored[eq.surface] = (score, order, eq, common, plain, narrow, strong)

        self.offer_glossed(offer, [word], pos, {word: fit}, fd_terms, 0)
        self.offer_freedict(offer, scored, word, pos, fd_terms)
        if not any(t[0] >= MIN_SCORE and t[6] for t in scored.values()):
            # The synonyms of the WordNet sense name the same sense; a synonym with senses of
            # its own (guy: cat), or a phrase, needs an EDICT sense that shares more with it.
            synonyms = [s for s in wn_sense.synonyms if s != word and s in self.edict.by_key]
            fits = {s: self.fit_for(wn_sense, s) for s in synonyms}
            self.offer_glossed(offer, synonyms, pos, fits, fd_terms, 1.0, need_fit=True)

        candidates = list(scored.values())
        if any(c[4] and c[0] >= MIN_SCORE for c in candidates):
            candidates = [c for c in candidates if c[4]]
        # A weak match (a later sense, a narrowed or a late gloss) is shown only where nothing
        # better is found: it never goes before a match on an entry's main sense.
        strong = any(c[6] and c[0] >= MIN_SCORE for c in candidates)
        if strong:
            candidates = [c for c in candidates if c[6]]
        # A loanword goes after a common native word where both exist (大きい before ビッグ),
        # but stays first where the native word is rare (バス before 乗合自動車).
        native = any(common and score >= MIN_SCORE and not KATAKANA_RE.match(eq.surface)
                     for score, _, eq, common, _, _, _ in candidates)
        ranked = [(score - KATAKANA_PENALTY if native and KATAKANA_RE.match(eq.surface)
                   else score, order, eq, narrow)
                  for score, order, eq, _, _, narrow, _ in candidates]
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
        return out[:MAX_EQUIVALENTS], strong

    def offer_glossed(self, offer, keys, pos, fits, fd_terms, doubt, need_fit=False):
        """Offers the EDICT senses that are glossed with one of the keys; an ambiguous key
        scores doubt less."""
        for key in keys:
            fit = fits[key]
            # A phrasal verb (get off: mail) is as ambiguous as a word of several senses.
            ambiguous = " " in key and pos == "v" or self.sense_count(key) > 1
            for entry, i, j, form in self.edict.by_key.get(key, []):
                sense = entry.senses[i]
                if sense.tags & BAD_TAGS or not self.edict.usable(entry):
                    continue
                words = self.words_of_sense(sense)
                if words & SEXUAL_WORDS or not self.shown(entry, sense):
                    continue
                own = fit.of(words)
                if need_fit and ambiguous and not fit.of(words - {key}):
                    continue
                if pos == "v" and form == "to be" or pos != "v" and form == "to" or \
                        pos not in "va" and form == "to be":
                    continue
                eq = fitting_form(entry, sense, pos, verb_as_adjective=form == "to be")
                if eq is None:
                    continue
                in_fd = fd_terms.get(entry.head, fd_terms.get(entry.reading))
                depth = self.depth(entry, i, pos, form == "to be")
                main = own if i == 0 else fit.of(self.words_of_sense(entry.senses[0]))
                # A later sense alone names another thing (殺す: to hamper), unless it is the
                # word and nothing else (ホイスト: hoist; whist).
                if depth and not own and not main and in_fd is None and len(sense.glosses) > 1:
                    continue
                narrow = in_fd is None and narrowed(sense.glosses[j], fit.shown)
                # A sense that fits another WordNet sense of the word better translates that
                # one (偽る: to lie, to deceive; not lie, be located).
                strong = in_fd is not None or main > 0 or depth == 0 and (
                    own > 0 or j < 3 and not narrow and not fit.other_fits_better(words))
                # Where the entry's main sense fits too (男: man; fellow, guy), the later sense
                # is one use of the same word, as good as a main sense.
                score = edict_score(entry, 0 if i and main else depth, j, sense, own) - (
                    doubt if ambiguous else 0)
                if pos == "v" and form == "to":
                    score += 1
                if in_fd is not None:
                    score += 3 + min(in_fd, 2)
                offer(eq, score, entry.index, entry.common, plain(entry, sense), narrow, strong)

    def offer_freedict(self, offer, scored, word, pos, fd_terms):
        """Offers FreeDict's translations that EDICT does not gloss with the word: EDICT gives
        only their reading and part of speech."""
        # A spelling whose line glossed with the word was left out as a rare reading (汗 read
        # かん for khan) is that word: another line of the spelling would give another word's
        # reading (汗 read あせ, sweat).
        passed_over = {e.head for e, _, _, _ in self.edict.by_key.get(word, [])
                       if not self.edict.usable(e)}
        for term, fit in sorted(fd_terms.items()):
            if term in passed_over:
                continue
            for entry in self.edict.by_form.get(term, []):
                if entry.head != term or not self.edict.usable(entry):
                    continue
                forms = [(fitting_form(entry, s, pos, verb_as_adjective=True), s)
                         for s in entry.senses if not s.tags & BAD_TAGS]
                forms = [(f, s) for f, s in forms if f is not None and self.shown(entry, s)]
                if forms and forms[0][0].surface not in scored:
                    offer(forms[0][0], 1.0 + (1 if entry.common else 0) + 1.5 * min(fit, 2),
                          entry.index, entry.common, plain(entry, forms[0][1]))
                    break
