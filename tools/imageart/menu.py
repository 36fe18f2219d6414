"""Art of the menu sheet: the panel header and edge, the records board, the items and the
settings controls."""
from .svg import (BLUE, EN, GREEN, INK, JA, LINE, MIST, NAVY, ORANGE, PAPER, SKY, SUB, card,
                  circle, label, linear, path, rect, shadow_filter, spans, text)

DEFS = (shadow_filter("shadow")
        + linear("g-head", [(0, "#3b5bdb"), (1, NAVY)])
        + linear("g-fill", [(0, "#4dabf7"), (1, BLUE)])
        + linear("g-edge", [(0, "#000000", 0.16), (0.9, "#000000", 0)], x2=1, y2=0))


def panel_header(w, h):
    # Columns 350-359 are shared with the panel edge: the header keeps to x 0-349.
    out = rect(16, 14, 318, 72, "url(#g-head)", 14)
    for i, (ch, fill) in enumerate((("ヌ", ORANGE), ("ル", GREEN), ("モ", "#3b5bdb"))):
        x = 236 + i * 30
        out += rect(x, 32, 26, 26, PAPER, 5, fill_opacity=0.95)
        out += text(x + 13, 52, ch, 18, JA, "bold", fill, "middle")
    out += label(34, 52, "メニュー", "MENU", 26, 11, fill=PAPER, en_fill="#dbe4ff", gap=18)
    return out


def panel_edge(w, h):
    # The strip stands just right of the white panel (local x 10 on); x 0-9 stay clear.
    return rect(10, 0, 4, h, SKY) + rect(14, 0, 16, h, "url(#g-edge)")


# Where the game writes the eight numbers, in window pixels: right edge x 660 and the top of
# each 14 px line. The board is drawn at (365, 30), so a row's local top is y - 30.
BOARD_AT = (365, 30)
NUMBER_RIGHT = 660
NUMBER_ROWS = (138, 163, 248, 273, 298, 328, 353, 378)


def records(w, h):
    bx, by = BOARD_AT
    out = card(8, 6, 334, 404, 16)
    out += rect(8, 6, 334, 56, MIST, 16) + rect(8, 46, 334, 16, MIST)
    out += rect(8, 62, 334, 1, LINE)
    out += label(24, 36, "きろく", "RECORDS", 22, 10, gap=15)
    out += trophy(300, 31)

    def row_top(i):
        return NUMBER_ROWS[i] - by

    num_left = NUMBER_RIGHT - bx - 82
    num_right = NUMBER_RIGHT - bx + 8

    def number_box(i):
        top = row_top(i)
        return rect(num_left, top - 4, num_right - num_left, 22, MIST, 6)

    def row_label(i, x, ja, en):
        base = row_top(i) + 12
        return spans(x, base, [(ja, JA, 13, "bold", INK), ("  " + en, EN, 9, "normal", SUB)])

    out += section(24, row_top(0) - 14, "ぜんぶで", "ALL TIME")
    out += row_label(0, 34, "みつけた単語", "words found") + number_box(0)
    out += row_label(1, 34, "さいだいコンボ", "best combo") + number_box(1)

    out += section(24, row_top(2) - 14, "ハイスコア", "BEST SCORES")
    for first, ja, en, fill in ((2, "タイム", "TIMED", ORANGE), (5, "フリー", "FREE", GREEN)):
        top, bottom = row_top(first) - 4, row_top(first + 2) + 18
        out += rect(24, top, 70, bottom - top, fill, 10)
        mid = (top + bottom) / 2
        out += label(59, mid + 2, ja, en, 14, 9, "middle", PAPER, "#ffffffdd", gap=13)
        for k in range(3):
            i = first + k
            n = 4 + k
            out += text(110, row_top(i) + 12, f"{n}×{n}", 13, EN, "bold", INK)
            out += rect(146, row_top(i) + 7, num_left - 152, 1, LINE)
            out += number_box(i)
    out += text(175, 395, "スコア ＝ 文字数 × コンボ × 10", 12, JA, "bold", SUB, "middle")
    return out


def section(x, base, ja, en):
    return (rect(x, base - 10, 4, 12, BLUE, 1)
            + spans(x + 10, base, [(ja, JA, 12, "bold", BLUE), ("  " + en, EN, 8, "bold", SUB)]))


def trophy(cx, cy):
    return (path(f"M{cx - 11} {cy - 12} h22 v6 a11 11 0 0 1 -22 0 Z", "#fcc419", stroke="#e67700",
                 stroke_width=1.5)
            + path(f"M{cx - 11} {cy - 9} h-5 a5 5 0 0 0 5 7 M{cx + 11} {cy - 9} h5 a5 5 0 0 1 -5 7",
                   stroke="#e67700", stroke_width=1.5)
            + rect(cx - 2, cy + 4, 4, 6, "#e67700") + rect(cx - 8, cy + 10, 16, 4, "#e67700", 1.5))


def item_icon(k, cx, cy):
    fill = (ORANGE, GREEN, BLUE, "#7048e8", "#868e96")[k]
    out = circle(cx, cy, 17, fill)
    if k == 0:      # a clock
        out += circle(cx, cy, 9, "none", stroke=PAPER, stroke_width=2.5)
        out += path(f"M{cx} {cy} v-6 M{cx} {cy} h5", stroke=PAPER, stroke_width=2.5,
                    stroke_linecap="round")
    elif k == 1:    # no limit
        out += text(cx, cy + 8, "∞", 24, EN, "bold", PAPER, "middle")
    elif k == 2:    # a question
        out += text(cx, cy + 8, "?", 22, EN, "bold", PAPER, "middle")
    elif k == 3:    # sliders
        out += path(f"M{cx - 9} {cy - 5} h18 M{cx - 9} {cy + 5} h18", stroke=PAPER,
                    stroke_width=2.5, stroke_linecap="round")
        out += circle(cx - 3, cy - 5, 3.5, PAPER) + circle(cx + 4, cy + 5, 3.5, PAPER)
    else:           # back
        out += path(f"M{cx + 6} {cy} h-12 m5 -6 l-6 6 l6 6", stroke=PAPER, stroke_width=3,
                    stroke_linecap="round", stroke_linejoin="round")
    return out


ITEMS = (("タイムアタック", "Timed play"),
         ("フリープレイ", "Free play, no time limit"),
         ("あそびかた", "How to play"),
         ("せってい", "Settings"),
         ("タイトルへ", "Back to the title"))


def item(k):
    ja, en = ITEMS[k]

    def art(w, h):
        # Transparent around the label, so the highlight bar under it shows.
        return item_icon(k, 26, 30) + label(56, 31, ja, en, 20, 11, gap=15)
    return art


def switch(on):
    def art(w, h):
        fill = BLUE if on else "#adb5bd"
        word, x = ("ON", 21) if on else ("OFF", 40)
        return (rect(1.5, 1.5, 57, 21, fill, 10.5, stroke="#00000022", stroke_width=1)
                + text(x, 16, word, 10, EN, "bold", PAPER, "middle"))
    return art


def level_knob(w, h):
    return circle(11, 11, 8.5, PAPER, stroke=BLUE, stroke_width=2.5) + circle(11, 11, 3, SKY)


def switch_knob(w, h):
    return circle(9, 9, 7.5, PAPER, stroke="#00000030", stroke_width=1)


def bar_empty(w, h):
    return rect(0.5, 1.5, 189, 9, "#dee2e6", 4.5, stroke="#ced4da", stroke_width=1)


def bar_filled(w, h):
    # Drawn cut to any width from the left; the knob always covers the cut end.
    return rect(0.5, 1.5, 200, 9, "url(#g-fill)", 4.5)


ART = {
    "panel_header": panel_header,
    "panel_edge": panel_edge,
    "records": records,
    "switch_off": switch(False),
    "switch_on": switch(True),
    "level_knob": level_knob,
    "switch_knob": switch_knob,
    "bar_empty": bar_empty,
    "bar_filled": bar_filled,
}
ART.update({f"item{k}": item(k) for k in range(5)})

