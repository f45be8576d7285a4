#!/usr/bin/env python3
"""Synthesise Tessivo's sound effects and music loop.

Standard library only. Deterministic (fixed random seeds). Writes mono
16-bit WAV files at 22050 Hz into content/sounds/. The music loop is
rendered as a WAV in a temporary folder and encoded to OGG Vorbis with
oggenc (vorbis-tools) when it is installed; without oggenc the loop is
written as content/sounds/music_loop.wav instead.

    python3 tools/sound/make_sounds.py            # write everything
    python3 tools/sound/make_sounds.py --no-music # effects only (fast)
    python3 tools/sound/make_sounds.py --report   # measure existing files
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SR = 22050
NYQ_SAFE = 10200.0          # partials above this are dropped (no aliasing)
PEAK = 10 ** (-3 / 20.0)    # -3 dBFS
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "sounds"))
TWO_PI = 2 * math.pi


# --------------------------------------------------------------------------
# Pitch helpers
# --------------------------------------------------------------------------
NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10,
              "Bb": 10, "B": 11}


def hz(name):
    """'A4' -> 440.0, 'C#5' -> ..."""
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + NOTE_INDEX[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# --------------------------------------------------------------------------
# Timbres: (frequency ratio, relative amplitude, decay time constant in s)
# --------------------------------------------------------------------------
MARIMBA = [(1.0, 1.0, 0.42), (3.93, 0.32, 0.07), (9.2, 0.10, 0.022)]
SOFT_MARIMBA = [(1.0, 1.0, 0.5), (2.0, 0.08, 0.25), (3.93, 0.16, 0.06)]
BELL = [(1.0, 1.0, 0.75), (2.0, 0.30, 0.42), (2.76, 0.22, 0.24),
        (5.40, 0.10, 0.11), (8.93, 0.05, 0.06)]
GLASS = [(1.0, 1.0, 0.22), (2.0, 0.25, 0.12), (3.01, 0.12, 0.06), (5.2, 0.05, 0.03)]
SPARK = [(1.0, 1.0, 0.07), (2.76, 0.25, 0.03)]


# --------------------------------------------------------------------------
# Building blocks
# --------------------------------------------------------------------------
def silence(dur):
    return [0.0] * int(round(dur * SR))


def tone(out, t0, freq, amp, partials, attack=0.004, decay_scale=1.0,
         wrap=False, detune_cents=0.0):
    """Add a decaying partial-based tone. Starts at zero phase (no click)."""
    start = int(round(t0 * SR))
    n_out = len(out)
    na = max(1, int(attack * SR))
    f0 = freq * 2 ** (detune_cents / 1200.0)
    for ratio, rel, decay in partials:
        f = f0 * ratio
        if f >= NYQ_SAFE:
            continue
        tau = decay * decay_scale
        n = int((tau * 9.0 + attack) * SR)       # until about -78 dB
        if not wrap:
            n = min(n, n_out - start)
        w = TWO_PI * f / SR
        k = math.exp(-1.0 / (tau * SR))
        a = amp * rel
        e = 1.0
        for i in range(n):
            env = e
            if i < na:
                env *= 0.5 - 0.5 * math.cos(math.pi * i / na)
            j = start + i
            if wrap:
                j %= n_out
            out[j] += a * env * math.sin(w * i)
            e *= k


def sweep(out, t0, dur, f_start, f_end, amp, attack=0.003, decay=None, harmonics=None,
          fade=None):
    """Sine (with optional harmonics) gliding exponentially from f_start to f_end."""
    start = int(round(t0 * SR))
    n = min(int(dur * SR), len(out) - start)
    na = max(1, int(attack * SR))
    nf = int((fade if fade is not None else dur * 0.3) * SR)
    harmonics = harmonics or [(1, 1.0)]
    k = math.exp(-1.0 / (decay * SR)) if decay else 1.0
    ph = 0.0
    e = 1.0
    ratio = (f_end / f_start) ** (1.0 / max(1, n))
    f = f_start
    for i in range(n):
        env = e
        if i < na:
            env *= 0.5 - 0.5 * math.cos(math.pi * i / na)
        if i >= n - nf:
            env *= 0.5 - 0.5 * math.cos(math.pi * (n - i) / nf)
        s = 0.0
        for h, ha in harmonics:
            if f * h < NYQ_SAFE:
                s += ha * math.sin(ph * h)
        out[start + i] += amp * env * s
        ph += TWO_PI * f / SR
        f *= ratio
        e *= k


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, fc):
    """One-pole low-pass; fc may be a number or a per-sample list."""
    y, out = 0.0, []
    if isinstance(fc, (int, float)):
        a = 1 - math.exp(-TWO_PI * fc / SR)
        for v in x:
            y += a * (v - y)
            out.append(y)
    else:
        for v, c in zip(x, fc):
            y += (1 - math.exp(-TWO_PI * c / SR)) * (v - y)
            out.append(y)
    return out


def highpass(x, fc):
    lp = lowpass(x, fc)
    return [a - b for a, b in zip(x, lp)]


def bandpass_sweep(x, f_start, f_end, q=0.9):
    """Chamberlin state-variable band-pass, cutoff gliding exponentially."""
    n = len(x)
    low = band = 0.0
    out = []
    ratio = (f_end / f_start) ** (1.0 / max(1, n))
    fc = f_start
    for v in x:
        f = 2 * math.sin(math.pi * min(fc, 3000.0) / SR)
        low += f * band
        high = v - low - q * band
        band += f * high
        out.append(band)
        fc *= ratio
    return out


def env_burst(n, attack, decay):
    """Raised-cosine attack then exponential decay, as a list of gains."""
    na = max(1, int(attack * SR))
    k = math.exp(-1.0 / (decay * SR))
    e, out = 1.0, []
    for i in range(n):
        g = e
        if i < na:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / na)
        out.append(g)
        e *= k
    return out


def add(out, t0, sig, gain=1.0):
    start = int(round(t0 * SR))
    for i, v in enumerate(sig):
        if start + i >= len(out):
            break
        out[start + i] += gain * v


def sparkles(out, t0, t1, count, rng, amp, f_lo=2600.0, f_hi=6200.0):
    for _ in range(count):
        t = rng.uniform(t0, t1)
        f = f_lo * (f_hi / f_lo) ** rng.random()
        tone(out, t, f, amp * rng.uniform(0.5, 1.0), SPARK, attack=0.002)


def finish(x, peak=PEAK, fade_in=0.001, fade_out=0.012, hp=25.0):
    """Remove DC / rumble, make ends exactly silent, normalise the peak."""
    x = highpass(x, hp) if hp else list(x)
    n = len(x)
    ni, no = max(1, int(fade_in * SR)), max(1, int(fade_out * SR))
    for i in range(min(ni, n)):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / ni)
    for i in range(min(no, n)):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / no)
    m = max(abs(v) for v in x) or 1.0
    g = peak / m
    return [v * g for v in x]


def write_wav(path, x):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                      for v in x)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames)


# --------------------------------------------------------------------------
# Effects
# --------------------------------------------------------------------------
def s_pick():
    x = silence(0.06)
    rng = random.Random(11)
    tone(x, 0, 1760, 0.5, [(1, 1, 0.012), (1.87, 0.5, 0.008)], attack=0.0015)
    tone(x, 0, 880, 0.35, [(1, 1, 0.018)], attack=0.002)
    nb = lowpass(highpass(noise(int(0.01 * SR), rng), 2500), 6000)
    add(x, 0, [v * g for v, g in zip(nb, env_burst(len(nb), 0.0008, 0.0025))], 0.6)
    return finish(x, fade_out=0.015)


def s_place():
    x = silence(0.12)
    rng = random.Random(12)
    sweep(x, 0, 0.12, 300, 165, 0.9, attack=0.0015, decay=0.028,
          harmonics=[(1, 1.0), (2, 0.18)], fade=0.03)
    tone(x, 0, 610, 0.32, [(1, 1, 0.016), (2.05, 0.35, 0.009)], attack=0.0015)
    tone(x, 0, 1280, 0.12, [(1, 1, 0.008)], attack=0.001)
    nb = lowpass(lowpass(noise(int(0.03 * SR), rng), 1500), 1500)
    add(x, 0, [v * g for v, g in zip(nb, env_burst(len(nb), 0.0008, 0.006))], 3.0)
    return finish(x, fade_out=0.02, hp=40)


def s_reset():
    dur = 0.2
    n = int(dur * SR)
    x = silence(dur)
    rng = random.Random(13)
    bp = bandpass_sweep(bandpass_sweep(noise(n, rng), 2600, 480, q=0.6), 2600, 480, q=0.6)
    bp = lowpass(bp, 3500)
    env = [math.sin(math.pi * min(1.0, (i / n) / 0.35) / 2) ** 2 *
           (1 - i / n) ** 1.6 for i in range(n)]
    add(x, 0, [v * g for v, g in zip(bp, env)], 1.0)
    sweep(x, 0, dur, 900, 430, 0.05, attack=0.03, fade=0.12)
    return finish(x, fade_in=0.004, fade_out=0.03)


ARPEGGIO = ["C5", "E5", "G5", "C6", "E6", "G6"]


def s_line_break(count):
    dur = 0.4 + 0.2 * (count - 1)
    x = silence(dur)
    rng = random.Random(100 + count)
    step = 0.062
    notes = ARPEGGIO[:max(1, count)]
    for i, name in enumerate(notes):
        t = i * step
        last = i == len(notes) - 1
        ds = (1.1 + 0.3 * count) if last else 0.6
        tone(x, t, hz(name), 0.55, MARIMBA, attack=0.002, decay_scale=ds)
        tone(x, t, hz(name) * 2, 0.12 + 0.02 * count, BELL, attack=0.003,
             decay_scale=0.35 + 0.1 * count)
    if count == 1:
        tone(x, 0.0, hz("G5"), 0.16, BELL, attack=0.004, decay_scale=0.4)
    if count >= 3:
        # warm support underneath
        tone(x, 0, hz("C4"), 0.22, SOFT_MARIMBA, attack=0.006, decay_scale=0.9 + 0.15 * count)
    if count >= 4:
        tone(x, len(notes) * step, hz("G6"), 0.16, BELL, attack=0.003, decay_scale=0.8)
    if count >= 5:
        tone(x, 0, hz("C3"), 0.2, SOFT_MARIMBA, attack=0.01, decay_scale=1.6)
        tone(x, (len(notes) + 1) * step, hz("C7"), 0.09, BELL, attack=0.003, decay_scale=0.7)
    if count >= 2:
        sparkles(x, 0.05, 0.05 + step * len(notes) + 0.25, 3 * (count - 1), rng,
                 0.05 + 0.01 * count)
    return finish(x, fade_out=0.08)


def s_add_score():
    x = silence(0.04)
    for name, a in (("G5", 0.6), ("C6", 0.7), ("E6", 0.5)):
        tone(x, 0, hz(name), a, [(1, 1, 0.013), (2, 0.12, 0.007)], attack=0.005)
    return finish(x, peak=10 ** (-12 / 20.0), fade_in=0.004, fade_out=0.012)


def s_button_click():
    x = silence(0.05)
    rng = random.Random(14)
    tone(x, 0, 1320, 0.5, [(1, 1, 0.01), (2.3, 0.3, 0.005)], attack=0.0012)
    tone(x, 0, 660, 0.4, [(1, 1, 0.014)], attack=0.0015)
    nb = lowpass(highpass(noise(int(0.01 * SR), rng), 1200), 5000)
    add(x, 0, [v * g for v, g in zip(nb, env_burst(len(nb), 0.0006, 0.002))], 0.6)
    return finish(x, fade_out=0.012)


def s_game_over():
    x = silence(1.2)
    seq = [("E5", 0.00), ("C5", 0.17), ("A4", 0.34), ("F4", 0.54)]
    for i, (name, t) in enumerate(seq):
        last = i == len(seq) - 1
        tone(x, t, hz(name), 0.55, SOFT_MARIMBA, attack=0.004,
             decay_scale=1.4 if last else 0.55)
        tone(x, t, hz(name) * 2, 0.06, BELL, attack=0.004, decay_scale=0.4)
    tone(x, 0.54, hz("F3"), 0.28, SOFT_MARIMBA, attack=0.02, decay_scale=1.2)
    tone(x, 0.54, hz("C4"), 0.14, SOFT_MARIMBA, attack=0.02, decay_scale=1.1)
    return finish(x, fade_out=0.12)


def s_rescue():
    x = silence(0.8)
    rng = random.Random(15)
    seq = ["G4", "C5", "E5", "G5", "C6", "E6"]
    for i, name in enumerate(seq):
        tone(x, i * 0.05, hz(name), 0.4, BELL, attack=0.004,
             decay_scale=0.35 + 0.1 * i)
    n = int(0.7 * SR)
    sh = highpass(noise(n, rng), 3500)
    env = [math.sin(math.pi * i / n) ** 2 * (0.6 + 0.4 * math.sin(TWO_PI * 14 * i / SR))
           for i in range(n)]
    add(x, 0.02, [v * g for v, g in zip(sh, env)], 0.08)
    sweep(x, 0, 0.7, 520, 1050, 0.08, attack=0.15, fade=0.3)
    sparkles(x, 0.15, 0.6, 6, rng, 0.07)
    return finish(x, fade_out=0.1)


def s_gem():
    x = silence(0.4)
    rng = random.Random(16)
    tone(x, 0.0, hz("B5"), 0.5, GLASS, attack=0.002, decay_scale=0.6)
    tone(x, 0.07, hz("E6"), 0.6, GLASS, attack=0.002, decay_scale=1.0)
    tone(x, 0.07, hz("E7"), 0.08, SPARK, attack=0.002)
    sparkles(x, 0.09, 0.3, 4, rng, 0.08, 4000, 8000)
    return finish(x, fade_out=0.06)


def s_bomb_tick():
    x = silence(0.08)
    rng = random.Random(17)
    tone(x, 0, 1480, 0.5, [(1, 1, 0.009), (2.1, 0.35, 0.005)], attack=0.001)
    tone(x, 0, 420, 0.5, [(1, 1, 0.016)], attack=0.0015)
    nb = highpass(noise(int(0.008 * SR), rng), 1500)
    add(x, 0, [v * g for v, g in zip(nb, env_burst(len(nb), 0.0005, 0.0018))], 0.5)
    return finish(x, fade_out=0.02)


def s_bomb_explode():
    dur = 0.7
    n = int(dur * SR)
    x = silence(dur)
    rng = random.Random(18)
    sweep(x, 0, dur, 110, 36, 1.0, attack=0.004, decay=0.2,
          harmonics=[(1, 1.0), (2, 0.3), (3, 0.1)], fade=0.2)
    cut = [1800 * (160 / 1800.0) ** (i / n) for i in range(n)]
    nb = lowpass(lowpass(noise(n, rng), cut), cut)
    add(x, 0, [v * g for v, g in zip(nb, env_burst(n, 0.003, 0.11))], 2.2)
    rum = lowpass(noise(n, rng), 160)
    add(x, 0.01, [v * g for v, g in zip(rum, env_burst(n, 0.02, 0.25))], 2.5)
    x = lowpass(lowpass([math.tanh(1.6 * v) for v in x], 3200), 3200)
    return finish(x, fade_in=0.002, fade_out=0.15, hp=30)


def s_time_warning():
    x = silence(0.1)
    rng = random.Random(19)
    tone(x, 0, 1050, 0.5, [(1, 1, 0.014), (2.4, 0.25, 0.006)], attack=0.0015)
    tone(x, 0, 525, 0.3, [(1, 1, 0.022)], attack=0.002)
    nb = lowpass(noise(int(0.012 * SR), rng), 3500)
    add(x, 0, [v * g for v, g in zip(nb, env_burst(len(nb), 0.0008, 0.0025))], 0.5)
    return finish(x, fade_out=0.03)


def s_reward():
    x = silence(1.0)
    rng = random.Random(20)
    for name, t in (("C5", 0.0), ("E5", 0.07), ("G5", 0.14)):
        tone(x, t, hz(name), 0.45, MARIMBA, attack=0.002, decay_scale=0.5)
    for name, a in (("G5", 0.3), ("C6", 0.45), ("E6", 0.35)):
        tone(x, 0.24, hz(name), a, MARIMBA, attack=0.003, decay_scale=1.5)
        tone(x, 0.24, hz(name), a * 0.4, BELL, attack=0.003, decay_scale=0.8)
    tone(x, 0.24, hz("C4"), 0.25, SOFT_MARIMBA, attack=0.008, decay_scale=1.3)
    sparkles(x, 0.26, 0.75, 8, rng, 0.07)
    return finish(x, fade_out=0.12)


def s_theme_unlock():
    x = silence(0.6)
    rng = random.Random(21)
    for i, name in enumerate(["G5", "B5", "D6", "F#6", "G6"]):
        tone(x, i * 0.045, hz(name), 0.4, BELL, attack=0.003, decay_scale=0.3 + 0.08 * i)
    tone(x, 0, hz("G4"), 0.2, SOFT_MARIMBA, attack=0.01, decay_scale=0.9)
    n = int(0.45 * SR)
    sh = highpass(noise(n, rng), 4000)
    env = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    add(x, 0.03, [v * g for v, g in zip(sh, env)], 0.05)
    sparkles(x, 0.1, 0.45, 5, rng, 0.07)
    return finish(x, fade_out=0.08)


EFFECTS = [
    ("pick.wav", s_pick),
    ("place.wav", s_place),
    ("reset.wav", s_reset),
] + [("line_break_%d.wav" % k, (lambda k=k: s_line_break(k))) for k in range(1, 6)] + [
    ("add_score.wav", s_add_score),
    ("button_click.wav", s_button_click),
    ("game_over.wav", s_game_over),
    ("rescue.wav", s_rescue),
    ("gem.wav", s_gem),
    ("bomb_tick.wav", s_bomb_tick),
    ("bomb_explode.wav", s_bomb_explode),
    ("time_warning.wav", s_time_warning),
    ("reward.wav", s_reward),
    ("theme_unlock.wav", s_theme_unlock),
]


# --------------------------------------------------------------------------
# Music loop: 72 s, 80 bpm, 12 chords of 2 bars; every voice wraps around
# the loop end, so the last sample flows into the first one.
# --------------------------------------------------------------------------
BPM = 80
BEAT = 60.0 / BPM
BAR = 4 * BEAT
CHORD_BARS = 2
PROGRESSION = [
    ("F2", ["A3", "C4", "E4", "G4"]),     # Fmaj9
    ("G2", ["B3", "D4", "E4", "G4"]),     # G6
    ("E2", ["G3", "B3", "D4", "E4"]),     # Em7
    ("A2", ["G3", "C4", "E4", "B4"]),     # Am9
    ("D2", ["F3", "A3", "C4", "E4"]),     # Dm9
    ("G2", ["F3", "A3", "C4", "D4"]),     # G9sus
    ("C2", ["G3", "B3", "D4", "E4"]),     # Cmaj9
    ("A2", ["G3", "B3", "C4", "E4"]),     # Am9
    ("F2", ["A3", "C4", "E4", "A4"]),     # Fmaj7
    ("E2", ["G3", "B3", "D4", "G4"]),     # Em7
    ("D2", ["F3", "A3", "C4", "E4"]),     # Dm9
    ("G2", ["F3", "A3", "C4", "D4"]),     # G9sus
]
LOOP = len(PROGRESSION) * CHORD_BARS * BAR
PAD = [(1.0, 1.0, None), (2.0, 0.12, None)]


def pad_note(out, t0, dur, freq, amp, attack=1.6, release=2.6):
    """Slow swell, sustain, slow release; two slightly detuned sines."""
    n_out = len(out)
    start = int(round(t0 * SR))
    n = int((dur + release) * SR)
    na, nr, nd = int(attack * SR), int(release * SR), int(dur * SR)
    for cents, ph0 in ((-4.0, 0.0), (4.0, 1.3)):
        for ratio, rel, _ in PAD:
            f = freq * ratio * 2 ** (cents / 1200.0)
            w = TWO_PI * f / SR
            a = amp * rel * 0.5
            for i in range(n):
                if i < na:
                    g = 0.5 - 0.5 * math.cos(math.pi * i / na)
                elif i < nd:
                    g = 1.0
                else:
                    g = 0.5 + 0.5 * math.cos(math.pi * (i - nd) / nr)
                # slow breathing so the pad is not static
                g *= 0.85 + 0.15 * math.sin(TWO_PI * 0.11 * (i / SR) + ph0)
                out[(start + i) % n_out] += a * g * math.sin(w * i + ph0)


def make_music():
    n = int(round(LOOP * SR))
    x = [0.0] * n
    rng = random.Random(2024)
    scale = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
    chord_len = CHORD_BARS * BAR
    for ci, (root, voicing) in enumerate(PROGRESSION):
        t0 = ci * chord_len
        for name in voicing:
            pad_note(x, t0, chord_len, hz(name), 0.075)
        # soft bass: sustained root with a gentle pluck on beat one
        pad_note(x, t0, chord_len * 0.9, hz(root), 0.11, attack=0.25, release=1.8)
        tone(x, t0, hz(root) * 2, 0.10, SOFT_MARIMBA, attack=0.01, decay_scale=1.2, wrap=True)
        # sparse melody: chord tones and pentatonic notes on a soft marimba with echo
        chord_pcs = set(nm[:-1] for nm in voicing)
        for beat in range(CHORD_BARS * 4):
            half = rng.random() < 0.25
            for sub in ((0.0, 0.5) if half else (0.0,)):
                if rng.random() > (0.42 if beat % 4 else 0.7):
                    continue
                cand = [s for s in scale if s[:-1] in chord_pcs] or scale
                if rng.random() < 0.3:
                    cand = scale
                name = rng.choice(cand)
                t = t0 + (beat + sub) * BEAT
                amp = rng.uniform(0.07, 0.11)
                for echo in range(4):
                    tone(x, t + echo * 0.75 * BEAT, hz(name), amp * (0.38 ** echo),
                         SOFT_MARIMBA, attack=0.006, decay_scale=1.6, wrap=True)
        # a distant bell at the start of every other chord
        if ci % 2 == 0:
            top = voicing[-1]
            tone(x, t0 + 0.02, hz(top) * 2, 0.035, BELL, attack=0.01,
                 decay_scale=2.2, wrap=True)
    # circular DC removal: subtract the mean (keeps the loop seamless)
    mean = sum(x) / n
    x = [v - mean for v in x]
    m = max(abs(v) for v in x)
    g = 10 ** (-4 / 20.0) / m
    return [v * g for v in x]


# --------------------------------------------------------------------------
# Report
# --------------------------------------------------------------------------
def read_wav(path):
    with wave.open(path, "rb") as w:
        n = w.getnframes()
        sr = w.getframerate()
        raw = w.readframes(n)
    x = [v / 32768.0 for v in struct.unpack("<%dh" % n, raw)]
    return x, sr


def report_line(name, x, sr, size):
    n = len(x)
    peak = max(abs(v) for v in x) or 1e-9
    rms = math.sqrt(sum(v * v for v in x) / n) or 1e-9
    dc = sum(x) / n
    clip = sum(1 for v in x if abs(v) >= 0.9999)
    return ("%-20s %7.3f s %7.1f dBFS %7.1f dBFS %+9.5f %6d %6.0f KB %+.4f %+.4f" % (
        name, n / float(sr), 20 * math.log10(peak), 20 * math.log10(rms), dc, clip,
        size / 1024.0, x[0], x[-1]))


def report():
    print("%-20s %9s %12s %12s %9s %6s %9s %7s %7s" % (
        "file", "duration", "peak", "rms", "dc", "clips", "size", "first", "last"))
    for fname in sorted(os.listdir(OUT)):
        path = os.path.join(OUT, fname)
        if fname.endswith(".wav"):
            x, sr = read_wav(path)
            print(report_line(fname, x, sr, os.path.getsize(path)))
        elif fname.endswith(".ogg") and shutil.which("oggdec"):
            with tempfile.TemporaryDirectory() as td:
                tmp = os.path.join(td, "d.wav")
                subprocess.run(["oggdec", "-Q", "-o", tmp, path], check=True)
                x, sr = read_wav(tmp)
            print(report_line(fname, x, sr, os.path.getsize(path)))
            jump = abs(x[0] - x[-1])
            typ = sum(abs(x[i + 1] - x[i]) for i in range(0, len(x) - 1, 97)) / (len(x) // 97)
            print("    loop seam: |first-last| = %.4f (typical step %.4f)" % (jump, typ))


def main():
    args = sys.argv[1:]
    if "--report" in args:
        report()
        return
    os.makedirs(OUT, exist_ok=True)
    for fname, fn in EFFECTS:
        write_wav(os.path.join(OUT, fname), fn())
        print("wrote", fname)
    if "--no-music" not in args:
        music = make_music()
        if shutil.which("oggenc"):
            with tempfile.TemporaryDirectory() as td:
                tmp = os.path.join(td, "music_loop.wav")
                write_wav(tmp, music)
                subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "7171",
                                "-o", os.path.join(OUT, "music_loop.ogg"), tmp], check=True)
            print("wrote music_loop.ogg")
        else:
            write_wav(os.path.join(OUT, "music_loop.wav"), music)
            print("oggenc not found: wrote music_loop.wav instead")
    report()


if __name__ == "__main__":
    main()
