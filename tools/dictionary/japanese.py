"""Japanese equivalents as shown, and their forms for English inflections: the past (ta) form
and the progressive (te iru) form of a verb, and the compared forms of an adjective."""


class Equivalent:
    """One Japanese equivalent: its written form, its reading, and how it inflects."""

    __slots__ = ("surface", "reading", "kind", "verb_class")

    def __init__(self, surface, reading, kind, verb_class=None):
        self.surface = surface      # e.g. 走る, 幸せな, 逃走する
        self.reading = reading      # the kana reading of the same; equal to surface for kana
        self.kind = kind            # "n", "v", "a" or "r": the part of speech it stands for
        self.verb_class = verb_class  # EDICT's conjugation tag for a verb, e.g. "v5r", "vs-i"

    def text(self):
        if self.surface == self.reading:
            return self.surface
        return "%s（%s）" % (self.surface, self.reading)


KATAKANA_TO_HIRAGANA = {c: c - 0x60 for c in range(0x30A1, 0x30F7)}


def hiragana(text):
    return text.translate(KATAKANA_TO_HIRAGANA)


def spoken(eq):
    """An equivalent as said: its reading in hiragana, without the middle dot that parts a
    loanword's words (エア・バス is エアバス)."""
    return hiragana(eq.reading).replace("・", "")


# Godan and other verb classes: the final kana and what it becomes in the ta form.
TA_ENDINGS = {
    "v5u": ("う", "った"), "v5t": ("つ", "った"), "v5r": ("る", "った"), "v5r-i": ("る", "った"),
    "v5aru": ("る", "った"), "v5k": ("く", "いた"), "v5k-s": ("く", "った"),
    "v5g": ("ぐ", "いだ"), "v5s": ("す", "した"), "v5n": ("ぬ", "んだ"), "v5b": ("ぶ", "んだ"),
    "v5m": ("む", "んだ"), "v5u-s": ("う", "うた"), "v1": ("る", "た"), "v1-s": ("る", "た"),
    "vs-i": ("する", "した"), "vs-s": ("する", "した"), "vz": ("ずる", "じた"),
}
# Verbs that name a state have no te iru form: ある (and its compounds), いる, おる, 要る.
STATIVE = {("v5r-i", None), ("v1", "いる"), ("v1", "居る"), ("v5r", "居る"), ("v5r", "おる"),
           ("v5r", "要る")}


def _replace_end(text, old, new):
    return text[:-len(old)] + new if text.endswith(old) else None


def verb_class(eq):
    """EDICT's class, where a 行く compound that EDICT tags as a plain v5k (押していく) inflects
    as 行く does."""
    if eq.verb_class == "v5k" and eq.reading.endswith(("ていく", "でいく")):
        return "v5k-s"
    return eq.verb_class


def past(eq):
    """The ta form of a verb equivalent (走る -> 走った), or None where it cannot be made."""
    cls = verb_class(eq)
    if cls == "vk":
        # 来る keeps its kanji (来た), a kana くる changes (持ってくる -> 持ってきた); the reading
        # changes from くる to きた.
        surface = (_replace_end(eq.surface, "来る", "来た")
                   or _replace_end(eq.surface, "くる", "きた"))
        reading = _replace_end(eq.reading, "くる", "きた")
    elif cls == "v5k-s" and eq.reading.endswith("ゆく"):
        # ゆく takes the ta form of いく (行った, いった); its compounds (落ちゆく) have none in use.
        surface = {"行く": "行った", "ゆく": "いった"}.get(eq.surface)
        reading = "いった"
    else:
        ending = TA_ENDINGS.get(cls)
        if ending is None:
            return None
        surface = _replace_end(eq.surface, *ending)
        reading = _replace_end(eq.reading, *ending)
    if surface is None or reading is None:
        return None
    if eq.surface == eq.reading:
        surface = reading
    return Equivalent(surface, reading, "v", eq.verb_class)


def progressive(eq):
    """The te iru form of a verb equivalent (走る -> 走っている); a verb already in it (ついている)
    stays as it is, and a verb of state (ある) has none."""
    if eq.reading.endswith(("ている", "でいる")):
        return Equivalent(eq.surface, eq.reading, eq.kind, eq.verb_class)
    cls = verb_class(eq)
    if (cls, None) in STATIVE or (cls, eq.surface) in STATIVE:
        return None
    ta = past(eq)
    if ta is None:
        return None
    te = {"た": "て", "だ": "で"}
    return Equivalent(ta.surface[:-1] + te[ta.surface[-1]] + "いる",
                      ta.reading[:-1] + te[ta.reading[-1]] + "いる", eq.kind, "v1")


def compared(eq, most):
    """より大きい for the comparative, 最も大きい for the superlative."""
    if most:
        return Equivalent("最も" + eq.surface, "もっとも" + eq.reading, eq.kind)
    return Equivalent("より" + eq.surface, "より" + eq.reading, eq.kind)
