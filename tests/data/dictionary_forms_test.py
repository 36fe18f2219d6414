"""The dictionary converter's Japanese forms: verb inflections of every class on kana and kanji
surfaces, a noun's adjective form, the reading chosen for a written form with several, and the
items of one meaning. EDICT lines and MeCab rows are crafted in the shape of the real files."""

import os
import tempfile
import unittest

from dictionary import grid, usage, wordnet
from dictionary.edict import Edict
from dictionary.equivalents import fitting_form
from dictionary.japanese import Equivalent, past, progressive
from dictionary.lexicon import Lexicon

# Filler rows give each context its usual cost, the one MeCab gives words it never saw.
USUAL = {1285: 5622, 1283: 4467, 1287: 4845, 1313: 5800, 1298: 11000}


def write_lexicon(folder, rows, others=()):
    """rows: (form, left id, cost, pos, detail, base, reading in katakana) for Noun.csv;
    others: (file name, row) for further files."""
    files = {"Noun.csv": ["文%d,%d,%d,%d,名詞,一般,*,*,*,*,文%d,ブン,ブン" % (i, left, left, cost, i)
                          for left, cost in USUAL.items() for i in range(3)]}
    for name, (form, left, cost, pos, detail, base, reading) in \
            [("Noun.csv", row) for row in rows] + list(others):
        files.setdefault(name, []).append("%s,%d,%d,%d,%s,%s,*,*,*,*,%s,%s,%s" % (
            form, left, left, cost, pos, detail, base, reading, reading))
    for name, lines in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(("\n".join(lines) + "\n").encode("euc_jp"))
    return Lexicon(folder)


def write_edict(folder, lines):
    path = os.path.join(folder, "edict")
    with open(path, "wb") as f:
        f.write(("\n".join(["？？？？ /EDICT header/"] + lines) + "\n").encode("euc_jp"))
    return Edict(path)


def shown(edict):
    """Written form -> the reading of each line that stays, first line first."""
    out = {}
    for e in edict.entries:
        if edict.usable(e):
            out.setdefault(e.head, []).append(e.reading)
    return out


class Readings(unittest.TestCase):
    EDICT = [
        # Readings of one word, none common: the lexicon's most frequent stays.
        "腹筋 [はらすじ] /(n,vs) (1) sit-up/(n,vs) (2) abdominal muscles/abs/",
        "腹筋 [ふくきん] /(n,vs) (1) sit-up/(n,vs) (2) abdominal muscles/abs/",
        "腹筋 [ふっきん] /(n,vs) (1) sit-up/(n,vs) (2) abdominal muscles/abs/",
        "教皇 [きょうおう] /(n) Pope/",
        "教皇 [きょうこう] /(n) Pope/",
        "放免 [ほうべん] /(n,vs) release (from custody)/acquittal/",
        "放免 [ほうめん] /(n,vs) release (from custody)/acquittal/",
        "聖者 [しょうじゃ] /(n) saint/",
        "聖者 [せいじゃ] /(n) saint/",
        # Two readings the lexicon rates alike: EDICT's order among those it knows.
        "雑魚 [いざこ] /(n) small fish/small fry/",
        "雑魚 [ざこ] /(n) small fish/small fry/",
        "雑魚 [じゃこ] /(n) small fish/small fry/",
        "撹拌 [かくはん] /(n,vs) stirring/",
        "撹拌 [こうはん] /(n,vs) stirring/",
        # Costs of two contexts: each against its context's usual cost.
        "鍛冶 [かじ] /(n) smithing/blacksmith/",
        "鍛冶 [たんや] /(n) smithing/blacksmith/",
        # The native word that the kanji spell.
        "従兄 [いとこ] /(gikun) (n) cousin (elder male)/",
        "従兄 [じゅうけい] /(n) cousin (elder male)/",
        # Unknown to the lexicon: EDICT's order.
        "某語 [ぼうご] /(n) some word/",
        "某語 [なにがし] /(n) some word/",
        # Two common words spelled alike: both stay, the usual reading first.
        "他 [た] /(n-adv,n,adj-no) other (esp. people and abstract matters)/(P)/",
        "他 [ほか] /(n,adj-no) (1) other (place, thing, person)/the rest/(P)/",
        "年 [とし] /(n) (1) year/(2) age/(P)/",
        "年 [ねん] /(n) year/(P)/",
        # A form that the lexicon reads only as another word's inflection.
        "異なり [けなり] /(adj-f) unlike/unique/unusual/",
        # A verb in two readings, none common: left out unless the lexicon tells.
        "梳る [くしけずる] /(v5r,vt) to comb/",
        "梳る [けずる] /(v5r,vt) to comb/",
        "択る [える] /(v5r,vt) to choose/",
        "択る [よる] /(v5r,vt) to choose/",
    ]
    LEXICON = [
        ("腹筋", 1285, 5201, "名詞", "一般", "腹筋", "フッキン"),
        ("腹筋", 1285, 6004, "名詞", "一般", "腹筋", "ハラスジ"),
        ("教皇", 1285, 5475, "名詞", "一般", "教皇", "キョウコウ"),
        ("放免", 1283, 4108, "名詞", "サ変接続", "放免", "ホウメン"),
        ("聖者", 1285, 5205, "名詞", "一般", "聖者", "セイジャ"),
        ("聖者", 1285, 6008, "名詞", "一般", "聖者", "ショウジャ"),
        ("雑魚", 1285, 5622, "名詞", "一般", "雑魚", "ジャコ"),
        ("雑魚", 1285, 5622, "名詞", "一般", "雑魚", "ザコ"),
        ("撹拌", 1283, 4450, "名詞", "サ変接続", "撹拌", "コウハン"),
        ("撹拌", 1283, 4467, "名詞", "サ変接続", "撹拌", "カクハン"),
        ("鍛冶", 1285, 5228, "名詞", "一般", "鍛冶", "カジ"),
        ("鍛冶", 1283, 4467, "名詞", "サ変接続", "鍛冶", "タンヤ"),
        ("従兄", 1285, 5622, "名詞", "一般", "従兄", "ジュウケイ"),
        ("他", 1285, 4607, "名詞", "一般", "他", "タ"),
        ("他", 1313, 5270, "名詞", "非自立", "他", "ホカ"),
        ("他", 1313, 6147, "名詞", "非自立", "他", "タ"),
        ("異なり", 788, 6738, "動詞", "自立", "異なる", "コトナリ"),
        ("年", 1285, 7055, "名詞", "一般", "年", "トシ"),
        ("年", 1285, 7390, "名詞", "一般", "年", "ネン"),
        ("梳る", 772, 7000, "動詞", "自立", "梳る", "クシケズル"),
    ]

    # Names and suffixes are no words of their own: a name Kenari, the suffix 年 read ねん.
    OTHERS = [("Noun.name.csv", ("異なり", 1291, 100, "名詞", "固有名詞", "異なり", "ケナリ")),
              ("Suffix.csv", ("年", 1298, 9827, "名詞", "接尾", "年", "ネン")),
              ("Suffix.csv", ("年", 1298, 12141, "名詞", "接尾", "年", "トシ"))]

    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            cls.lexicon = write_lexicon(folder, cls.LEXICON, cls.OTHERS)
            cls.edict = write_edict(folder, cls.EDICT)
        cls.counts = usage.choose_readings(cls.edict, cls.lexicon)
        cls.reordered = usage.order_readings(cls.edict, cls.lexicon)
        cls.shown = shown(cls.edict)

    def test_each_written_word_keeps_the_reading_a_reader_expects(self):
        expected = {"腹筋": ["ふっきん"], "教皇": ["きょうこう"], "放免": ["ほうめん"],
                    "聖者": ["せいじゃ"], "雑魚": ["ざこ"], "撹拌": ["かくはん"],
                    "鍛冶": ["かじ"], "従兄": ["いとこ"], "某語": ["ぼうご"],
                    "梳る": ["くしけずる"]}
        for form, readings in expected.items():
            self.assertEqual(self.shown.get(form), readings, form)

    def test_common_words_spelled_alike_stay_with_the_usual_reading_first(self):
        self.assertEqual(self.shown["他"], ["ほか", "た"])
        self.assertEqual([e.reading for e in self.edict.by_form["他"]], ["ほか", "た"])
        self.assertEqual(self.shown["年"], ["とし", "ねん"])
        self.assertEqual(self.reordered, 1)

    def test_rare_forms_and_undecided_verbs_stay_out(self):
        self.assertNotIn("異なり", self.shown)
        self.assertNotIn("択る", self.shown)

    def test_counts_tell_the_lexicon_from_the_fallback(self):
        # The lexicon: 腹筋 教皇 放免 聖者 雑魚 撹拌 鍛冶 梳る; EDICT: 従兄 某語.
        self.assertEqual(self.counts, (8, 2))


class AdjectiveForms(unittest.TestCase):
    EDICT = [
        "神聖 [しんせい] /(n,adj-na) holiness/sacredness/(P)/",
        "黄色 [きいろ] /(adj-na,n) yellow/amber/(P)/",
        "黄色い [きいろい] /(adj-i) yellow/(P)/",
        "細か [こまか] /(adj-na) small/fine/(P)/",
        "細かい [こまかい] /(adj-i) small/fine/(P)/",
        "未使用 [みしよう] /(adj-no,adj-na,n) unused/",
        "最低 [さいてい] /(adj-no,adj-na,n) (1) least/lowest/(P)/",
        "特別 [とくべつ] /(adj-na,adj-no,adv,n) special/(P)/",
        "旬 [しゅん] /(adj-na,adj-no) in season/(P)/",
        "暇 [ひま] /(n,adj-na) (1) spare time/free time/(P)/",
        "聖 [せい] /(n,n-pref) (1) Saint/St./(n,adj-na) (2) sacred/holy/",
        "因果 [いんが] /(n) (1) cause and effect/(adj-na) (2) unfortunate/(P)/",
        "ヒップ /(n) (1) hips/(adj-na) (2) hip/trendy/(P)/",
        "ソフト /(adj-na,adj-no) soft/(P)/",
    ]
    LEXICON = [
        ("神聖", 1287, 5100, "名詞", "形容動詞語幹", "神聖", "シンセイ"),
        ("神聖", 1285, 5877, "名詞", "一般", "神聖", "シンセイ"),
        ("黄色い", 200, -2000, "形容詞", "自立", "黄色い", "キイロイ"),
        ("黄色", 1285, 3569, "名詞", "一般", "黄色", "キイロ"),
        ("細かい", 200, -2000, "形容詞", "自立", "細かい", "コマカイ"),
        ("細か", 1287, 3000, "名詞", "形容動詞語幹", "細か", "コマカ"),
        ("最低", 1287, 7630, "名詞", "形容動詞語幹", "最低", "サイテイ"),
        ("最低", 1285, 2592, "名詞", "一般", "最低", "サイテイ"),
        ("特別", 1287, 1820, "名詞", "形容動詞語幹", "特別", "トクベツ"),
        ("旬", 1285, 7261, "名詞", "一般", "旬", "シュン"),
        ("聖", 1285, 7325, "名詞", "一般", "聖", "セイ"),
        ("ソフト", 1285, 4000, "名詞", "一般", "ソフト", "ソフト"),
    ]

    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            # The i-adjectives' context 200 has its own usual cost.
            rows = cls.LEXICON + [("形%d" % i, 200, 0, "形容詞", "自立", "形%d" % i, "ケイ")
                                  for i in range(3)]
            lexicon = write_lexicon(folder, rows)
            cls.edict = write_edict(folder, cls.EDICT)
        usage.learn_adjectives(cls.edict, lexicon)

    def adjective(self, head, sense=0):
        entry = self.edict.by_form[head][0]
        eq = fitting_form(entry, entry.senses[sense], "a")
        return eq and eq.text()

    def test_nouns_take_the_form_japanese_uses(self):
        cases = [("神聖", 0, "神聖な（しんせいな）"), ("黄色", 0, "黄色い（きいろい）"),
                 ("細か", 0, "細かな（こまかな）"), ("未使用", 0, "未使用の（みしようの）"),
                 ("最低", 0, "最低の（さいていの）"), ("特別", 0, "特別な（とくべつな）"),
                 ("旬", 0, "旬の（しゅんの）"), ("暇", 0, "暇な（ひまな）"),
                 ("ヒップ", 1, "ヒップな"), ("ソフト", 0, "ソフトな"),
                 # な for a later sense of a plain noun is not said: 聖なる, 因果の.
                 ("聖", 1, None), ("因果", 1, None)]
        for head, sense, text in cases:
            self.assertEqual(self.adjective(head, sense), text, head)


class Fragments(unittest.TestCase):
    def test_words_that_hang_on_another_give_no_equivalent(self):
        with tempfile.TemporaryDirectory() as folder:
            edict = write_edict(folder, [
                "とする /(exp,vs-i) to try to .../to be about to do .../",
                "事が出来る [ことができる] /(exp,v1) (uk) to be able (to)/(P)/",
                "がかる /(suf,v5r) to appear .../to look like .../",
                "様な [ような] /(adj-pn) (1) (uk) like/similar to/",
                "前 [まえ] /(n-adv,n-t,suf) (1) ago/before/(P)/"])
        cases = [("とする", "v", False, None), ("事が出来る", "a", True, None),
                 ("がかる", "v", False, None), ("様な", "a", False, None),
                 ("前", "r", False, "前（まえ）")]
        for head, pos, as_adjective, text in cases:
            entry = edict.by_form[head][0]
            eq = fitting_form(entry, entry.senses[0], pos, verb_as_adjective=as_adjective)
            self.assertEqual(eq and eq.text(), text, head)


class VerbForms(unittest.TestCase):
    def test_past_and_progressive_of_every_class_on_kana_and_kanji(self):
        cases = [
            # class, surface, reading, past, progressive
            ("v1", "食べる", "たべる", "食べた（たべた）", "食べている（たべている）"),
            ("v1", "たべる", "たべる", "たべた", "たべている"),
            ("v5u", "買う", "かう", "買った（かった）", "買っている（かっている）"),
            ("v5k", "書く", "かく", "書いた（かいた）", "書いている（かいている）"),
            ("v5k", "かく", "かく", "かいた", "かいている"),
            ("v5g", "泳ぐ", "およぐ", "泳いだ（およいだ）", "泳いでいる（およいでいる）"),
            ("v5s", "話す", "はなす", "話した（はなした）", "話している（はなしている）"),
            ("v5t", "待つ", "まつ", "待った（まった）", "待っている（まっている）"),
            ("v5n", "死ぬ", "しぬ", "死んだ（しんだ）", "死んでいる（しんでいる）"),
            ("v5b", "遊ぶ", "あそぶ", "遊んだ（あそんだ）", "遊んでいる（あそんでいる）"),
            ("v5m", "読む", "よむ", "読んだ（よんだ）", "読んでいる（よんでいる）"),
            ("v5r", "走る", "はしる", "走った（はしった）", "走っている（はしっている）"),
            ("v5r", "はしる", "はしる", "はしった", "はしっている"),
            ("v5aru", "なさる", "なさる", "なさった", "なさっている"),
            ("v5u-s", "問う", "とう", "問うた（とうた）", "問うている（とうている）"),
            ("v5u-s", "とう", "とう", "とうた", "とうている"),
            ("v5k-s", "行く", "いく", "行った（いった）", "行っている（いっている）"),
            ("v5k-s", "いく", "いく", "いった", "いっている"),
            ("v5k-s", "行く", "ゆく", "行った（いった）", "行っている（いっている）"),
            ("v5k-s", "ゆく", "ゆく", "いった", "いっている"),
            ("v5k-s", "落ちゆく", "おちゆく", None, None),
            ("v5k-s", "持って行く", "もっていく", "持って行った（もっていった）",
             "持って行っている（もっていっている）"),
            # A 行く compound that EDICT tags as a plain v5k.
            ("v5k", "押していく", "おしていく", "押していった（おしていった）",
             "押していっている（おしていっている）"),
            ("vk", "来る", "くる", "来た（きた）", "来ている（きている）"),
            ("vk", "くる", "くる", "きた", "きている"),
            ("vk", "持って来る", "もってくる", "持って来た（もってきた）",
             "持って来ている（もってきている）"),
            ("vk", "持ってくる", "もってくる", "持ってきた（もってきた）",
             "持ってきている（もってきている）"),
            ("vs-i", "勉強する", "べんきょうする", "勉強した（べんきょうした）",
             "勉強している（べんきょうしている）"),
            ("vs-i", "する", "する", "した", "している"),
            ("vs-s", "愛する", "あいする", "愛した（あいした）", "愛している（あいしている）"),
            ("vz", "信ずる", "しんずる", "信じた（しんじた）", "信じている（しんじている）"),
            # Verbs of state have no te iru form.
            ("v5r-i", "ある", "ある", "あった", None),
            ("v5r-i", "有る", "ある", "有った（あった）", None),
            ("v1", "居る", "いる", "居た（いた）", None),
            ("v1", "いる", "いる", "いた", None),
            ("v5r", "要る", "いる", "要った（いった）", None),
            ("v1", "射る", "いる", "射た（いた）", "射ている（いている）"),
            # Already in the te iru form.
            ("v1", "ついている", "ついている", "ついていた", "ついている"),
            # A class whose ending the form lacks makes none.
            ("v5r", "買う", "かう", None, None),
        ]
        for cls, surface, reading, ta, te_iru in cases:
            eq = Equivalent(surface, reading, "v", cls)
            made = past(eq), progressive(eq)
            self.assertEqual(tuple(f and f.text() for f in made), (ta, te_iru),
                             "%s %s" % (cls, surface))


class MeaningItems(unittest.TestCase):
    def meaning(self, base, label, equivalents):
        sense = wordnet.Sense("v", 1, 0, "a gloss", [])
        return grid.meaning(wordnet.Entry(base, "v", sense, base=base, label=label), equivalents)

    def test_each_word_is_said_once_and_the_bare_light_verb_only_for_do(self):
        cobra = [Equivalent("エジプト・コブラ", "エジプト・コブラ", "n"),
                 Equivalent("エジプトコブラ", "エジプトコブラ", "n")]
        erred = [Equivalent("誤る", "あやまる", "v", "v5r"),
                 Equivalent("過つ", "あやまつ", "v", "v5t"),
                 Equivalent("間違える", "まちがえる", "v", "v1")]
        light = [Equivalent("する", "する", "v", "vs-i"),
                 Equivalent("暮らす", "くらす", "v", "v5s")]
        self.assertEqual(self.meaning("asp", None, cobra), ("【動】エジプト・コブラ", True))
        self.assertEqual(self.meaning("err", wordnet.PAST, erred)[0],
                         "【動】ｅｒｒの過去形：誤った（あやまった）、間違えた（まちがえた）")
        self.assertEqual(self.meaning("fare", None, light)[0], "【動】暮らす（くらす）")
        worth = [Equivalent("値している", "あたいしている", "a", "v1"),
                 Equivalent("している", "している", "a", "v1")]
        self.assertEqual(self.meaning("worth", None, worth)[0], "【動】値している（あたいしている）")
        self.assertEqual(self.meaning("do", None, light)[0], "【動】する、暮らす（くらす）")


if __name__ == "__main__":
    unittest.main()
