#!/usr/bin/env python3
"""Writes the game's pictures as SVG and renders them to PNG with rsvg-convert.

Usage: make_images.py IMAGE_DIR ICON_DIR [--svg-dir DIR]

Every region that the game draws from a sprite sheet is listed once, in REGIONS below.
Each region's art is clipped to its own rectangle, minus the pixels it shares with a
neighbour, so nothing of one sprite can ever show inside another.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# The build runs this from the source tree: leave no bytecode cache there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from imageart import menu, pictures, play, svg  # noqa: E402

PLAY_SHEET = "GameMap.png"
MENU_SHEET = "MenuMap.png"

SHEET_SIZES = {PLAY_SHEET: (1000, 490), MENU_SHEET: (620, 530)}

# (sheet, name, x, y, w, h, clear): clear regions are drawn with transparency and so have
# transparent surroundings; the cell pictures are copied whole and are opaque to the edge.
REGIONS = (
    [(PLAY_SHEET, "header", 0, 0, 92, 40, True),
     (PLAY_SHEET, "timer_icon", 0, 40, 40, 40, True),
     (PLAY_SHEET, "timer_label", 40, 40, 85, 20, True),
     (PLAY_SHEET, "timer_unit", 40, 60, 30, 20, True)]
    + [(PLAY_SHEET, f"digit{d}", 27 * d + 1, 80, 27, 36, True) for d in range(10)]
    + [(PLAY_SHEET, f"cell{h}", 130 + 50 * h, 0, 50, 50, False) for h in range(3)]
    + [(PLAY_SHEET, "band_label", 0, 190, 440, 40, True)]
    + [(PLAY_SHEET, f"count{p}", 705 + 70 * p, 0, 70, 96, True) for p in range(3)]
    + [(PLAY_SHEET, "start_banner", 286, 96, 406, 96, True),
       (PLAY_SHEET, "time_up_banner", 286, 0, 406, 96, True),
       (PLAY_SHEET, "pause_label", 484, 190, 284, 78, True),
       (PLAY_SHEET, "finish_dialog", 203, 273, 516, 166, True),
       (PLAY_SHEET, "strip_scan", 580, 440, 420, 24, True),
       (PLAY_SHEET, "strip_results", 580, 465, 420, 24, True),
       (PLAY_SHEET, "score_caption", 0, 120, 64, 20, True),
       (PLAY_SHEET, "label_scan", 0, 272, 100, 32, True),
       (PLAY_SHEET, "label_results", 100, 272, 100, 32, True),
       (PLAY_SHEET, "plate", 0, 240, 150, 32, True),
       (PLAY_SHEET, "badge", 150, 240, 150, 32, True),
       (PLAY_SHEET, "word_icon", 208, 120, 44, 52, True)]
    + [(MENU_SHEET, "panel_header", 0, 0, 360, 100, True),
       (MENU_SHEET, "panel_edge", 350, 0, 30, 480, True),
       (MENU_SHEET, "records", 0, 110, 350, 420, True)]
    + [(MENU_SHEET, f"item{k}", 380, 60 * k, 240, 60, True) for k in range(5)]
    + [(MENU_SHEET, "switch_off", 380, 320, 60, 24, True),
       (MENU_SHEET, "switch_on", 440, 320, 60, 24, True),
       (MENU_SHEET, "level_knob", 500, 320, 22, 22, True),
       (MENU_SHEET, "switch_knob", 522, 320, 18, 18, True),
       (MENU_SHEET, "bar_empty", 380, 344, 190, 12, True),
       (MENU_SHEET, "bar_filled", 380, 356, 173, 12, True)]
)

ART = {PLAY_SHEET: play, MENU_SHEET: menu}

# Whole pictures: file name -> (width, height, art function).
PICTURES = {
    "ManualDialog.png": (pictures.DIALOG_W, pictures.DIALOG_H, pictures.manual),
    "SetupDialog.png": (pictures.DIALOG_W, pictures.DIALOG_H, pictures.setup),
    "Tolvane.png": (720, 485, pictures.logo),
    "Title.png": (720, 480, pictures.title),
}
ICON_SIZES = (16, 32, 64, 128)
ICON_ID = 813

FONTS = (svg.JA, svg.EN)


def check_fonts():
    """rsvg-convert quietly takes another face for a missing one, so insist on ours."""
    for family in FONTS:
        try:
            found = subprocess.run(["fc-list", f":family={family}", "family"],
                                   capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError) as err:
            sys.exit(f"make_images: cannot run fc-list: {err}")
        families = {name.strip() for line in found.splitlines() for name in line.split(",")}
        if family not in families:
            sys.exit(f"make_images: font family '{family}' is not installed "
                     "(fonts-ipafont-gothic and fonts-dejavu-core provide the faces)")


def shared_strips(region, others):
    """The rectangles that the region shares with other regions of its sheet."""
    _, name, x, y, w, h, _ = region
    strips = []
    for _, oname, ox, oy, ow, oh, _ in others:
        if oname == name:
            continue
        ix1, iy1 = max(x, ox), max(y, oy)
        ix2, iy2 = min(x + w, ox + ow), min(y + h, oy + oh)
        if ix1 < ix2 and iy1 < iy2:
            strips.append((ix1, iy1, ix2 - ix1, iy2 - iy1))
    for i, a in enumerate(strips):
        for b in strips[i + 1:]:
            if max(a[0], b[0]) < min(a[0] + a[2], b[0] + b[2]) and \
                    max(a[1], b[1]) < min(a[1] + a[3], b[1] + b[3]):
                sys.exit(f"make_images: three regions share pixels around {name}")
    return strips


def clip_path(clip_id, region, others):
    """The region's rectangle with every shared strip cut out (even-odd), so what one
    region draws can never show inside another."""
    _, _, x, y, w, h, _ = region
    d = f"M{x} {y}h{w}v{h}h{-w}Z"
    for sx, sy, sw, sh in shared_strips(region, others):
        d += f"M{sx} {sy}h{sw}v{sh}h{-sw}Z"
    return f'<clipPath id="{clip_id}"><path d="{d}" clip-rule="evenodd"/></clipPath>'


def sheet_svg(sheet):
    width, height = SHEET_SIZES[sheet]
    regions = [r for r in REGIONS if r[0] == sheet]
    module = ART[sheet]
    defs, body = [module.DEFS], []
    for region in regions:
        _, name, x, y, w, h, clear = region
        if x + w > width or y + h > height:
            sys.exit(f"make_images: {name} lies outside {sheet}")
        clip = f"clip-{name}"
        defs.append(clip_path(clip, region, regions))
        art = module.ART[name](w, h)
        body.append(f'<g clip-path="url(#{clip})"><g transform="translate({x},{y})">{art}</g></g>')
    return svg.document(width, height, "".join(defs), "".join(body))


def render(svg_text, svg_path, png_path):
    with open(svg_path, "w", encoding="utf-8") as out:
        out.write(svg_text)
    command = ["rsvg-convert", "--format=png", "--output", png_path, svg_path]
    try:
        subprocess.run(command, check=True)
    except (OSError, subprocess.CalledProcessError) as err:
        sys.exit(f"make_images: rsvg-convert failed on {os.path.basename(svg_path)}: {err}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("image_dir")
    parser.add_argument("icon_dir")
    parser.add_argument("--svg-dir", help="keep the SVG sources here")
    args = parser.parse_args()

    if not shutil.which("rsvg-convert"):
        sys.exit("make_images: rsvg-convert is missing (Debian package librsvg2-bin)")
    check_fonts()
    os.makedirs(args.image_dir, exist_ok=True)
    os.makedirs(args.icon_dir, exist_ok=True)

    with tempfile.TemporaryDirectory() as scratch:
        svg_dir = args.svg_dir or scratch
        os.makedirs(svg_dir, exist_ok=True)

        def svg_path(name):
            return os.path.join(svg_dir, os.path.splitext(name)[0] + ".svg")

        jobs = []
        for sheet in SHEET_SIZES:
            jobs.append((sheet_svg(sheet), svg_path(sheet), os.path.join(args.image_dir, sheet)))
        for name, (w, h, art) in PICTURES.items():
            jobs.append((svg.document(w, h, pictures.DEFS, art(w, h)), svg_path(name),
                         os.path.join(args.image_dir, name)))
        for size in ICON_SIZES:
            jobs.append((svg.document(size, size, pictures.DEFS, pictures.icon(size)),
                         svg_path(f"{ICON_ID}-{size}"),
                         os.path.join(args.icon_dir, f"{ICON_ID}-{size}.png")))
        for text_, src, png in jobs:
            render(text_, src, png)


if __name__ == "__main__":
    main()
