#!/usr/bin/env python3
"""Writes the seed corpora of the frame, live message and recording fuzzers from
small slices of the recordings in tests/data/recordings. The output is committed;
run this again only when the seeds should change.

Usage: python3 fuzz/make_seeds.py
"""
import json
import os

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
recordings = os.path.join(root, "tests", "data", "recordings")
corpus = os.path.join(root, "fuzz", "corpus")


def load(name):
    with open(os.path.join(recordings, name), encoding="utf-8") as f:
        return json.load(f)


def text(value):
    return json.dumps(value, separators=(",", ":"))


def write(folder, name, content):
    path = os.path.join(corpus, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "w", encoding="utf-8") as f:
        f.write(content)


wave = load("wave.json")
demo = load("confidence-demo.json")
grab = load("grab.json")
pinch = load("pinch-57fps.json")

# One frame as the service sends it (also read as a packed frame by the fuzzer).
write("frame", "wave-swipes-and-key-tap.json", text(wave["frames"][83]))
write("frame", "demo-circles.json", text(demo["frames"][80]))
write("frame", "grab-fist.json", text(grab["frames"][150]))
write("frame", "packed-pinch.json", text(pinch["frames"][1]))

# Message sequences, one message a line, as the service sends them.
version = text({"serviceVersion": "2.3.1+33747", "version": 6})


def device(attached, streaming, device_id=1):
    return text({"event": {"type": "deviceEvent",
                           "state": {"attached": attached, "streaming": streaming,
                                     "id": device_id, "type": "peripheral"}}})


write("live", "wave-with-devices.txt", "\n".join(
    [version, device(True, True)] + [text(f) for f in wave["frames"][80:86]] +
    [device(False, False)]))
write("live", "demo-circles.txt", "\n".join(
    [version] + [text(f) for f in demo["frames"][72:78]]))
bare = []
for f in grab["frames"][140:145]:
    f = dict(f)
    f.pop("gestures", None)  # as the newer trackers' bridge sends them
    bare.append(text(f))
write("live", "grab-without-gestures.txt", "\n".join(
    [device(True, True, "A1")] + bare + [device(True, True, "B2"), device(False, False, "A1")]))

# Recordings, whole and packed.
write("recording", "wave-slice.json", text(
    {"metadata": wave["metadata"], "frames": wave["frames"][80:84]}))
write("recording", "demo-circle-slice.json", text(
    {"metadata": demo["metadata"], "frames": demo["frames"][73:77]}))
write("recording", "pinch-packed-slice.json", text(
    {"metadata": pinch["metadata"], "frames": pinch["frames"][0:4]}))
