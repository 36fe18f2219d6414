"""Whole pictures: the manual and settings dialogs, the studio logo, the title and the icon."""
from .svg import (BLUE, EN, GREEN, INK, JA, LINE, MIST, NAVY, ORANGE, PAPER, SKY, SUB, card,
                  circle, keycap, label, linear, path, rect, shadow_filter, spans, text)

DEFS = (shadow_filter("shadow", dy=3, blur=4, opacity=0.3)
        + shadow_filter("soft", dy=2, blur=2, opacity=0.25)
        + linear("g-head", [(0, "#3b5bdb"), (1, NAVY)])
        + linear("g-sky", [(0, "#e7f5ff"), (1, "#ffffff")])
        + linear("g-ground", [(0, "#d0ebff"), (1, "#a5d8ff")])
        + linear("g-logo", [(0, "#ffffff"), (1, "#eef3f8")]))

# The dialogs are drawn at (85, 40) of the window.
DIALOG_AT = (85, 40)
DIALOG_W, DIALOG_H = 550, 400


def dialog_frame(ja, en, close_ja, close_en):
    out = card(8, 6, DIALOG_W - 16, DIALOG_H - 16, 20)
    out += rect(8, 6, DIALOG_W - 16, 62, "url(#g-head)", 20) + rect(8, 48, DIALOG_W - 16, 20, NAVY)
    out += label(32, 40, ja, en, 24, 11, fill=PAPER, en_fill="#dbe4ff", gap=16)
    # How to close, at the header's right end.
    cap, w = keycap(DIALOG_W - 176, 24, "ESC", 11)
    out += cap + label(DIALOG_W - 168 + w, 34, close_ja, close_en, 13, 9, fill=PAPER,
                       en_fill="#dbe4ff", gap=12)
    return out


# --- manual -----------------------------------------------------------------------------------

KEY_ROWS = (
    ("プレイ中", "IN PLAY", [
        (("↑", "↓", "←", "→"), "カーソルをうごかす", "move the cursor"),
        (("A", "–", "Z"), "マスに文字を書く", "write a letter in the cell"),
        (("ESC",), "いちじていし・さいかい", "pause and resume"),
        (("SPACE",), "おわりにするか きく", "ask to finish (again: go on)"),
        (("RETURN",), "そこで おわって さいてん", "then finish and score"),
    ]),
    ("メニューなど", "ELSEWHERE", [
        (("↑", "↓", "SPACE"), "メニューで えらぶ・きめる", "choose and decide in the menu"),
        (("ESC",), "この まどを とじる", "close this window"),
        (("←", "→", "SPACE"), "サイズをえらんで スタート", "pick a board size, start"),
        (("←", "→", "SPACE"), "単語をめくる・おわる", "page through the words, end"),
    ]),
)

SCORING_LINES = (
    ("よこの列は 左から右へ、", "Rows are read left to right,"),
    ("たての列は 上から下へ 読みます。", "columns top to bottom."),
    ("2文字以上 つながった所は ぜんぶ、", "Every stretch of 2 or more letters,"),
    ("みじかい物も 辞書で しらべます。", "short ones inside long ones too, is looked up."),
)


def manual(w, h):
    out = dialog_frame("あそびかた", "HOW TO PLAY", "とじる", "close")
    # Left column: the keys.
    y = 96
    for ja, en, rows in KEY_ROWS:
        out += heading(28, y, ja, en)
        y += 10
        for keys, ja_text, en_text in rows:
            x = 30
            for key in keys:
                if key == "–":
                    out += text(x + 1, y + 14, "–", 11, EN, "bold", SUB)
                    x += 10
                    continue
                cap, cw = keycap(x, y, key, 10, 18)
                out += cap
                x += cw + 3
            out += label(126, y + 10, ja_text, en_text, 11, 8, gap=10)
            y += 24
        y += 20
    # Right column: the scoring.
    x0 = 292
    out += rect(x0 - 12, 86, 1, 286, LINE)
    out += heading(x0, 96, "スコアのしくみ", "SCORING")
    y = 120
    for ja, en in SCORING_LINES:
        out += label(x0, y, ja, en, 12, 8, weight="normal", gap=11)
        y += 25
    out += rect(x0 - 4, y - 6, 244, 42, MIST, 10, stroke=LINE, stroke_width=1)
    out += text(x0 + 118, y + 14, "文字数 × コンボ × 10", 16, JA, "bold", ORANGE, "middle")
    out += text(x0 + 118, y + 29, "points = length × combo × 10", 9, EN, "bold", SUB, "middle")
    y += 58
    for ja, en in (("コンボ：つづけて見つけた単語の数。", "Combo: words found one after another;"),
                   ("単語でなければ 0 にもどります。", "a stretch that is no word resets it.")):
        out += label(x0, y, ja, en, 12, 8, weight="normal", gap=11)
        y += 25
    out += example(x0, y - 6)
    out += label(x0, y + 34, "空きマスのある所は とばします。", "A stretch with an empty cell is skipped.",
                 12, 8, weight="normal", gap=11)
    return out


def heading(x, y, ja, en):
    return (rect(x - 2, y - 11, 4, 13, BLUE, 1)
            + spans(x + 8, y, [(ja, JA, 13, "bold", BLUE), ("  " + en, EN, 8, "bold", SUB)]))


def example(x, y):
    # C A T S in a row: CAT, CATS and AT in turn.
    out = ""
    for i, ch in enumerate("CATS"):
        out += rect(x + i * 22, y, 20, 20, NAVY, 4)
        out += text(x + i * 22 + 10, y + 15, ch, 13, EN, "bold", PAPER, "middle")
    out += spans(x + 96, y + 9, [("CAT 3×1×10  CATS 4×2×10", EN, 8, "normal", INK)])
    out += spans(x + 96, y + 20, [("AT 2×3×10  ＝ ", EN, 8, "normal", INK),
                                   ("170", EN, 9, "bold", ORANGE)])
    return out


# --- settings ---------------------------------------------------------------------------------

# The game draws the rows at fixed window places; these are those places in the picture.
MUSIC_BAR = (405 - 85, 162 - 40)
EFFECT_BAR = (405 - 85, 202 - 40)
SWITCH = (535 - 85, 244 - 40)


def setup(w, h):
    out = dialog_frame("せってい", "SETTINGS", "ほぞんして とじる", "save and close")
    rows = ((MUSIC_BAR[1] + 6, "おんがく", "Music volume", "music"),
            (EFFECT_BAR[1] + 6, "こうかおん", "Sound effects volume", "speaker"),
            (SWITCH[1] + 12, "フルスクリーン", "Full screen, from the next start", "screen"))
    for cy, ja, en, icon in rows:
        out += rect(26, cy - 19, DIALOG_W - 52, 38, MIST, 12)
        out += setting_icon(icon, 52, cy)
        out += label(76, cy - 1, ja, en, 16, 9, gap=12)
    for bx, by in (MUSIC_BAR, EFFECT_BAR):
        out += text(bx - 8, by + 10, "0", 9, EN, "bold", SUB, "end")
        out += text(bx + 200, by + 10, "9", 9, EN, "bold", SUB)
    out += text(SWITCH[0] - 8, SWITCH[1] + 16, "OFF / ON", 9, EN, "bold", SUB, "end")
    # Hints for the keys.
    y = 300
    hx = 40
    for keys, ja, en in ((("↑", "↓"), "えらぶ", "choose"), (("←", "→"), "かえる", "change")):
        for key in keys:
            cap, cw = keycap(hx, y - 14, key, 11, 20)
            out += cap
            hx += cw + 3
        out += label(hx + 4, y, ja, en, 13, 9, gap=11)
        hx += 110
    out += label(40, 340, "とじると ほぞんします。", "Closing saves the settings.", 12, 9,
                 fill=SUB, weight="normal", gap=13)
    return out


def setting_icon(kind, cx, cy):
    out = circle(cx, cy, 13, NAVY)
    if kind == "music":
        out += path(f"M{cx - 3} {cy + 5} v-12 l8 -2 v11", stroke=PAPER, stroke_width=2)
        out += circle(cx - 5, cy + 5, 3, PAPER) + circle(cx + 3, cy + 3, 3, PAPER)
    elif kind == "speaker":
        out += path(f"M{cx - 7} {cy - 3} h4 l5 -5 v16 l-5 -5 h-4 Z", PAPER)
        out += path(f"M{cx + 4} {cy - 4} q3 4 0 8", stroke=PAPER, stroke_width=2)
    else:
        out += rect(cx - 8, cy - 6, 16, 11, "none", 1.5, stroke=PAPER, stroke_width=2)
        out += path(f"M{cx - 4} {cy + 8} h8", stroke=PAPER, stroke_width=2)
    return out


# --- logo, title, icon ------------------------------------------------------------------------

def logo(w, h):
    # Drawn at (0, -5): the middle of the window is y 245 of the picture.
    cy = 232
    out = rect(0, 0, w, h, "url(#g-logo)")
    for dx, dy, fill in ((-18, -18, ORANGE), (18, -18, NAVY), (-18, 18, GREEN), (18, 18, BLUE)):
        out += rect(360 + dx - 17, cy - 40 + dy - 17, 34, 34, fill, 7)
    out += text(365, cy + 52, "TOLVANE", 40, EN, "bold", INK, "middle", letter_spacing=10)
    out += text(362, cy + 80, "トルヴァネ・ゲームス", 15, JA, "bold", SUB, "middle", letter_spacing=4)
    return out


def tile(ch, x, y, size, angle, fill, font, opacity=1.0):
    body = (rect(-size / 2, -size / 2, size, size, fill, size / 7, filter="url(#soft)")
            + rect(-size / 2 + 4, -size / 2 + 4, size - 8, size / 14, PAPER, size / 28,
                   fill_opacity=0.22)
            + text(0, size * 0.29, ch, size * 0.74, font, "bold", PAPER, "middle"))
    return (f'<g transform="translate({x},{y}) rotate({angle})" opacity="{opacity}">'
            f'{body}</g>')


TITLE_TILES = (("W", 70, 80, -8, BLUE), ("O", 128, 54, 7, ORANGE), ("R", 612, 70, 10, GREEN),
               ("D", 662, 128, -6, NAVY), ("S", 58, 300, 9, GREEN), ("A", 660, 300, -9, ORANGE),
               ("E", 112, 360, -5, NAVY), ("L", 600, 356, 6, BLUE))


def title(w, h):
    out = rect(0, 0, w, h, "url(#g-sky)")
    out += path("M0 350 Q180 310 360 340 T720 330 V480 H0 Z", "url(#g-ground)")
    out += path("M0 395 Q200 365 400 390 T720 385 V480 H0 Z", "#74c0fc", fill_opacity=0.45)
    for ch, x, y, angle, fill in TITLE_TILES:
        out += tile(ch, x, y, 44, angle, fill, EN, 0.5)
    # The name on three big letter tiles, then the subtitle.
    for i, (ch, fill, angle) in enumerate((("ヌ", NAVY, -4), ("ル", ORANGE, 3), ("モ", GREEN, -2))):
        out += tile(ch, 240 + 120 * i, 150, 108, angle, fill, JA)
    out += text(360, 266, "-ポルケリ-", 44, JA, "bold", ORANGE, "middle", stroke=PAPER,
                stroke_width=8, paint_order="stroke", stroke_linejoin="round")
    out += text(360, 298, "a word-building puzzle", 14, EN, "bold", SUB, "middle", letter_spacing=3)
    out += spans(360, 376, [("SPACE", EN, 15, "bold", NAVY), (" でスタート", JA, 15, "bold", INK),
                            ("     ESC", EN, 11, "bold", SUB), (" でおわる", JA, 11, "bold", SUB)],
                 anchor="middle")
    # A quiet light plate behind the version line that the game writes at y 440.
    out += rect(240, 430, 240, 34, PAPER, 17, fill_opacity=0.85)
    return out


def icon(size):
    """The window icon, drawn at its own size; the small ones drop the rim."""
    s = size / 128
    small = size <= 32
    out = rect(4 * s, 4 * s, 120 * s, 120 * s, NAVY, 24 * s)
    if not small:
        out += rect(4 * s, 4 * s, 120 * s, 120 * s, "none", 24 * s, stroke=SKY, stroke_width=6 * s)
    out += rect(80 * s, 80 * s, 36 * s, 36 * s, ORANGE, 8 * s)
    out += text(58 * s, 94 * s, "ヌ", (96 if small else 84) * s, JA, "bold", PAPER, "middle")
    return out
