#!/usr/bin/env python3
"""Synthesises the game's sounds into this folder as 16-bit mono WAV files.

Every clip is made here from sine waves, noise and envelopes, so the sounds are ours and
need no licence beyond the project's. Run it again after changing a recipe:

    python3 assets/sounds/make-sounds.py

MoveBox         a wooden crate scraping one cell over the floor
LevelCompleted  a bright rising fanfare
EnterLevel      a soft two-note chime as a board appears
LevelMusic      a calm eight-bar loop (it ends where it starts, so it loops without a click)
Click           a short tick for buttons
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
HERE = Path(__file__).resolve().parent


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak
    with wave.open(str(HERE / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def tone(freq, seconds, attack=0.005, decay=0.3, harmonics=(1.0, 0.35, 0.12)):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(v * envelope(t, attack, decay))
    return out


def mix(length, *parts):
    out = [0.0] * length
    for offset, samples, gain in parts:
        for i, s in enumerate(samples):
            if 0 <= offset + i < length:
                out[offset + i] += s * gain
    return out


def move_box():
    rng = random.Random(7)
    n = int(0.28 * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += (rng.uniform(-1, 1) - low) * 0.08  # brown-ish noise: the scrape
        thump = math.sin(2 * math.pi * (95 - 60 * t) * t) * math.exp(-t / 0.05)
        grain = 0.6 + 0.4 * math.sin(2 * math.pi * 38 * t)
        out.append(low * grain * envelope(t, 0.01, 0.12) * 2.5 + thump * 0.8)
    return out


def level_completed():
    notes = [523.25, 659.25, 783.99, 1046.5]
    length = int(1.6 * RATE)
    parts = [(int(i * 0.11 * RATE), tone(f, 1.0, decay=0.35), 0.8) for i, f in enumerate(notes)]
    parts.append((int(0.44 * RATE), tone(1318.5, 1.1, decay=0.5, harmonics=(1.0, 0.2)), 0.5))
    parts.append((int(0.44 * RATE), tone(783.99, 1.1, decay=0.5), 0.4))
    return mix(length, *parts)


def enter_level():
    length = int(0.7 * RATE)
    return mix(length, (0, tone(659.25, 0.6, attack=0.01, decay=0.25, harmonics=(1.0, 0.15)), 0.7),
               (int(0.09 * RATE), tone(987.77, 0.6, attack=0.01, decay=0.3, harmonics=(1.0, 0.15)), 0.6))


def level_music():
    bpm = 96
    beat = 60 / bpm
    bars = 8
    length = int(bars * 4 * beat * RATE)
    # A-minor-ish progression: Am F C G, twice; melody on the beats, bass on each bar.
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (130.81, 164.81, 196.0), (196.0, 246.94, 293.66)] * 2
    melody = [659.25, 523.25, 587.33, 523.25, 440.0, 523.25, 493.88, 392.0,
              523.25, 440.0, 392.0, 440.0, 493.88, 587.33, 523.25, 493.88] * 2
    parts = []
    for bar, chord in enumerate(chords):
        start = int(bar * 4 * beat * RATE)
        parts.append((start, tone(chord[0] / 2, 4 * beat, attack=0.02, decay=1.2, harmonics=(1.0, 0.3)), 0.5))
        for k, f in enumerate(chord):
            parts.append((start + int(k * 0.02 * RATE), tone(f, 4 * beat, attack=0.08, decay=1.6, harmonics=(1.0, 0.1)), 0.16))
    for i, f in enumerate(melody):
        parts.append((int(i * 2 * beat * RATE), tone(f, 1.8 * beat, attack=0.01, decay=0.35), 0.32))
    out = mix(length, *parts)
    # Fade the last and first few milliseconds so the loop joins without a click.
    fade = int(0.01 * RATE)
    for i in range(fade):
        out[i] *= i / fade
        out[-1 - i] *= i / fade
    return out


def click():
    n = int(0.05 * RATE)
    return [math.sin(2 * math.pi * 1800 * (i / RATE)) * math.exp(-(i / RATE) / 0.008) for i in range(n)]


if __name__ == "__main__":
    write("MoveBox", move_box())
    write("LevelCompleted", level_completed())
    write("EnterLevel", enter_level())
    write("LevelMusic", level_music())
    write("Click", click())
    for p in sorted(HERE.glob("*.wav")):
        print(f"{p.name}: {p.stat().st_size} bytes")
