#!/usr/bin/env python3
"""Synthesises the two mode-change cues into resources/embedded/.

    python3 resources/tools/make_mode_sounds.py [output folder]

Only Python's standard library is used, and nothing random: running it again
gives the same bytes. Both cues are 16-bit stereo PCM at 44100 Hz, start at once
(full scale within the first few milliseconds) and then decay.

- steering_mode.wav (17628 frames, about 0.40 s): two quick rising notes
  (D5 then A5), soft mallet timbre. "Heading into steering."
- trigger_mode.wav (34787 frames, about 0.79 s): one struck bell on E5 with
  slightly inharmonic partials and a long tail. "Trigger mode armed."
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 0.97  # normalised peak, just under full scale


def envelope(t, attack, decay):
    """A linear attack of `attack` seconds, then exponential decay (time constant)."""
    if t < 0.0:
        return 0.0
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def mallet_note(t, start, frequency, decay):
    """A short note with a few harmonic partials; the upper ones die out faster."""
    local = t - start
    if local < 0.0:
        return 0.0
    value = 0.0
    for harmonic, amplitude, speed in ((1, 1.0, 1.0), (2, 0.32, 1.8), (3, 0.12, 2.6), (4, 0.05, 3.5)):
        value += amplitude * envelope(local, 0.004, decay / speed) * math.sin(
            2.0 * math.pi * frequency * harmonic * local)
    return value


def bell(t, frequency):
    """A struck bell: inharmonic partials with their own decays, plus a soft strike."""
    value = 0.0
    for ratio, amplitude, decay in ((1.0, 1.0, 0.30), (2.0, 0.45, 0.20), (2.76, 0.30, 0.13),
                                    (4.07, 0.16, 0.08), (5.40, 0.08, 0.05)):
        value += amplitude * envelope(t, 0.003, decay) * math.sin(2.0 * math.pi * frequency * ratio * t)
    return value


def steering(t):
    return mallet_note(t, 0.0, 587.33, 0.075) + 0.9 * mallet_note(t, 0.085, 880.0, 0.11)


def trigger(t):
    return bell(t, 659.25)


def render(voice, frames):
    samples = [voice(i / RATE) for i in range(frames)]
    # A 20 ms fade at the end so the cue never stops with a click.
    fade = int(0.020 * RATE)
    for i in range(fade):
        samples[frames - 1 - i] *= i / fade
    scale = PEAK / max(abs(s) for s in samples)
    return [s * scale for s in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        data = bytearray()
        for s in samples:
            value = max(-32768, min(32767, int(round(s * 32767.0))))
            data += struct.pack("<hh", value, value)
        out.writeframes(bytes(data))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "embedded")
    os.makedirs(folder, exist_ok=True)
    write_wav(os.path.join(folder, "steering_mode.wav"), render(steering, 17628))
    write_wav(os.path.join(folder, "trigger_mode.wav"), render(trigger, 34787))


if __name__ == "__main__":
    main()
