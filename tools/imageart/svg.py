"""Small SVG writing helpers and the palette every picture shares."""
from xml.sax.saxutils import escape

JA = "IPAGothic"     # Japanese labels
EN = "DejaVu Sans"   # Latin lines, digits and symbols

# One palette for every sheet, so the screens look like one game.
INK = "#1f2a44"      # main text
SUB = "#5b6785"      # small English lines, hints
NAVY = "#2d3e73"
BLUE = "#1c7ed6"
SKY = "#81d4fa"      # the game's own light blue (band, selected box)
ORANGE = "#e8590c"
GREEN = "#2f9e44"
GOLD = "#f5b700"
RED = "#e03131"
PAPER = "#ffffff"
MIST = "#eef3f8"     # quiet tint behind numbers and rows
LINE = "#c9d3e0"
PANEL_GRAY = "#757575"  # the board panel the cells stand on (117, 117, 117)


def num(v):
    """Coordinates without float noise, so the SVG (and the render) stays identical run to run."""
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            v = int(v)
    return str(v)


def attrs(**kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        out.append(f'{name}="{escape(num(value), {chr(34): "&quot;"})}"')
    return " ".join(out)


def text(x, y, s, size, font=JA, weight="normal", fill=INK, anchor="start", **kw):
    """One line of text with its baseline at y."""
    return (f"<text {attrs(x=x, y=y, font_family=font, font_size=size, font_weight=weight, fill=fill, text_anchor=anchor, **kw)}>"
            f"{escape(s)}</text>")


def spans(x, y, parts, anchor="start", **kw):
    """One line made of runs in different faces: parts are (text, font, size, weight, fill)."""
    inner = "".join(
        f"<tspan {attrs(font_family=f, font_size=sz, font_weight=w, fill=c)}>{escape(s)}</tspan>"
        for s, f, sz, w, c in parts)
    # Spaces between runs are part of the layout, so they must not collapse.
    return f'<text xml:space="preserve" {attrs(x=x, y=y, text_anchor=anchor, **kw)}>{inner}</text>'


def label(x, y, ja, en, ja_size, en_size, anchor="start", fill=INK, en_fill=SUB, gap=None,
          weight="bold"):
    """The house style of a label: the Japanese line, and a small English line under it."""
    gap = gap if gap is not None else round(en_size * 1.25)
    return (text(x, y, ja, ja_size, JA, weight, fill, anchor)
            + text(x, y + gap, en, en_size, EN, "normal", en_fill, anchor))


def rect(x, y, w, h, fill, r=0, **kw):
    return f"<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, fill=fill, **kw)}/>"


def circle(cx, cy, r, fill, **kw):
    return f"<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>"


def path(d, fill="none", **kw):
    return f"<path {attrs(d=d, fill=fill, **kw)}/>"


def group(content, **kw):
    return f"<g {attrs(**kw)}>{content}</g>"


def linear(gid, stops, x2=0, y2=1):
    """A gradient (top to bottom unless told); stops are (offset, colour[, opacity])."""
    body = "".join(
        f'<stop offset="{num(s[0])}" stop-color="{s[1]}"'
        + (f' stop-opacity="{num(s[2])}"' if len(s) > 2 else "") + "/>"
        for s in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{body}</linearGradient>'


def shadow_filter(fid, dy=2, blur=2, opacity=0.25):
    """A soft drop shadow under a card."""
    return (f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="150%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{num(blur)}"/>'
            f'<feOffset dy="{num(dy)}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{num(opacity)}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def card(x, y, w, h, r, fill=PAPER, stroke=LINE, shadow="shadow"):
    """A rounded card with a hairline border and a soft shadow."""
    return rect(x, y, w, h, fill, r, stroke=stroke, stroke_width=1,
                filter=f"url(#{shadow})" if shadow else None)


def keycap(x, y, s, size=11, min_w=0, fill=PAPER):
    """A key drawn as a small cap with its name; returns (svg, width)."""
    w = max(min_w, round(len(s) * size * 0.68 + 12))
    h = size + 9
    svg = (rect(x, y, w, h, "#dfe5ee", 4)
           + rect(x, y, w, h - 2, fill, 4, stroke="#aab6c6", stroke_width=1)
           + text(x + w / 2, y + h - 7, s, size, EN, "bold", INK, "middle"))
    return svg, w


def document(width, height, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>\n')
