"""Art of the play sheet: header, timer, digits, cells, banners, dialogs and the scoring labels."""
from .svg import (BLUE, EN, GREEN, INK, JA, LINE, MIST, NAVY, ORANGE, PANEL_GRAY, PAPER,
                  SKY, SUB, card, circle, keycap, label, linear, path, rect,
                  shadow_filter, spans, text)

DEFS = (shadow_filter("shadow")
        + shadow_filter("lift", dy=3, blur=3, opacity=0.35)
        + shadow_filter("pop", dy=2, blur=1.5, opacity=0.35)
        + linear("g-start", [(0, "#4dabf7"), (1, "#1864ab")])
        + linear("g-timeup", [(0, "#ff8a3d"), (1, "#c92a2a")])
        + linear("g-gold", [(0, "#ffe066"), (1, "#f59f00")])
        + linear("g-count", [(0, "#ffa94d"), (1, "#e8590c")]))


def header(w, h):
    # A small letter tile and the game's name: the corner mark of every play screen.
    return (rect(1, 5, 30, 30, NAVY, 6)
            + rect(3, 7, 26, 3, "#ffffff", 1.5, fill_opacity=0.18)
            + text(16, 29, "ヌ", 21, JA, "bold", PAPER, "middle")
            + text(36, 24, "ヌルモ", 18, JA, "bold", INK)
            + text(37, 35, "NURUMO", 8, EN, "bold", SUB, letter_spacing=1.2))


def timer_icon(w, h):
    return (rect(16, 3, 8, 5, NAVY, 1.5)
            + path("M29 9 l4 -3", stroke=NAVY, stroke_width=3, stroke_linecap="round")
            + circle(20, 23, 14, PAPER, stroke=NAVY, stroke_width=3.5)
            + path("M20 23 L20 13.5 A9.5 9.5 0 0 1 28.2 18.2 Z", fill=SKY)
            + path("M20 23 L20 14", stroke=ORANGE, stroke_width=2.6, stroke_linecap="round")
            + path("M20 23 L26 27", stroke=NAVY, stroke_width=2.2, stroke_linecap="round")
            + circle(20, 23, 2.2, NAVY))


def timer_label(w, h):
    return spans(2, 16, [("のこり", JA, 15, "bold", INK), (" TIME", EN, 9, "bold", SUB)])


def timer_unit(w, h):
    return spans(2, 16, [("秒", JA, 15, "bold", INK), ("s", EN, 9, "bold", SUB)])


def digit(d):
    def art(w, h):
        return text(13.5, 31, str(d), 36, EN, "bold", NAVY, "middle")
    return art


CELL_STYLE = {  # fill, rim highlight, ring
    0: ("#34446f", "#5a6b9a", None),
    1: ("#e8590c", "#ff9b5c", "#ffe066"),
    2: ("#2b8a3e", "#69db7c", "#b2f2bb"),
}


def cell(hl):
    fill, rim, ring = CELL_STYLE[hl]

    def art(w, h):
        # Opaque to the edge: the corners take the panel's grey, so the tile looks rounded.
        out = rect(0, 0, 50, 50, PANEL_GRAY)
        out += rect(0, 0, 50, 50, fill, 7)
        out += rect(1, 1, 48, 48, "none", 6, stroke=rim, stroke_width=1.5)
        out += rect(3, 44, 44, 3, "#000000", 1.5, fill_opacity=0.18)
        if ring:
            out += rect(2.5, 2.5, 45, 45, "none", 5, stroke=ring, stroke_width=3)
        return out
    return art


# Centres of the three selectable boxes, in the band label's own coordinates
# (the label is drawn at x 30; the boxes span 215-305, 305-395 and 395-485 of the window).
BAND_BOX_CENTRES = (230, 320, 410)


def band_label(w, h):
    out = label(6, 20, "ボードのサイズ", "BOARD SIZE   ← →", 15, 10, gap=13)
    for n, cx in zip((4, 5, 6), BAND_BOX_CENTRES):
        out += text(cx, 30, f"{n}×{n}", 23, EN, "bold", INK, "middle")
    return out


def count(p):
    figure = str(3 - p)   # the countdown reads 3, 2, 1

    def art(w, h):
        return (rect(7, 5, 56, 82, PAPER, 16, fill_opacity=0.92, stroke=NAVY, stroke_width=3,
                     filter="url(#pop)")
                + text(35, 72, figure, 72, EN, "bold", "url(#g-count)", "middle",
                       stroke=NAVY, stroke_width=2.5, paint_order="stroke"))
    return art


def banner(fill, ja, en):
    def art(w, h):
        # Rows 94 and 95 stay clear: they are shared with the labels below on the sheet.
        out = rect(12, 6, 382, 74, fill, 18, stroke=PAPER, stroke_width=4, filter="url(#pop)")
        for cx in (40, 366):
            out += circle(cx, 43, 6, PAPER, fill_opacity=0.35)
        out += text(203, 50, ja, 38, JA, "bold", PAPER, "middle",
                    stroke="#00000033", stroke_width=3, paint_order="stroke")
        out += text(205, 70, en, 13, EN, "bold", PAPER, "middle", letter_spacing=4)
        return out
    return art


def pause_label(w, h):
    # The top two rows are shared with the start banner above: keep them clear.
    return (card(10, 8, 264, 60, 14)
            + rect(26, 22, 8, 30, NAVY, 2) + rect(40, 22, 8, 30, NAVY, 2)
            + text(160, 40, "いちじていし", 24, JA, "bold", INK, "middle")
            + spans(160, 58, [("PAUSED — ", EN, 11, "bold", SUB), ("ESC", EN, 11, "bold", ORANGE),
                              (" でつづける", JA, 11, "bold", SUB)], anchor="middle"))


def finish_dialog(w, h):
    out = card(10, 8, 496, 146, 16)
    out += rect(10, 8, 496, 44, NAVY, 16)
    out += rect(10, 36, 496, 16, NAVY)
    out += text(258, 38, "ここでおわりにしますか？", 20, JA, "bold", PAPER, "middle")
    out += text(258, 74, "Finish the game here and count the words?", 12, EN, "normal", SUB,
                "middle")
    cap, cw = keycap(56, 96, "RETURN", 13)
    out += cap + label(56 + cw + 10, 110, "おわって さいてんへ", "finish and score", 14, 10)
    cap, cw = keycap(300, 96, "SPACE", 13)
    out += cap + label(300 + cw + 10, 110, "つづける", "back to the board", 14, 10)
    return out


def strip(ja, en, keys=()):
    def art(w, h):
        out = rect(2, 2, 416, 20, MIST, 10, stroke=LINE, stroke_width=1)
        out += circle(14, 12, 5, SKY, stroke=BLUE, stroke_width=1.5)
        out += spans(26, 17, [(ja, JA, 14, "bold", INK), ("  " + en, EN, 10, "normal", SUB)])
        x = 412
        for key, ja_hint in reversed(keys):
            hint_w = len(ja_hint) * 12 + 4
            x -= hint_w
            out += text(x, 17, ja_hint, 12, JA, "bold", INK)
            cap_w = round(len(key) * 9 * 0.68 + 12)
            x -= cap_w + 3
            out += keycap(x, 4, key, 9)[0]
            x -= 8
        return out
    return art


def score_caption(w, h):
    return spans(2, 15, [("スコア", JA, 11, "bold", INK), (" SCORE", EN, 6.5, "bold", SUB)])


def pill_label(fill, ja, en, inset):
    # The results version is drawn over the scan version, so it is 2 px larger all round
    # and hides it wholly, its soft edge included.
    def art(w, h):
        return (rect(inset, inset, w - 2 * inset, h - 2 * inset, fill, 16 - inset)
                + label(50, 17, ja, en, 14, 8, "middle", PAPER, "#ffffffcc", gap=10))
    return art


def plate(w, h):
    # Smaller than the badge, which is drawn over it and must hide it wholly.
    return (rect(3.5, 3.5, 143, 25, "#f1f3f5", 12.5, stroke="#dee2e6", stroke_width=1.5,
                 stroke_dasharray="4 3")
            + spans(75, 20, [("ハイスコア", JA, 11, "bold", "#adb5bd"),
                             ("  HIGH SCORE", EN, 8, "normal", "#adb5bd")], anchor="middle"))


def badge(w, h):
    star = ("M0 -8 L2.2 -2.6 L8 -2.5 L3.5 1.2 L5 7 L0 3.6 L-5 7 L-3.5 1.2 L-8 -2.5 L-2.2 -2.6 Z")
    return (rect(1.5, 1.5, 147, 29, "url(#g-gold)", 14.5, stroke="#e67700", stroke_width=1)
            + f'<g transform="translate(18,16)">{path(star, PAPER, stroke="#e67700", stroke_width=1)}</g>'
            + label(86, 16, "しんきろく！", "NEW RECORD", 14, 8, "middle", "#5c3c00", "#7a5200",
                    gap=10))


def word_icon(w, h):
    # An open book under a magnifier: "this is the word".
    return (path("M4 12 Q13 8 22 12 L22 40 Q13 36 4 40 Z", PAPER, stroke=NAVY, stroke_width=2,
                 stroke_linejoin="round")
            + path("M22 12 Q31 8 40 12 L40 40 Q31 36 22 40 Z", PAPER, stroke=NAVY, stroke_width=2,
                   stroke_linejoin="round")
            + path("M8 19 h10 M8 25 h10 M26 19 h10 M26 25 h7", stroke=LINE, stroke_width=2)
            + circle(30, 28, 7, "#e7f5ff", fill_opacity=0.9, stroke=ORANGE, stroke_width=2.5)
            + path("M35 33 l5 5", stroke=ORANGE, stroke_width=3.5, stroke_linecap="round")
            + text(22, 49, "たんご", 9, JA, "bold", SUB, "middle"))


ART = {
    "header": header,
    "timer_icon": timer_icon,
    "timer_label": timer_label,
    "timer_unit": timer_unit,
    "band_label": band_label,
    "start_banner": banner("url(#g-start)", "スタート！", "START"),
    "time_up_banner": banner("url(#g-timeup)", "タイムアップ！", "TIME UP"),
    "pause_label": pause_label,
    "finish_dialog": finish_dialog,
    "strip_scan": strip("さいてん中…", "scoring the board"),
    "strip_results": strip("けっか", "results", (("← →", "めくる"), ("SPACE", "おわる"))),
    "score_caption": score_caption,
    "label_scan": pill_label(BLUE, "さいてん", "SCORING", 3),
    "label_results": pill_label(GREEN, "けっか", "RESULT", 1),
    "plate": plate,
    "badge": badge,
    "word_icon": word_icon,
}
ART.update({f"digit{d}": digit(d) for d in range(10)})
ART.update({f"cell{h}": cell(h) for h in range(3)})
ART.update({f"count{p}": count(p) for p in range(3)})
