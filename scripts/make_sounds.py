#!/usr/bin/env python3
"""Makes the game's sound clips: every clip under data/assets described only in JSON
({"kind": "AudioClip", "length": ..., "frequency": ..., "channels": ...}) gets a short synthesized
sound that fits its name and folder (footsteps, clicks, whooshes, machine loops, critters, a soft
murmur for narration), written as a 16-bit .wav beside it with the same sample frames, rate and
channels, and the JSON it replaces is removed (the asset loader prefers .json, so both must never
exist). The headless game reads only the WAVE header, so its clocks and logs stay the same.

Clips longer than --max-seconds (the music and ambiance, a minute and more in stereo) would weigh
hundreds of megabytes as samples, so they stay JSON and name a short loop instead ("samples":
"Loops/Music/Meadows/Action"): one per layer of every music region (the region picks the key and
mode, the layer its figure, so a switch of layers is heard) and one per region's ambiance, each a
few seconds of 8-bit mono at 22 kHz; the window plays it over and over through the clip's length.
Other long clips are left as they are.

The output depends only on each clip's path and format, so a run makes the same bytes every time.

    python3 scripts/make_sounds.py                 # convert the JSON clips that are left
    python3 scripts/make_sounds.py --regenerate    # also remake the .wav files from their headers
    python3 scripts/make_sounds.py --dry-run       # list what would be made
"""

import argparse
import array
import json
import math
import os
import random
import re
import sys
import wave
import zlib

TAU = 2.0 * math.pi


class Clip:
    """What a recipe draws on: the clip's frame count, rate and a random source seeded by its path."""

    def __init__(self, path, frames, rate):
        self.path = path
        self.name = path.rsplit("/", 1)[-1]
        self.frames = frames
        self.rate = rate
        self.seconds = frames / rate
        self.rng = random.Random(zlib.crc32(path.encode("utf-8")))
        digits = re.findall(r"\d+", self.name)
        self.index = int(digits[-1]) if digits else 0

    def silence(self):
        return [0.0] * self.frames

    def at(self, seconds):
        return max(0, min(self.frames, int(seconds * self.rate)))


# --- building blocks -------------------------------------------------------------------------


def add_tone(out, clip, start, length, f0, f1=None, amp=0.5, attack=0.005, decay=None,
             harmonics=(1.0,), vibrato=0.0, vibrato_rate=6.0):
    """Adds a tone gliding from f0 to f1 (exponentially) with an attack and an exponential decay
    (decay=None: a sustained tone that eases out at its end)."""
    f1 = f0 if f1 is None else f1
    i0, i1 = clip.at(start), clip.at(start + length)
    n = i1 - i0
    if n <= 0:
        return
    rate = clip.rate
    phase = 0.0
    ratio = f1 / f0
    norm = 1.0 / sum(abs(h) for h in harmonics)
    for k in range(n):
        x = k / n
        t = k / rate
        f = f0 * ratio ** x
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vibrato_rate * t)
        phase += TAU * f / rate
        v = 0.0
        for h, w in enumerate(harmonics, 1):
            if w:
                v += w * math.sin(h * phase)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        else:
            env *= min(1.0, (n - k) / (0.02 * rate))
        out[i0 + k] += amp * norm * v * env


def add_noise(out, clip, start, length, low=200.0, high=4000.0, amp=0.5, attack=0.005, decay=None,
              swell=False):
    """Adds band-limited noise (the difference of two one-pole low-passes); with swell the
    amplitude rises and falls like a gust."""
    i0, i1 = clip.at(start), clip.at(start + length)
    n = i1 - i0
    if n <= 0:
        return
    rate = clip.rate
    a_hi = 1.0 - math.exp(-TAU * high / rate)
    a_lo = 1.0 - math.exp(-TAU * low / rate)
    y_hi = y_lo = 0.0
    rnd = clip.rng.random
    gain = 1.5 * math.sqrt(rate / (2.0 * high))  # keeps narrow bands about as loud as wide ones
    for k in range(n):
        x = rnd() * 2.0 - 1.0
        y_hi += a_hi * (x - y_hi)
        y_lo += a_lo * (x - y_lo)
        t = k / rate
        if swell:
            env = math.sin(math.pi * k / n) ** 2
        else:
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if decay:
                env *= math.exp(-t / decay)
            else:
                env *= min(1.0, (n - k) / (0.02 * rate))
        out[i0 + k] += amp * gain * (y_hi - y_lo) * env


def finish(out, clip, peak=0.6, fade=0.004):
    """Scales to `peak` and fades the ends a few milliseconds so no clip starts or stops on a click."""
    top = max((abs(v) for v in out), default=0.0)
    scale = peak / top if top > 1e-9 else 0.0
    f = max(1, int(fade * clip.rate))
    n = len(out)
    for k in range(n):
        e = 1.0
        if k < f:
            e = k / f
        if n - 1 - k < f:
            e = min(e, (n - 1 - k) / f)
        out[k] *= scale * e
    return out


def loop_finish(out, clip, peak=0.5):
    """Scales a loop without fading its ends: recipes for loops make the ends meet."""
    top = max((abs(v) for v in out), default=0.0)
    scale = peak / top if top > 1e-9 else 0.0
    for k in range(len(out)):
        out[k] *= scale
    return out


def whole_cycles(f, seconds):
    """The frequency nearest to f that fits a whole number of cycles in `seconds` (for loops)."""
    return max(1, round(f * seconds)) / seconds


# --- recipes ---------------------------------------------------------------------------------


def footstep(clip, run=False):
    out = clip.silence()
    r = clip.rng
    body = 140.0 + 25.0 * clip.index + r.uniform(-10, 10)
    add_tone(out, clip, 0.0, 0.12, body, body * 0.6, amp=0.5, attack=0.002, decay=0.03)
    add_noise(out, clip, 0.0, 0.18 if run else 0.22, 150, 1800 if run else 1200, amp=0.6,
              attack=0.003, decay=0.035 if run else 0.05)
    return finish(out, clip, peak=0.45)


def wings(clip):
    out = clip.silence()
    beats = 3
    for b in range(beats):
        add_noise(out, clip, b * clip.seconds / beats, clip.seconds / beats, 300, 2500, amp=0.6,
                  swell=True)
    return finish(out, clip, peak=0.4)


def click(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, 0.06, 2200, 1800, amp=0.6, attack=0.001, decay=0.012,
             harmonics=(1.0, 0.3))
    add_tone(out, clip, 0.03, 0.08, 1400, 1300, amp=0.3, attack=0.001, decay=0.02)
    return finish(out, clip, peak=0.35)


def tick(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, 0.06, 3000, 3200, amp=0.5, attack=0.001, decay=0.008)
    return finish(out, clip, peak=0.2)


def sweep(f0, f1, noise=False, harmonics=(1.0, 0.4, 0.2)):
    def recipe(clip):
        out = clip.silence()
        add_tone(out, clip, 0.0, clip.seconds, f0, f1, amp=0.5, attack=0.01,
                 decay=clip.seconds * 0.45, harmonics=harmonics)
        if noise:
            add_noise(out, clip, 0.0, clip.seconds, 400, 5000, amp=0.35, swell=True)
        return finish(out, clip, peak=0.4)
    return recipe


def whoosh(up):
    def recipe(clip):
        out = clip.silence()
        add_noise(out, clip, 0.0, clip.seconds, 300 if up else 1200, 6000 if up else 2500, amp=0.6,
                  swell=True)
        add_tone(out, clip, 0.0, clip.seconds, 300 if up else 900, 900 if up else 300, amp=0.2,
                 attack=0.05, harmonics=(1.0, 0.5))
        return finish(out, clip, peak=0.4)
    return recipe


def notes(freqs, step, length=0.5, harmonics=(1.0, 0.0, 0.25, 0.0, 0.1), peak=0.4):
    """Bell-like notes, one every `step` seconds."""
    def recipe(clip):
        out = clip.silence()
        for i, f in enumerate(freqs):
            add_tone(out, clip, i * step, length, f, amp=0.5, attack=0.003, decay=length * 0.35,
                     harmonics=harmonics)
        return finish(out, clip, peak=peak)
    return recipe


def note(clip):
    # Note1..3: one bell each, rising by a third.
    f = [523.25, 659.25, 783.99][(clip.index - 1) % 3]
    out = clip.silence()
    add_tone(out, clip, 0.0, clip.seconds, f, amp=0.5, attack=0.003, decay=0.35,
             harmonics=(1.0, 0.0, 0.3, 0.0, 0.12))
    return finish(out, clip, peak=0.4)


def thud(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, min(clip.seconds, 0.5), 90, 45, amp=0.7, attack=0.002, decay=0.1)
    add_noise(out, clip, 0.0, min(clip.seconds, 0.6), 60, 900, amp=0.6, attack=0.002, decay=0.12)
    return finish(out, clip, peak=0.55)


def heavy_landing(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, 1.0, 60, 35, amp=0.8, attack=0.003, decay=0.25)
    add_noise(out, clip, 0.0, clip.seconds, 40, 700, amp=0.7, attack=0.003, decay=0.3)
    for i in range(4):  # twigs and leaves settling
        add_noise(out, clip, 0.25 + 0.17 * i, 0.1, 1500, 6000, amp=0.15, attack=0.002, decay=0.02)
    return finish(out, clip, peak=0.6)


def lever(clip):
    out = clip.silence()
    add_noise(out, clip, 0.0, 0.25, 200, 1500, amp=0.3, swell=True)
    add_tone(out, clip, 0.28, 0.2, 420, 380, amp=0.5, attack=0.001, decay=0.03, harmonics=(1.0, 0.5, 0.3))
    add_noise(out, clip, 0.28, 0.2, 800, 5000, amp=0.4, attack=0.001, decay=0.015)
    return finish(out, clip, peak=0.45)


def ratchet(clip):
    out = clip.silence()
    clicks = int(clip.seconds / 0.09)
    for i in range(clicks):
        t = i * 0.09
        add_noise(out, clip, t, 0.05, 1500, 7000, amp=0.4, attack=0.0005, decay=0.008)
        add_tone(out, clip, t, 0.04, 1900 + 40 * (i % 3), amp=0.2, attack=0.0005, decay=0.006)
    return finish(out, clip, peak=0.4)


def noise_burst(clip):
    out = clip.silence()
    low = 300 + 200 * clip.index
    add_noise(out, clip, 0.0, clip.seconds, low, low * 8, amp=0.6, attack=0.01, decay=clip.seconds * 0.3)
    return finish(out, clip, peak=0.35)


def buzz_no(clip):
    out = clip.silence()
    for i in range(2):
        add_tone(out, clip, i * 0.17, 0.15, 180, amp=0.5, attack=0.004, harmonics=(1.0, 0.6, 0.4, 0.3))
    return finish(out, clip, peak=0.35)


def scan(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, clip.seconds, 600, 1800, amp=0.4, attack=0.02, vibrato=0.03,
             vibrato_rate=14.0, harmonics=(1.0, 0.3))
    add_noise(out, clip, 0.0, clip.seconds, 3000, 9000, amp=0.15, swell=True)
    return finish(out, clip, peak=0.35)


def machine_loop(clip):
    """A humming, ticking machine whose end meets its start."""
    out = clip.silence()
    s = clip.seconds
    r = clip.rng
    base = whole_cycles(r.uniform(55, 75), s)
    rate = clip.rate
    wobble = whole_cycles(2.0, s)
    for k in range(clip.frames):
        t = k / rate
        hum = (math.sin(TAU * base * t) + 0.5 * math.sin(TAU * 2 * base * t) +
               0.25 * math.sin(TAU * 3 * base * t))
        out[k] = 0.3 * hum * (0.8 + 0.2 * math.sin(TAU * wobble * t))
    # Ticks at a steady beat that divides the loop; each dies away well before the next.
    beats = max(1, round(s / 0.25))
    for b in range(beats):
        add_noise(out, clip, b * s / beats, 0.08, 1200, 6000, amp=0.3 if b % 2 else 0.45,
                  attack=0.0005, decay=0.01)
    return loop_finish(out, clip, peak=0.35)


def murmur(clip):
    """A soft voice-like murmur: syllables of a gliding, vowel-coloured tone, grouped into words
    and phrases with pauses, quiet under the subtitles."""
    out = clip.silence()
    r = clip.rng
    rate = clip.rate
    pitch = r.uniform(150, 210)
    vowels = (350.0, 500.0, 650.0, 800.0, 450.0)
    t = 0.25
    end = clip.seconds - 0.3
    while t < end:
        words = r.randint(3, 7)
        for _ in range(words):
            for _ in range(r.randint(1, 3)):
                length = r.uniform(0.1, 0.22)
                if t + length > end:
                    break
                f0 = pitch * r.uniform(0.92, 1.12)
                formant = r.choice(vowels)
                harmonics = tuple(math.exp(-((h * f0 - formant) / 260.0) ** 2) + 0.25 / h
                                  for h in range(1, 9))
                i0, i1 = clip.at(t), clip.at(t + length)
                n = i1 - i0
                phase = 0.0
                for k in range(n):
                    x = k / n
                    f = f0 * (1.0 - 0.08 * x)
                    phase += TAU * f / rate
                    v = 0.0
                    for h, w in enumerate(harmonics, 1):
                        v += w * math.sin(h * phase)
                    out[i0 + k] += 0.2 * v * math.sin(math.pi * x) ** 1.5
                t += length + r.uniform(0.01, 0.04)
            t += r.uniform(0.08, 0.16)
        t += r.uniform(0.3, 0.6)
    # One pole low-pass: a murmur, not a buzz.
    a = 1.0 - math.exp(-TAU * 1800.0 / rate)
    y = 0.0
    for k in range(clip.frames):
        y += a * (out[k] - y)
        out[k] = y
    return finish(out, clip, peak=0.3)


def bird_call(clip):
    out = clip.silence()
    r = clip.rng
    t = 0.02
    while t < clip.seconds - 0.15:
        f = r.uniform(2500, 4200)
        length = r.uniform(0.06, 0.14)
        add_tone(out, clip, t, length, f, f * r.uniform(0.7, 1.4), amp=0.5, attack=0.004,
                 decay=length * 0.6, harmonics=(1.0, 0.15))
        t += length + r.uniform(0.02, 0.12)
    return finish(out, clip, peak=0.35)


def chirp(clip):
    out = clip.silence()
    for i in range(3):
        add_tone(out, clip, i * 0.09, 0.07, 3800, 5200, amp=0.5, attack=0.002, decay=0.03)
    return finish(out, clip, peak=0.3)


def quack(clip):
    out = clip.silence()
    for i in range(2):
        add_tone(out, clip, i * 0.22, 0.2, 420, 330, amp=0.5, attack=0.005, decay=0.09,
                 harmonics=(0.6, 1.0, 0.8, 0.7, 0.5, 0.4, 0.3))
    return finish(out, clip, peak=0.4)


def croak(clip):
    out = clip.silence()
    for i in range(3):
        add_tone(out, clip, i * 0.2, 0.16, 110, 95, amp=0.5, attack=0.01, decay=0.08,
                 harmonics=(1.0, 0.8, 0.6, 0.5, 0.4), vibrato=0.1, vibrato_rate=30.0)
    return finish(out, clip, peak=0.4)


def drum(clip):
    """A woodpecker's roll: quick knocks slowing down."""
    out = clip.silence()
    t, gap = 0.0, 0.045
    while t < clip.seconds - 0.1:
        add_tone(out, clip, t, 0.04, 900, 700, amp=0.5, attack=0.0005, decay=0.008)
        add_noise(out, clip, t, 0.03, 800, 4000, amp=0.3, attack=0.0005, decay=0.006)
        t += gap
        gap *= 1.04
    return finish(out, clip, peak=0.4)


def squeak(f0, f1, count=1):
    def recipe(clip):
        out = clip.silence()
        step = clip.seconds / (count + 1)
        for i in range(count):
            add_tone(out, clip, 0.02 + i * step, step * 0.8, f0, f1, amp=0.5, attack=0.005,
                     decay=step * 0.4, harmonics=(1.0, 0.3))
        return finish(out, clip, peak=0.3)
    return recipe


def baa(clip):
    out = clip.silence()
    add_tone(out, clip, 0.02, clip.seconds - 0.1, 320, 290, amp=0.5, attack=0.04, vibrato=0.04,
             vibrato_rate=7.0, harmonics=(0.6, 1.0, 0.7, 0.5, 0.3, 0.2))
    return finish(out, clip, peak=0.4)


def moo(clip):
    out = clip.silence()
    add_tone(out, clip, 0.02, clip.seconds - 0.1, 115, 95, amp=0.5, attack=0.12, vibrato=0.015,
             vibrato_rate=4.0, harmonics=(1.0, 0.8, 0.5, 0.35, 0.2))
    return finish(out, clip, peak=0.45)


def shout(clip):
    out = clip.silence()
    add_tone(out, clip, 0.02, clip.seconds * 0.5, 600, 900, amp=0.5, attack=0.01, decay=0.2,
             harmonics=(1.0, 0.6, 0.4, 0.2))
    add_tone(out, clip, clip.seconds * 0.45, clip.seconds * 0.5, 800, 500, amp=0.5, attack=0.01,
             decay=0.2, harmonics=(1.0, 0.6, 0.4, 0.2))
    return finish(out, clip, peak=0.4)


def roar(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, clip.seconds, 70, 50, amp=0.5, attack=0.3, vibrato=0.08,
             vibrato_rate=11.0, harmonics=(1.0, 0.9, 0.7, 0.6, 0.5, 0.4))
    add_noise(out, clip, 0.0, clip.seconds, 50, 900, amp=0.6, swell=True)
    return finish(out, clip, peak=0.55)


def wind_whistle(clip):
    out = clip.silence()
    add_tone(out, clip, 0.0, clip.seconds, 900, 1300, amp=0.3, attack=0.3, vibrato=0.02,
             vibrato_rate=3.0)
    add_noise(out, clip, 0.0, clip.seconds, 400, 2500, amp=0.5, swell=True)
    return finish(out, clip, peak=0.3)


def wind_gust(clip):
    out = clip.silence()
    add_noise(out, clip, 0.0, clip.seconds, 120, 1500, amp=0.7, swell=True)
    return finish(out, clip, peak=0.35)


def chord_loop(clip):
    """Music for --max-seconds runs that take in the long loops: a slow arpeggio over four chords
    whose notes each die away before the loop ends."""
    out = clip.silence()
    root = 220.0 * 2 ** (clip.rng.randint(-3, 3) / 12)
    chords = ((0, 4, 7), (9, 12, 16), (5, 9, 12), (7, 11, 14))
    step = 0.5
    steps = int(clip.seconds / step)
    for i in range(steps - 2):
        chord = chords[(i // 8) % 4]
        f = root * 2 ** (chord[i % 3] / 12)
        add_tone(out, clip, i * step, 1.0, f, amp=0.4, attack=0.01, decay=0.3,
                 harmonics=(1.0, 0.3, 0.1))
    return finish(out, clip, peak=0.35)


def ambiance(clip):
    out = clip.silence()
    add_noise(out, clip, 0.0, clip.seconds, 100, 1200, amp=0.4, swell=True)
    return finish(out, clip, peak=0.2)


def wrap_tail(out, tail, clip):
    """Folds what rings on past the loop's end back onto its start, so the loop has no seam."""
    for k, v in enumerate(tail):
        out[k % clip.frames] += v
    return out


# Each region's music: its key, its mode and its pace, drawn from the region's name alone, so its
# six layers share them and cross-fade in tune.
REGION_STYLE = {
    # region: (root in Hz, minor, quick: a light tick on every half chord)
    "MainMenu": (220.00, False, False),
    "Introduction": (174.61, True, False),
    "Meadows": (261.63, False, False),
    "PinkHills": (233.08, False, True),
    "Beach": (196.00, False, False),
    "Jungle": (207.65, True, True),
    "Desert": (185.00, True, False),
    "MachineWorld": (164.81, True, True),
}


def region_chords(minor):
    """i - VI - iv - v in minor, I - vi - IV - V in major (semitones above the root)."""
    third = 3 if minor else 4
    return ((0, third, 7), (8 if minor else 9, 12, 15 if minor else 16), (5, 8 if minor else 9, 12),
            (7, 10 if minor else 11, 14))


def semis(root, tone):
    return root * 2 ** (tone / 12)


def layer_base(buf, clip, root, chords, per_chord, alternative):
    """The base pair: a soft pad under an arpeggio; the alternative plays it an octave lower,
    falling instead of rising, on a rounder tone."""
    for c, chord in enumerate(chords):
        t0 = c * per_chord
        for tone in chord:
            add_tone(buf, clip, t0, per_chord + 0.3, semis(root / 2, tone), amp=0.12, attack=0.25,
                     harmonics=(1.0, 0.2))
        steps = 4 if alternative else 3
        step = per_chord / steps
        for i in range(steps):
            tone = chord[(steps - 1 - i) % 3] if alternative else chord[i % 3]
            f = semis(root / 2 if alternative else root, tone)
            add_tone(buf, clip, t0 + i * step, step + 0.6, f, amp=0.3, attack=0.005 if not alternative else 0.03,
                     decay=0.35, harmonics=(1.0, 0.5, 0.1) if alternative else (1.0, 0.0, 0.25, 0.0, 0.1))


def layer_action(buf, clip, root, chords, per_chord):
    """Action: a driving bass on every eighth and a drum on the beat."""
    for c, chord in enumerate(chords):
        t0 = c * per_chord
        eighth = per_chord / 4
        for i in range(4):
            add_tone(buf, clip, t0 + i * eighth, eighth, semis(root / 4, chord[0]), amp=0.45, attack=0.003,
                     decay=0.12, harmonics=(1.0, 0.6, 0.4, 0.2))
            add_noise(buf, clip, t0 + i * eighth, 0.1, 60 if i % 2 == 0 else 1500, 300 if i % 2 == 0 else 7000,
                      amp=0.6 if i % 2 == 0 else 0.25, attack=0.001, decay=0.04)


def layer_awesome(buf, clip, root, chords, per_chord):
    """Awesome: bright full chords struck twice an octave up, with a shimmer above."""
    for c, chord in enumerate(chords):
        t0 = c * per_chord
        for hit in range(2):
            for tone in chord + (chord[0] + 12,):
                add_tone(buf, clip, t0 + hit * per_chord / 2, per_chord / 2 + 0.5, semis(root * 2, tone),
                         amp=0.18, attack=0.01, decay=0.4, harmonics=(1.0, 0.5, 0.33, 0.25))
        add_tone(buf, clip, t0, per_chord, semis(root * 4, chord[2]), amp=0.06, attack=0.1,
                 vibrato=0.01, vibrato_rate=7.0)


def layer_interaction(buf, clip, root, chords, per_chord, rng):
    """Interaction: a plucked melody picked from each chord, short and dry."""
    for c, chord in enumerate(chords):
        t0 = c * per_chord
        steps = 6
        step = per_chord / steps
        for i in range(steps):
            if rng.random() < 0.25:
                continue  # a rest keeps the tune from ticking like a clock
            tone = chord[rng.randrange(3)] + 12 * rng.randrange(2)
            add_tone(buf, clip, t0 + i * step, step + 0.2, semis(root, tone), amp=0.35, attack=0.002,
                     decay=0.08, harmonics=(1.0, 0.8, 0.6, 0.4, 0.2))


def layer_mystic(buf, clip, root, chords, per_chord):
    """Mystic: slow wavering fifths over a drone, each note echoed twice."""
    add_tone(buf, clip, 0.0, clip.seconds, root / 4, amp=0.2, attack=0.5, harmonics=(1.0, 0.0, 0.3))
    for c, chord in enumerate(chords):
        t0 = c * per_chord
        for tone in (chord[0] + 6, chord[0] + 13):  # tritone and minor ninth: unsettled
            for echo in range(3):
                add_tone(buf, clip, t0 + echo * per_chord / 3, per_chord, semis(root, tone),
                         amp=0.22 * 0.5 ** echo, attack=0.2, decay=0.5, vibrato=0.015, vibrato_rate=4.5)


def music_loop(clip):
    """One layer of a region's music ("Loops/Music/<region>/<layer>"): the region picks the key,
    the mode and the pace (all six of its layers share them), the layer its figure: the base
    pair's arpeggios, action's bass and drum, awesome's bright chords, interaction's plucked tune,
    mystic's wavering drone. What rings on past the end is folded into the start, so it loops."""
    parts = clip.path.split("/")
    region, layer = parts[-2], parts[-1]
    root, minor, quick = REGION_STYLE.get(region, (220.0, False, False))
    chords = region_chords(minor)
    ring = 1.0
    long = Clip(clip.path, clip.frames + int(ring * clip.rate), clip.rate)
    long.rng = clip.rng
    buf = long.silence()
    per_chord = clip.seconds / 4  # four chords fill the loop
    if layer in ("Base", "BaseAlternative"):
        layer_base(buf, long, root, chords, per_chord, layer == "BaseAlternative")
    elif layer == "Action":
        layer_action(buf, long, root, chords, per_chord)
    elif layer == "Awesome":
        layer_awesome(buf, long, root, chords, per_chord)
    elif layer == "Interaction":
        layer_interaction(buf, long, root, chords, per_chord, clip.rng)
    else:
        layer_mystic(buf, long, root, chords, per_chord)
    if quick:
        for c in range(8):
            add_noise(buf, long, c * per_chord / 2, 0.05, 3000, 8000, amp=0.12, attack=0.001, decay=0.01)
    out = wrap_tail(buf[:clip.frames], buf[clip.frames:], clip)
    return loop_finish(out, clip, peak=0.3)


def ambiance_loop(clip):
    """A region's air ("Loops/Ambiance/<region>"): a bed of wind, then what lives there: the
    beach's slow waves, the desert's hiss and gusts, the jungle's insects, the meadows' birds, the
    hills' chimes, the machine world's hum and clanks, the introduction's low drone. Made half a
    second longer, and that half faded into the start, so the end runs on into the beginning."""
    region = clip.name
    fade = int(0.5 * clip.rate)
    n = clip.frames
    long = Clip(clip.path, n + fade, clip.rate)
    long.rng = clip.rng
    r = clip.rng
    s = clip.seconds
    buf = long.silence()
    add_noise(buf, long, 0.0, long.seconds, 80, 900, amp=0.3, attack=0.0)
    if region == "Beach":
        for w in range(2):
            add_noise(buf, long, w * s / 2, s / 2, 150, 3000, amp=0.8, swell=True)
    elif region == "Desert":
        add_noise(buf, long, 0.0, long.seconds, 2000, 7000, amp=0.25, attack=0.0)
        add_noise(buf, long, s * 0.2, s * 0.5, 300, 1800, amp=0.6, swell=True)
    elif region == "Jungle":
        for i in range(int(s * 6)):
            add_tone(buf, long, i / 6 + r.uniform(0, 0.05), 0.08, r.uniform(4000, 5200), amp=0.2,
                     attack=0.005, decay=0.02)
        add_tone(buf, long, 0.0, long.seconds, 2600, amp=0.05, attack=0.2, vibrato=0.3, vibrato_rate=30.0)
    elif region == "Meadows":
        add_noise(buf, long, 0.0, s, 200, 1500, amp=0.3, swell=True)
        for i in range(3):
            t0 = r.uniform(0, s - 0.6)
            f = r.uniform(2200, 3200)
            for k in range(2):
                add_tone(buf, long, t0 + k * 0.12, 0.1, f, f * 1.3, amp=0.25, attack=0.005, decay=0.04)
    elif region == "PinkHills":
        add_noise(buf, long, 0.0, s, 500, 3000, amp=0.25, swell=True)
        for i in range(4):
            add_tone(buf, long, i * s / 4 + r.uniform(0, 0.2), 1.5, r.choice((1046.5, 1174.7, 1568.0, 1760.0)),
                     amp=0.15, attack=0.002, decay=0.5, harmonics=(1.0, 0.0, 0.4))
    elif region == "MachineWorld":
        base = whole_cycles(50.0, s)
        add_tone(buf, long, 0.0, long.seconds, base, amp=0.4, attack=0.0, harmonics=(1.0, 0.6, 0.3, 0.2))
        for i in range(4):
            add_noise(buf, long, i * s / 4 + 0.3, 0.15, 800, 5000, amp=0.5, attack=0.001, decay=0.03)
    else:  # the Introduction, and any region new to this table
        add_tone(buf, long, 0.0, long.seconds, whole_cycles(55.0, s), amp=0.3, attack=0.0,
                 harmonics=(1.0, 0.0, 0.5), vibrato=0.01, vibrato_rate=0.5)
        add_noise(buf, long, 0.0, s, 100, 600, amp=0.4, swell=True)
    out = buf[:n]
    for k in range(fade):
        w = k / fade
        out[k] = buf[k] * w + buf[n + k] * (1.0 - w)
    return loop_finish(out, clip, peak=0.15)


# Where the long clips find their loop, and its shape: (rate, seconds).
LOOP_RATE = 22050
LOOPS = [
    (r"^Music/([^/]+)/([^/]+)$", "Loops/Music/{0}/{1}", 4.0),
    (r"^Ambiance/([^/]+)$", "Loops/Ambiance/{0}", 4.0),
]


def loop_for(path):
    for pattern, target, seconds in LOOPS:
        m = re.search(pattern, path)
        if m:
            return target.format(*m.groups()), seconds
    return None, None


# The first pattern that matches the clip's path (under data/assets, without extension) picks
# its recipe; the order puts particular names before their folders.
RECIPES = [
    (r"_Voice$", murmur),
    (r"^Footsteps/Wings", wings),
    (r"^Footsteps/Run", lambda c: footstep(c, run=True)),
    (r"^Footsteps/", footstep),
    (r"^UI/MouseClick$", click),
    (r"^UI/", tick),
    (r"/JumpUp$", sweep(250, 700)),
    (r"/JumpDown$", thud),
    (r"/Pickup$", notes([587.33, 880.0], 0.12, 0.35)),
    (r"/PickupDrop$", notes([880.0, 587.33], 0.12, 0.35)),
    (r"/PickupNoPickup$", buzz_no),
    (r"/PositiveMovement$", notes([783.99, 1046.5], 0.06, 0.2)),
    (r"/NegativeMovement$", notes([392.0, 293.66], 0.1, 0.25, harmonics=(1.0, 0.5, 0.3))),
    (r"/Push$", whoosh(up=False)),
    (r"/Use$", notes([660.0, 990.0], 0.08, 0.3)),
    (r"/Lever$", lever),
    (r"/Stamp$", thud),
    (r"/Camouflaged$", whoosh(up=False)),
    (r"/UnCamouflaged$", whoosh(up=True)),
    (r"/Noise\d*$", noise_burst),
    (r"/PanelActivate$", notes([392.0, 523.25, 659.25, 783.99], 0.1, 0.4)),
    (r"/RovuzaScanStart$", scan),
    (r"/RovuzaScanNegative$", notes([660.0, 440.0], 0.2, 0.35, harmonics=(1.0, 0.5, 0.3))),
    (r"/Note\d*$", note),
    (r"^Collectables/Found$", notes([523.25, 659.25, 783.99, 1046.5], 0.1, 0.6)),
    (r"^Collectables/Completed$", notes([523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0], 0.12, 1.0)),
    (r"^Machines/.*Loop$", machine_loop),
    (r"/Critters/Baa$", baa),
    (r"/Critters/Moo$", moo),
    (r"/Critters/", shout),
    (r"/MeerkatAppear$", squeak(1200, 1800)),
    (r"/MeerkatHide$", squeak(1800, 1100)),
    (r"/MeerkatDisturbed$", squeak(1500, 2100, count=3)),
    (r"/Chirp$", chirp),
    (r"/Quack$", quack),
    (r"/Croak$", croak),
    (r"/Drum\d*$", drum),
    (r"/BirdCall\d*$", bird_call),
    (r"/Birds/.*Roar$", roar),
    (r"/TreeLanding$", heavy_landing),
    (r"/RovuzaUnscrew$", ratchet),
    (r"/WindWhistle$", wind_whistle),
    (r"/WindGust$", wind_gust),
    (r"/DoorSlide$", whoosh(up=False)),
    (r"/BeetleDropMetal$", heavy_landing),
    (r"^Loops/Music/", music_loop),
    (r"^Loops/Ambiance/", ambiance_loop),
    (r"^Music/", chord_loop),
    (r"^Ambiance/", ambiance),
    (r"", noise_burst),  # anything new and unnamed still gets a short soft sound
]


def recipe_for(path):
    for pattern, recipe in RECIPES:
        if re.search(pattern, path):
            return recipe
    raise AssertionError("the last recipe matches everything")


def frames_for(length, rate):
    """The clip's sample frames; None when no whole count gives back exactly `length` seconds
    (the WAVE header's length is frames / rate, and the game's timing must not move)."""
    frames = round(length * rate)
    return frames if frames / rate == float(length) else None


def write_loop_wav(path, samples, rate):
    """A loop as 8-bit mono: half the bytes of 16-bit, and the window normalizes what it plays."""
    pcm = bytes(max(1, min(255, 128 + int(round(v * 127.0)))) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(rate)
        out.writeframes(pcm)


def write_wav(path, samples, rate, channels):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))
    if channels > 1:
        wide = array.array("h", bytes(2 * len(pcm) * channels))
        for c in range(channels):
            wide[c::channels] = pcm
        pcm = wide
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(pcm.tobytes())


def find_clips(assets, regenerate):
    """(asset path without extension, file, length, rate, channels, from_json, data) for each clip."""
    for folder, _, files in os.walk(assets):
        for name in sorted(files):
            file = os.path.join(folder, name)
            stem, ext = os.path.splitext(os.path.relpath(file, assets))
            path = stem.replace(os.sep, "/")
            if ext == ".json":
                try:
                    with open(file, encoding="utf-8") as f:
                        data = json.load(f)
                except (OSError, ValueError):
                    continue
                if isinstance(data, dict) and data.get("kind") == "AudioClip":
                    yield (path, file, data.get("length"), data.get("frequency", 44100),
                           data.get("channels", 2), True, data)
            elif ext == ".wav" and regenerate:
                if path.startswith("Loops/"):
                    continue  # remade with the clips that name them
                with wave.open(file, "rb") as w:
                    yield (path, file, w.getnframes() / w.getframerate(), w.getframerate(),
                           w.getnchannels(), False, None)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=os.path.join(here, "..", "data"), help="the game's data folder")
    parser.add_argument("--max-seconds", type=float, default=15.0,
                        help="clips longer than this stay JSON and repeat a loop (default 15)")
    parser.add_argument("--regenerate", action="store_true", help="remake existing .wav clips too")
    parser.add_argument("--dry-run", action="store_true", help="only list what would be made")
    args = parser.parse_args()
    assets = os.path.join(args.data, "assets")

    made = skipped = looped = 0
    total = 0
    loops_made = set()
    clips = sorted(find_clips(assets, args.regenerate), key=lambda c: c[0])
    for path, file, length, rate, channels, from_json, data in clips:
        if not isinstance(length, (int, float)) or not isinstance(rate, int) or not isinstance(channels, int) \
                or length < 0 or rate < 1 or not 1 <= channels <= 16:
            print(f"make_sounds: {path}: malformed length, frequency or channels; left as it is")
            skipped += 1
            continue
        if length > args.max_seconds:
            loop, seconds = loop_for(path)
            if loop is None:
                print(f"make_sounds: {path}: {length} s is longer than {args.max_seconds} s; left as JSON")
                skipped += 1
                continue
            loop_file = os.path.join(assets, *loop.split("/")) + ".wav"
            if loop not in loops_made and (args.regenerate or not os.path.exists(loop_file)):
                loops_made.add(loop)
                frames = round(seconds * LOOP_RATE)
                total += 44 + frames
                if not args.dry_run:
                    os.makedirs(os.path.dirname(loop_file), exist_ok=True)
                    write_loop_wav(loop_file, recipe_for(loop)(Clip(loop, frames, LOOP_RATE)), LOOP_RATE)
                print(f"make_sounds: {loop}.wav ({seconds} s loop, {LOOP_RATE} Hz, 1 ch, 8 bit)")
            looped += 1
            if data.get("samples") == loop:
                continue
            data = dict(data)
            data["samples"] = loop
            if not args.dry_run:
                with open(file, "w", encoding="utf-8") as f:
                    f.write(json.dumps(data) + "\n")
            print(f"make_sounds: {path}: {length} s, repeats {loop}")
            continue
        frames = frames_for(length, rate)
        if frames is None:
            print(f"make_sounds: {path}: {length} s is no whole number of frames at {rate} Hz; left as JSON")
            skipped += 1
            continue
        wav = os.path.join(assets, *path.split("/")) + ".wav"
        size = 44 + frames * channels * 2
        total += size
        made += 1
        if args.dry_run:
            print(f"make_sounds: would make {path}.wav ({length} s, {rate} Hz, {channels} ch, {size} bytes)")
            continue
        clip = Clip(path, frames, rate)
        samples = recipe_for(path)(clip)
        assert len(samples) == frames
        write_wav(wav, samples, rate, channels)
        if from_json:
            os.remove(file)
        print(f"make_sounds: {path}.wav ({length} s, {rate} Hz, {channels} ch)")
    print(f"make_sounds: {made} clips made, {looped} long clips on loops ({total / 1e6:.1f} MB written), "
          f"{skipped} left as they were")


if __name__ == "__main__":
    main()
