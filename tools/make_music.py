#!/usr/bin/env python3
"""Writes the game's music: a hangar loop, a battle loop and the victory and defeat stings, as
synthesis recipes (one layer per note) in assets/resources/Sounds/Music.json. The game renders
them itself when they first play. Run from the repository root after changing the tunes."""

import json
import os

RATE = 22050  # music sits under the effects: half the rate renders in half the time

NOTE = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    pitch, octave = name[:-1], int(name[-1])
    return round(440.0 * 2 ** ((NOTE[pitch] + 12 * (octave + 1) - 69) / 12.0), 2)


def note(wave, name, start, dur, vol, **extra):
    layer = {"Wave": wave, "Frequency": hz(name), "Start": round(start, 4), "Duration": round(dur, 4),
             "Volume": vol, "Attack": 0.01, "DecayCurve": 1.5}
    layer.update(extra)
    return layer


def kick(start, vol):
    return {"Wave": "Sine", "Frequency": 130, "FrequencyEnd": 42, "Start": round(start, 4), "Duration": 0.22,
            "Volume": vol, "Attack": 0.002, "DecayCurve": 2.2, "Drive": 0.8}


def snare(start, vol):
    return {"Wave": "Noise", "Frequency": 0, "Start": round(start, 4), "Duration": 0.16, "Volume": vol,
            "Attack": 0.001, "DecayCurve": 2.6, "Filter": "BandPass", "Cutoff": 1900, "Resonance": 0.8}


def hat(start, vol):
    return {"Wave": "Noise", "Frequency": 0, "Start": round(start, 4), "Duration": 0.05, "Volume": vol,
            "Attack": 0.001, "DecayCurve": 3, "Filter": "HighPass", "Cutoff": 7000}


def fit(layers, length):
    """Trims every note to end by `length`, so the loop repeats on the beat (the clip lasts as long
    as its last note)."""
    for layer in layers:
        layer["Duration"] = round(min(layer["Duration"], length - layer["Start"]), 4)
    return layers


def hangar():
    """A calm, hopeful loop: pads under a rippling arpeggio, four bars at 96 beats a minute."""
    beat = 60.0 / 96
    chords = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]]
    roots = ["A2", "F2", "C3", "G2"]
    layers = []
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        for n in chord:
            layers.append(note("Triangle", n, t0, 4 * beat, 0.22, Attack=0.5, Hold=2.0, DecayCurve=1.2,
                               Filter="LowPass", Cutoff=1400))
        layers.append(note("Sine", roots[bar], t0, 4 * beat, 0.5, Attack=0.05, Hold=1.2, DecayCurve=1.4))
        arp = chord + [chord[1][:-1] + str(int(chord[1][-1]) + 1)] + chord[::-1]
        for i, n in enumerate(arp[:8]):
            up = n[:-1] + str(int(n[-1]) + 1)
            layers.append(note("Sine", up, t0 + i * beat / 2, beat * 0.9, 0.16, Attack=0.005, DecayCurve=2.5))
    return {"Name": "HangarLoop", "SampleRate": RATE, "Seed": 101, "Gain": 0.8, "Layers": fit(layers, 16 * beat)}


def battle():
    """A driving loop: pulsing bass, drums and brass-like stabs, four bars at 138 beats a minute."""
    beat = 60.0 / 138
    roots = ["D2", "A#1", "C2", "A1"]
    stabs = [["D4", "F4", "A4"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"], ["A3", "C#4", "E4"]]
    layers = []
    for bar in range(4):
        t0 = bar * 4 * beat
        for i in range(8):
            octave_up = roots[bar][:-1] + str(int(roots[bar][-1]) + 1)
            layers.append(note("Saw", roots[bar] if i % 2 == 0 else octave_up, t0 + i * beat / 2, beat * 0.45,
                               0.3, Attack=0.004, DecayCurve=1.8, Filter="LowPass", Cutoff=900))
            layers.append(hat(t0 + i * beat / 2, 0.12 if i % 2 else 0.07))
        for b in range(4):
            if b % 2 == 0:
                layers.append(kick(t0 + b * beat, 0.8))
            else:
                layers.append(snare(t0 + b * beat, 0.35))
        layers.append(kick(t0 + 3.5 * beat, 0.5))
        for n in stabs[bar]:
            layers.append(note("Square", n, t0, beat * 0.7, 0.09, Duty=0.3, Attack=0.006, DecayCurve=2,
                               Filter="LowPass", Cutoff=2200))
            layers.append(note("Square", n, t0 + 2.5 * beat, beat * 0.5, 0.07, Duty=0.3, Attack=0.006,
                               DecayCurve=2, Filter="LowPass", Cutoff=2000))
    return {"Name": "BattleLoop", "SampleRate": RATE, "Seed": 103, "Gain": 0.8, "Layers": fit(layers, 16 * beat)}


def victory():
    """A rising fanfare ending on a held major chord."""
    layers = []
    for i, n in enumerate(["C4", "E4", "G4", "C5"]):
        layers.append(note("Square", n, i * 0.14, 0.3, 0.16, Duty=0.35, Attack=0.006, DecayCurve=1.6,
                           Filter="LowPass", Cutoff=2600))
    for n in ["C4", "E4", "G4", "C5", "E5"]:
        layers.append(note("Triangle", n, 0.56, 1.9, 0.2, Attack=0.02, Hold=0.6, DecayCurve=1.8))
    layers.append(note("Sine", "C3", 0.56, 1.9, 0.45, Attack=0.02, Hold=0.5, DecayCurve=1.8))
    layers.append(kick(0.56, 0.6))
    return {"Name": "Victory", "SampleRate": RATE, "Seed": 107, "Gain": 0.8, "Layers": layers}


def defeat():
    """A slow fall to a low minor chord."""
    layers = []
    for i, n in enumerate(["E4", "D#4", "D4", "C#4"]):
        layers.append(note("Triangle", n, i * 0.32, 0.45, 0.22, Attack=0.02, DecayCurve=1.6,
                           Filter="LowPass", Cutoff=1600))
    for n in ["A2", "C3", "E3", "A3"]:
        layers.append(note("Saw", n, 1.28, 1.6, 0.12, Attack=0.05, Hold=0.3, DecayCurve=1.6,
                           Filter="LowPass", Cutoff=700, CutoffEnd=250))
    layers.append(note("Sine", "A1", 1.28, 1.6, 0.5, Attack=0.03, Hold=0.3, DecayCurve=1.6))
    return {"Name": "Defeat", "SampleRate": RATE, "Seed": 109, "Gain": 0.75, "Layers": layers}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "assets", "resources", "Sounds", "Music.json")
    library = {"type": "SoundLibrary", "m_Clips": [hangar(), battle(), victory(), defeat()]}
    with open(out, "w") as f:
        json.dump(library, f, indent=1)
        f.write("\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
