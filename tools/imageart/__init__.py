"""Our own picture art for the game, written as SVG and rendered by tools/make_images.py."""
