#!/usr/bin/env python3
"""Draws the game's home-screen icons as PNG files: a big numbered-looking ball on the board's
night blue with the player's small ball rising into it, the two about to merge.

Pure Python (zlib for PNG), no image library: shapes are circles and rounded squares with
analytic anti-aliasing. Each icon is then cut to a 256-colour palette with dithering (pngquant) and
deflated again harder (zopflipng), a third of its size: every visitor's first visit downloads them.
Usage: make_icons.py OUT_DIR"""
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

BACKGROUND_TOP = (58, 61, 130)
BACKGROUND_BOTTOM = (33, 34, 74)
BIG_BALL = (255, 186, 60)
BIG_BALL_SHADE = (232, 120, 40)
SMALL_BALL = (88, 214, 255)
SMALL_BALL_SHADE = (40, 140, 230)
RING = (255, 255, 255)


def coverage(distance_inside):
    """How much of a pixel a shape covers, from the signed distance to its edge in pixels."""
    return max(0.0, min(1.0, distance_inside + 0.5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ball(color, shade, cx, cy, r, x, y):
    """A toon-shaded ball: the shade colour towards the lower right, a soft highlight top-left."""
    dx, dy = (x - cx) / r, (y - cy) / r
    light = 0.5 + 0.5 * (-0.45 * dx - 0.6 * dy + 0.66 * math.sqrt(max(0.0, 1 - dx * dx - dy * dy)))
    base = mix(shade, color, min(1.0, max(0.0, (light - 0.35) / 0.25)))
    highlight = coverage((0.22 - math.hypot(dx + 0.38, dy + 0.42)) * r)
    return mix(base, (255, 255, 255), 0.55 * highlight)


def draw(size, safe):
    """One icon of size x size pixels; `safe` shrinks the art into the maskable safe zone."""
    rows = []
    scale = size * safe
    centre = size / 2
    corner = 0.0 if safe < 1 else size * 0.22  # maskable icons are full-bleed squares
    for py in range(size):
        row = bytearray()
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            # rounded-square plate
            qx = max(abs(x - centre) - (centre - corner), 0.0)
            qy = max(abs(y - centre) - (centre - corner), 0.0)
            plate = coverage(corner - math.hypot(qx, qy)) if corner else 1.0
            color = mix(BACKGROUND_TOP, BACKGROUND_BOTTOM, y / size)
            # the big ball, with a white value ring
            bx, by, br = centre, centre - 0.08 * scale, 0.30 * scale
            d = math.hypot(x - bx, y - by)
            color = mix(color, ball(BIG_BALL, BIG_BALL_SHADE, bx, by, br, x, y), coverage(br - d))
            ring = coverage(0.035 * scale - abs(d - 0.17 * scale))
            color = mix(color, RING, 0.9 * ring * coverage(br - d))
            # the player's ball below, on its way up
            sx, sy, sr = centre, centre + 0.33 * scale, 0.12 * scale
            d = math.hypot(x - sx, y - sy)
            color = mix(color, ball(SMALL_BALL, SMALL_BALL_SHADE, sx, sy, sr, x, y), coverage(sr - d))
            # its dotted flight line
            for i in range(2):
                dy_ = sy - sr - (0.07 + 0.065 * i) * scale
                color = mix(color, RING, 0.8 * coverage(0.018 * scale - math.hypot(x - centre, y - dy_)))
            a = plate
            row += bytes((round(color[0]), round(color[1]), round(color[2]), round(255 * a)))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 4
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def shrink_png(path):
    """The same picture in a palette of 256 colours (the gradients dithered), deflated once more."""
    for tool in ("pngquant", "zopflipng"):
        if not shutil.which(tool):
            sys.exit(f"make_icons.py: {tool} is missing: run scripts/install-web-deps.sh")
    subprocess.run(["pngquant", "256", "--speed", "1", "--strip", "--force", "--output", path, path], check=True)
    subprocess.run(["zopflipng", "-y", path, path], check=True, stdout=subprocess.DEVNULL)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "icons"
    os.makedirs(out, exist_ok=True)
    for name, size, safe in [("icon-192.png", 192, 1.0), ("icon-180.png", 180, 1.0),
                             ("icon-512.png", 512, 1.0), ("icon-maskable-512.png", 512, 0.8)]:
        path = os.path.join(out, name)
        # The drawing depends only on this script: an icon newer than it is up to date.
        if os.path.exists(path) and os.path.getmtime(path) >= os.path.getmtime(__file__):
            continue
        write_png(path, draw(size, safe))
        shrink_png(path)


if __name__ == "__main__":
    main()
