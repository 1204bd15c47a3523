#!/usr/bin/env python3
"""Synthesises the sounds and draws the pictures of the scene extras (firework, mixer, cube and
sliding-tile demos). Python's standard library only; run it from anywhere, it writes beside
itself. Everything here is made from scratch by this script (no samples, fonts or pictures are
read), so the files are ours to ship under the project's licence.

Sounds: 16-bit mono PCM WAV at 22050 Hz. Pictures: 8-bit RGB PNG, rows from the top.
The random generator is seeded, so a rerun writes the same bytes.
"""
import math
import os
import random
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
rng = random.Random(20251223)


# ---------------------------------------------------------------------------- sounds
def write_wav(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak  # normalise, leaving a little headroom
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(os.path.join(HERE, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def noise():
    return rng.uniform(-1.0, 1.0)


def lowpass(samples, amount):
    """One-pole low-pass; `amount` 0..1 is how much of the new sample passes each step."""
    out, y = [], 0.0
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


def launch():
    # A rocket leaving: band-limited hiss whose brightness and whistle rise, fading out.
    n = int(RATE * 0.9)
    out, y, phase = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        a = 0.05 + 0.5 * t  # the hiss gets brighter as it climbs
        y += a * (noise() - y)
        phase += 2 * math.pi * (900 + 1600 * t) / RATE
        env = min(1.0, i / (0.04 * RATE)) * (1 - t) ** 1.5
        out.append(env * (0.8 * y + 0.18 * math.sin(phase)))
    return out


def bang():
    # The burst: a low thump under a noise crack that decays over a second.
    n = int(RATE * 1.3)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += 0.25 * (noise() - lp)
        thump = math.sin(2 * math.pi * (70 - 30 * min(t, 0.5)) * t) * math.exp(-t * 6)
        crack = lp * math.exp(-t * 4.5)
        attack = min(1.0, i / (0.003 * RATE))
        out.append(attack * (0.9 * thump + 0.8 * crack))
    return out


def crackle(seed_offset):
    # Scattered sparks: short clicks of filtered noise at random moments.
    local = random.Random(777 + seed_offset)
    n = int(RATE * 0.7)
    out = [0.0] * n
    for _ in range(38):
        start = int(local.uniform(0, n - 600) * local.uniform(0.3, 1.0))
        length = local.randint(80, 420)
        amp = local.uniform(0.3, 1.0) * (1 - start / n)
        y = 0.0
        for k in range(length):
            y += 0.6 * (local.uniform(-1, 1) - y)
            out[start + k] += amp * y * math.exp(-k / (length / 4))
    return out


def tone(freqs, seconds, decay, partials=(1.0,), attack=0.005):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t * decay)
        s = 0.0
        for f in freqs:
            for k, p in enumerate(partials):
                s += p * math.sin(2 * math.pi * f * (k + 1) * t)
        out.append(env * s)
    return out


def drum():
    n = int(RATE * 0.45)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += 0.1 * (noise() - lp)
        out.append(math.sin(2 * math.pi * (55 + 90 * math.exp(-t * 30)) * t) * math.exp(-t * 9) + 0.3 * lp * math.exp(-t * 25))
    return out


def music(notes, bass, beat_seconds, partials):
    """A loop: one melody note and one bass note per beat; the last beat fades into the first."""
    n_beat = int(RATE * beat_seconds)
    total = n_beat * len(notes)
    out = [0.0] * total
    for b, (m, lo) in enumerate(zip(notes, bass)):
        for i in range(n_beat):
            t = i / RATE
            env = min(1.0, t / 0.01) * math.exp(-t * 2.2)
            s = 0.0
            if m:
                f = 440.0 * 2 ** ((m - 69) / 12)
                s += sum(p * math.sin(2 * math.pi * f * (k + 1) * t) for k, p in enumerate(partials))
            if lo:
                fb = 440.0 * 2 ** ((lo - 69) / 12)
                s += 0.6 * math.sin(2 * math.pi * fb * t) * math.exp(-t * 1.2)
            out[b * n_beat + i] += env * s
    # Let each beat's tail ring into the next, wrapping round so the loop has no seam.
    tail = [0.0] * total
    for i in range(total):
        tail[(i + n_beat) % total] += out[i] * 0.25
    return [a + b for a, b in zip(out, tail)]


# -------------------------------------------------------------------------- pictures
def write_png(name, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            r, g, b = pixel(x, y)
            raw += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


# Our own 5 x 7 digits, one string of five columns per row, top row first.
DIGITS = {
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
}


def on_digit(ch, u, v):
    """Is (u, v), both 0..1 over the digit's box with v downwards, on a stroke of `ch`?"""
    col, row = int(u * 5), int(v * 7)
    return 0 <= col < 5 and 0 <= row < 7 and DIGITS[ch][row][col] == "#"


def cube_cells(x, y):
    # 384 x 384: three bands of 128 rows. Texture v = 0 is the bottom row of the picture, so the
    # six cells the box reads (v 0 to 2/3) are the lower two bands; the top band is unused.
    size = 128
    band = y // size  # 0 top, 1 middle, 2 bottom
    col = x // size
    if band == 0:
        return (40, 40, 48) if (x // 16 + y // 16) % 2 else (52, 52, 60)
    cell = col + (3 if band == 1 else 0)  # bottom band: cells 1-3, middle band: 4-6
    colours = [(220, 70, 60), (240, 170, 40), (90, 180, 80), (60, 140, 220), (150, 90, 210), (230, 110, 170)]
    r, g, b = colours[cell]
    lx, ly = x % size, y % size
    if lx < 6 or ly < 6 or lx >= size - 6 or ly >= size - 6:
        return (250, 250, 250)
    if 34 <= lx < 94 and 22 <= ly < 106 and on_digit(str(cell + 1), (lx - 34) / 60, (ly - 22) / 84):
        return (255, 255, 255)
    shade = 0.85 + 0.15 * (1 - ly / size)
    return (r * shade, g * shade, b * shade)


def puzzle_picture(x, y):
    # 480 x 480: a landscape at dusk, with enough shapes in every ninth to tell the tiles apart.
    w = h = 480.0
    u, v = x / w, y / h
    sky = (40 + 150 * v, 60 + 90 * v, 140 - 40 * v)
    sun_d = math.hypot(u - 0.68, v - 0.3)
    if sun_d < 0.09:
        return (255, 220 - 200 * sun_d, 120)
    glow = max(0.0, 0.25 - sun_d) * 3
    r, g, b = sky[0] + 180 * glow, sky[1] + 120 * glow, sky[2] + 30 * glow
    ridge_far = 0.52 + 0.06 * math.sin(u * 9.0 + 1.0) + 0.03 * math.sin(u * 23.0)
    ridge_near = 0.64 + 0.08 * math.sin(u * 5.0 + 2.5) + 0.02 * math.sin(u * 31.0)
    if v > ridge_far:
        r, g, b = 70, 60, 110
    if v > ridge_near:
        r, g, b = 40 + 30 * u, 80 + 40 * (1 - u), 60
    if v > 0.82:  # the lake, with the sun's path on it
        ripple = 0.5 + 0.5 * math.sin(v * 160 + math.sin(u * 40) * 2)
        path = max(0.0, 1 - abs(u - 0.68) * 9) * ripple
        r, g, b = 30 + 200 * path, 70 + 150 * path, 120 + 60 * path
    # Stars in the upper sky.
    if v < 0.35 and ((x * 73856093) ^ (y * 19349663)) % 997 == 0:
        return (255, 255, 230)
    # A tree on the left: its crown in front of its trunk.
    if math.hypot(u - 0.13, v - 0.52) < 0.07:
        return (30, 90 + 40 * math.sin(x * 0.5), 40)
    if 0.12 < u < 0.14 and 0.55 < v < 0.82:
        return (50, 35, 25)
    return (r, g, b)


def main():
    write_wav("FireworkLaunch", launch())
    write_wav("FireworkBang", bang())
    write_wav("FireworkCrackle1", crackle(1))
    write_wav("FireworkCrackle2", crackle(2))
    write_wav("MixerBlip", tone([880.0], 0.25, 14, (1.0, 0.3)))
    write_wav("MixerChime", tone([659.25, 987.77], 1.2, 3, (1.0, 0.5, 0.25, 0.12)))
    write_wav("MixerDrum", drum())
    # Two loops of 16 beats for the cross-fade: a bright one in C major, a calm one in A minor.
    write_wav("MixerMusicA", music([72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 79, 76, 74, 71],
                                   [48, 0, 0, 0, 53, 0, 0, 0, 48, 0, 0, 0, 43, 0, 0, 0], 0.25, (1.0, 0.4, 0.15)))
    write_wav("MixerMusicB", music([69, 0, 72, 0, 76, 0, 74, 72, 71, 0, 67, 0, 69, 0, 0, 0],
                                   [45, 0, 0, 0, 41, 0, 0, 0, 43, 0, 0, 0, 45, 0, 0, 0], 0.3, (1.0, 0.2)))
    write_png("CubeCells", 384, 384, cube_cells)
    write_png("PuzzlePicture", 480, 480, puzzle_picture)


if __name__ == "__main__":
    main()
