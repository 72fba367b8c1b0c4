#!/usr/bin/env python3
"""Synthesizes the game's sounds into assets/sounds/ as 16-bit mono WAV files.

Every sound is made here from sine waves, a little seeded noise and envelopes, so the files
are the project's own and regenerate byte for byte: python3 scripts/make_sounds.py
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 44100
OUT = Path(__file__).resolve().parent.parent / "assets" / "sounds"


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buffer, sound, at_seconds=0.0, gain=1.0):
    start = int(at_seconds * RATE)
    if len(buffer) < start + len(sound):
        buffer.extend([0.0] * (start + len(sound) - len(buffer)))
    for i, v in enumerate(sound):
        buffer[start + i] += v * gain


def tone(freq, seconds, decay, partials=((1, 1.0),), attack=0.004, glide_to=None):
    """A struck tone: partials of `freq` under a fast attack and exponential decay (per second)."""
    n = int(seconds * RATE)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (t / seconds)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env)
    fade = min(n, int(0.005 * RATE))  # no click at the tail
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return out


def noise(seconds, decay, seed, smooth=0.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * math.exp(-decay * t))
    return out


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def write(name, samples, peak=0.8, rate=RATE):
    samples = normalise(samples, peak)
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def shot():
    # A soft "fwip": a breathy burst over a falling pitch.
    s = tone(520, 0.14, 22, ((1, 1.0), (2, 0.3)), attack=0.002, glide_to=180)
    mix_into(s, noise(0.09, 40, seed=1, smooth=0.6), gain=0.35)
    return s


def merge():
    # A bright pluck; the game raises its pitch with every merge of a chain.
    s = tone(note(3), 0.32, 11, ((1, 1.0), (2, 0.45), (3, 0.18), (4.2, 0.06)), attack=0.002)
    mix_into(s, tone(note(15), 0.08, 45, attack=0.001), gain=0.25)
    return s


def decline():
    # A dull bounce: a low thud and a smaller one after it.
    s = tone(150, 0.16, 24, ((1, 1.0), (1.5, 0.2)), attack=0.002, glide_to=80)
    mix_into(s, tone(120, 0.12, 30, attack=0.002, glide_to=70), at_seconds=0.11, gain=0.45)
    mix_into(s, noise(0.03, 90, seed=2, smooth=0.8), gain=0.3)
    return s


def miss():
    # A soft, airy puff: a shot that went by everything.
    s = noise(0.22, 14, seed=4, smooth=0.85)
    mix_into(s, tone(330, 0.18, 16, ((1, 1.0),), attack=0.01, glide_to=250), gain=0.25)
    return s


def target():
    # A rising three-note chime, like a bell, for the winning ball.
    bell = ((1, 1.0), (2.0, 0.35), (3.01, 0.12), (4.17, 0.08))
    s = silence(0.0)
    for k, semis in enumerate((15, 19, 22, 27)):  # C6 E6 G6 C7
        mix_into(s, tone(note(semis), 0.6, 6, bell, attack=0.002), at_seconds=0.07 * k, gain=0.9 - 0.1 * k)
    return s


def level_complete():
    # A short fanfare: three quick notes and a held major chord.
    brass = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.08))
    s = silence(0.0)
    for k, semis in enumerate((3, 7, 10)):  # C5 E5 G5
        mix_into(s, tone(note(semis), 0.16, 8, brass, attack=0.01), at_seconds=0.11 * k, gain=0.7)
    for semis in (3, 7, 10, 15):  # C major, C6 on top
        mix_into(s, tone(note(semis), 1.0, 2.6, brass, attack=0.02), at_seconds=0.34, gain=0.5)
    return s


def level_failed():
    # A gentle "aww": two soft notes stepping down, the second held a little.
    soft = ((1, 1.0), (2, 0.25), (3, 0.08))
    s = silence(0.0)
    mix_into(s, tone(note(-2), 0.28, 7, soft, attack=0.015), gain=0.8)
    mix_into(s, tone(note(-7), 0.7, 4, soft, attack=0.02, glide_to=note(-8)), at_seconds=0.22, gain=0.8)
    return s


def click():
    # A light tick for the buttons.
    s = tone(1800, 0.045, 90, ((1, 1.0), (2.7, 0.3)), attack=0.0008)
    mix_into(s, noise(0.012, 300, seed=3), gain=0.3)
    return s


MUSIC_RATE = 11025  # the loop is soft and low: a quarter of the rate keeps its file small


def music():
    """A calm loop of four bars (C, A minor, F, G): a mallet arpeggio over a round bass.

    Every note is mixed round the end of the buffer, so the last bar's tails ring on into the
    first and the loop has no seam."""
    beat = 0.4  # 150 beats a minute
    bar = 4 * beat
    n = int(4 * bar * MUSIC_RATE)
    out = [0.0] * n

    def ring(freq, at, seconds, decay, partials, gain):
        start = int(at * MUSIC_RATE)
        length = int(seconds * MUSIC_RATE)
        for i in range(length):
            t = i / MUSIC_RATE
            env = min(1.0, t / 0.01) * math.exp(-decay * t) * min(1.0, (length - i) / (0.02 * MUSIC_RATE))
            v = sum(amp * math.sin(2 * math.pi * freq * mult * t) for mult, amp in partials)
            out[(start + i) % n] += v * env * gain

    mallet = ((1, 1.0), (2, 0.25), (4, 0.06))
    bass = ((1, 1.0), (2, 0.3), (3, 0.1))
    # Each chord as semitones from A4: its bass note and the four notes of its arpeggio.
    chords = ((-21, (3, 7, 10, 15)), (-24, (0, 3, 7, 12)), (-28, (-4, 0, 3, 8)), (-26, (-2, 2, 5, 10)))
    for k, (root, arpeggio) in enumerate(chords):
        at = k * bar
        ring(note(root), at, bar, 1.6, bass, 0.55)
        ring(note(root), at + 2.5 * beat, beat * 1.5, 3.0, bass, 0.3)
        for step in range(8):  # eighth notes, up and back down
            semis = arpeggio[step if step < 4 else 7 - step]
            ring(note(semis), at + step * beat / 2, 0.9, 4.5, mallet, 0.32 if step % 2 == 0 else 0.22)
    return out


def star():
    # A sparkle for each star the level earned: a bell note with a glassy fifth over it; the game
    # plays each further star a step higher.
    bell = ((1, 1.0), (2.0, 0.3), (3.0, 0.15), (5.4, 0.05))
    s = tone(note(22), 0.4, 9, bell, attack=0.002)  # G6
    mix_into(s, tone(note(29), 0.25, 16, attack=0.001), at_seconds=0.02, gain=0.35)
    return s


if __name__ == "__main__":
    write("shot", shot(), 0.7)
    write("merge", merge(), 0.75)
    write("decline", decline(), 0.8)
    write("miss", miss(), 0.45)
    write("target", target(), 0.75)
    write("level_complete", level_complete(), 0.8)
    write("level_failed", level_failed(), 0.7)
    write("click", click(), 0.55)
    write("music", music(), 0.5, rate=MUSIC_RATE)
    write("star", star(), 0.7)
