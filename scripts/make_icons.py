#!/usr/bin/env python3
"""@file Draws the app icons of the browser build (web/icons/icon-192.png, icon-512.png): a crate on its target.

Pure Python (zlib only), so the icons can be drawn again anywhere: python3 scripts/make_icons.py
"""
import math
import os
import struct
import zlib

BACKGROUND = (27, 36, 48)
FLOOR = (44, 56, 72)
TARGET = (240, 180, 60)
WOOD = (176, 112, 58)
WOOD_DARK = (120, 72, 34)
WOOD_LIGHT = (214, 150, 84)


def colour_at(x, y):
    """The colour at (x, y) in a unit square, y down."""
    cx, cy = x - 0.5, y - 0.5
    # Floor tiles under everything, inside the maskable safe zone.
    colour = BACKGROUND
    if abs(cx) < 0.40 and abs(cy) < 0.40:
        tile = (int((x - 0.1) / 0.2) + int((y - 0.1) / 0.2)) % 2
        colour = FLOOR if tile else tuple(c + 6 for c in FLOOR)
    # The target ring peeking out around the crate.
    r = math.hypot(cx, cy)
    if 0.27 < r < 0.33:
        colour = TARGET
    # The crate: a square with a frame and a diagonal brace.
    half = 0.21
    if abs(cx) < half and abs(cy) < half:
        u, v = cx + half, cy + half  # 0 .. 2 * half
        frame = 0.055
        if u < frame or v < frame or u > 2 * half - frame or v > 2 * half - frame:
            colour = WOOD_LIGHT
        elif abs(u - v) < 0.04:
            colour = WOOD_LIGHT
        else:
            plank = int(v / (2 * half / 4)) % 2
            colour = WOOD if plank else tuple(int(c * 0.92) for c in WOOD)
        if abs(u - v) < 0.05 and not abs(u - v) < 0.04:
            colour = WOOD_DARK
    return colour


def render(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = samples * samples
            row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(out, "icon-%d.png" % size), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
