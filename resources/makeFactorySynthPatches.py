#!/usr/bin/env python3
"""Writes factorySynthPatches.xml, the sounds a new library starts with.

Each sound is written as the changes it makes to an INIT patch, by parameter
name, so the sound can be read and edited here rather than in 31 numbers.
Run from anywhere: python3 resources/makeFactorySynthPatches.py
"""

import pathlib
from xml.sax.saxutils import quoteattr

# (name, CC number, INIT value) in the order every patch is stored.
# CC 86 (the two sync switches) is not part of the factory set: it reads as 0.
PARAMETERS = [
    ("osc1", 16, 0), ("mix", 18, 0), ("detune", 30, 65), ("spread", 20, 0),
    ("lfoRate", 36, 0), ("lfoDepth", 37, 0), ("reso", 35, 0), ("cutoff", 34, 127),
    ("distort", 12, 0), ("fm", 19, 0), ("fine", 31, 63), ("delay", 13, 0),
    ("lfoShape", 39, 0), ("lfoDest", 38, 0), ("time", 14, 0), ("feedback", 15, 0),
    ("osc2", 17, 0), ("ampAttack", 26, 2), ("ampRelease", 29, 1), ("filterAttack", 22, 3),
    ("filterRelease", 25, 2), ("filterInvert", 32, 0), ("ampDecay", 27, 0), ("ampSustain", 28, 127),
    ("filterDecay", 23, 0), ("filterSustain", 24, 127), ("octave", 40, 66), ("scale", 41, 0),
    ("glide", 5, 0), ("morph", 33, 0), ("sync", 86, None), ("wheel", 42, 0),
]

# Values the synth reads as one choice; each is the value the editor itself sends.
SINE, TRIANGLE, SAW, SQUARE, NOISE = 10, 30, 50, 65, 110


def pulse(width):
    """Oscillator 1's pulse wave at a width of 77 to 127."""
    assert 77 <= width <= 127
    return 204 - width


LFO_SINE, LFO_SINE_INV, LFO_TRIANGLE, LFO_TRIANGLE_INV = 10, 20, 40, 50
LFO_SAW, LFO_SAW_INV, LFO_SQUARE, LFO_SQUARE_INV = 70, 85, 100, 122
TO_AMP, TO_PITCH, TO_CUTOFF, TO_FM, TO_MIX, TO_PWM = 10, 30, 50, 70, 90, 110
RATE_HALF, RATE_ROOT, RATE_DOUBLE = 80, 88, 104          # tempo-related LFO rates
MAJOR, MINOR, DIMINISHED, AUGMENTED, BLUES = 10, 35, 60, 85, 110
CHORD_MAJOR, CHORD_MINOR, CHORD_7TH, CHORD_MAJ7, CHORD_OCTAVE = 70, 83, 96, 109, 121
OCT_MINUS_1, OCT_0, OCT_1, OCT_2, OCT_3 = 22, 44, 66, 88, 110
WHEEL_CUTOFF, WHEEL_RES, WHEEL_MIX, WHEEL_RATE = 0, 16, 32, 48
WHEEL_DEPTH, WHEEL_FM, WHEEL_SPREAD, WHEEL_DELAY = 64, 80, 96, 112
ON = 127


def patch(name, **changes):
    names = {p[0] for p in PARAMETERS}
    unknown = set(changes) - names
    assert not unknown, f"{name}: unknown parameters {unknown}"
    assert len(name) <= 16, f"{name}: the synth holds 16 characters"
    return name, changes


BANKS = [
    ("BASS + LEAD", [
        patch("FAT SAW BASS", osc1=SAW, osc2=SAW, mix=64, detune=67, cutoff=52, reso=30,
              filterAttack=0, filterDecay=40, filterSustain=20, filterRelease=10,
              ampAttack=0, ampRelease=8, octave=OCT_0),
        patch("SUB BASS", osc1=SINE, osc2=TRIANGLE, mix=40, cutoff=70, ampAttack=0,
              ampRelease=10, octave=OCT_MINUS_1),
        patch("ACID BASS", osc1=SAW, cutoff=30, reso=105, filterAttack=0, filterDecay=35,
              filterSustain=0, filterRelease=20, distort=40, glide=30, ampAttack=0,
              ampRelease=6, octave=OCT_0, wheel=WHEEL_RES),
        patch("PULSE BASS", osc1=pulse(110), cutoff=60, reso=20, filterAttack=0, filterDecay=30,
              filterSustain=30, lfoRate=12, lfoDepth=30, lfoShape=LFO_SINE, lfoDest=TO_PWM,
              ampAttack=0, ampRelease=8, octave=OCT_0),
        patch("FM BASS", osc1=SINE, osc2=SINE, fm=70, cutoff=100, filterAttack=0, filterDecay=45,
              filterSustain=40, ampAttack=0, ampDecay=60, ampSustain=90, ampRelease=8,
              octave=OCT_0, wheel=WHEEL_FM),
        patch("DIRTY BASS", osc1=SAW, osc2=SQUARE, mix=64, detune=66, cutoff=55, reso=45,
              distort=90, filterAttack=0, filterDecay=50, filterSustain=40, ampAttack=0,
              ampRelease=10, octave=OCT_0),
        patch("WOBBLE BASS", osc1=SAW, osc2=SQUARE, mix=50, cutoff=40, reso=70,
              lfoRate=RATE_ROOT, lfoDepth=90, lfoShape=LFO_TRIANGLE, lfoDest=TO_CUTOFF,
              distort=25, ampAttack=0, ampRelease=8, octave=OCT_0, wheel=WHEEL_RATE),
        patch("REESE BASS", osc1=SAW, osc2=SAW, mix=64, detune=68, spread=12, cutoff=45,
              reso=15, ampAttack=0, ampRelease=12, octave=OCT_0),
        patch("SAW LEAD", osc1=SAW, osc2=SAW, mix=64, detune=67, cutoff=90, reso=25, glide=15,
              lfoRate=40, lfoShape=LFO_SINE, lfoDest=TO_PITCH, delay=30, time=60, feedback=40,
              ampRelease=20, wheel=WHEEL_DEPTH),
        patch("SQUARE LEAD", osc1=pulse(120), osc2=SQUARE, mix=64, cutoff=85, reso=20,
              lfoRate=38, lfoShape=LFO_SINE, lfoDest=TO_PITCH, delay=25, time=55, feedback=30,
              ampRelease=18, wheel=WHEEL_DEPTH),
        patch("FM LEAD", osc1=SINE, osc2=TRIANGLE, fm=55, mix=30, cutoff=110, filterAttack=0,
              filterDecay=60, filterSustain=80, ampRelease=20, delay=30, time=50, feedback=35,
              wheel=WHEEL_FM),
        patch("MONO GLIDE", osc1=SAW, osc2=SQUARE, mix=40, detune=66, cutoff=75, reso=35,
              glide=45, ampRelease=15, octave=OCT_1),
        patch("SCREAMER", osc1=SAW, osc2=SAW, mix=64, detune=69, cutoff=75, reso=80, distort=100,
              glide=10, delay=35, time=45, feedback=50, ampRelease=25, wheel=WHEEL_CUTOFF),
        patch("WHISTLE", osc1=SINE, cutoff=127, lfoRate=30, lfoDepth=20, lfoShape=LFO_SINE,
              lfoDest=TO_PITCH, ampAttack=15, ampRelease=30, delay=45, time=70, feedback=45,
              octave=OCT_2, glide=12),
        patch("CHIP LEAD", osc1=pulse(100), osc2=SQUARE, mix=64, cutoff=127, ampAttack=0,
              ampRelease=4, lfoRate=60, lfoDepth=12, lfoShape=LFO_SQUARE, lfoDest=TO_PITCH,
              octave=OCT_2),
        patch("BLUES LEAD", osc1=SAW, osc2=TRIANGLE, mix=50, cutoff=80, reso=30, glide=20,
              scale=BLUES, delay=35, time=65, feedback=40, ampRelease=22, wheel=WHEEL_DEPTH,
              lfoRate=36, lfoShape=LFO_SINE, lfoDest=TO_PITCH),
    ]),
    ("PADS + KEYS", [
        patch("WARM PAD", osc1=SAW, osc2=TRIANGLE, mix=64, detune=67, spread=24, cutoff=60,
              reso=10, ampAttack=70, ampRelease=80, filterAttack=60, filterDecay=80,
              filterSustain=70, filterRelease=80, lfoRate=8, lfoDepth=15, lfoShape=LFO_SINE,
              lfoDest=TO_CUTOFF, delay=40, time=90, feedback=50),
        patch("STRING PAD", osc1=SAW, osc2=SAW, mix=64, detune=66, spread=40, cutoff=80,
              ampAttack=55, ampRelease=70, lfoRate=30, lfoDepth=8, lfoShape=LFO_SINE,
              lfoDest=TO_PITCH, delay=30, time=85, feedback=40),
        patch("GLASS PAD", osc1=SINE, osc2=TRIANGLE, mix=50, fm=35, cutoff=110, ampAttack=60,
              ampRelease=90, delay=50, time=95, feedback=60, octave=OCT_2, wheel=WHEEL_FM),
        patch("DARK PAD", osc1=SAW, osc2=SQUARE, mix=64, detune=67, spread=20, cutoff=35,
              reso=25, ampAttack=80, ampRelease=100, filterAttack=90, filterDecay=100,
              filterSustain=80, filterRelease=100, octave=OCT_0),
        patch("SWEEP PAD", osc1=SAW, osc2=SAW, mix=64, detune=68, spread=30, cutoff=30, reso=60,
              filterAttack=100, filterDecay=110, filterSustain=90, filterRelease=100,
              lfoRate=5, lfoDepth=40, lfoShape=LFO_TRIANGLE, lfoDest=TO_CUTOFF, ampAttack=50,
              ampRelease=90),
        patch("CHOIR PAD", osc1=TRIANGLE, osc2=SINE, mix=64, spread=30, cutoff=70, morph=60,
              reso=30, lfoRate=28, lfoDepth=10, lfoShape=LFO_SINE, lfoDest=TO_PITCH,
              ampAttack=65, ampRelease=75, delay=35, time=90, feedback=45),
        patch("SPACE PAD", osc1=SAW, osc2=NOISE, mix=20, detune=80, cutoff=65, reso=40,
              ampAttack=90, ampRelease=110, delay=80, time=110, feedback=90, lfoRate=4,
              lfoDepth=35, lfoShape=LFO_SINE, lfoDest=TO_CUTOFF),
        patch("PWM PAD", osc1=pulse(100), osc2=SAW, mix=40, detune=66, cutoff=75, lfoRate=10,
              lfoDepth=60, lfoShape=LFO_TRIANGLE, lfoDest=TO_PWM, ampAttack=50, ampRelease=70,
              delay=30, time=80, feedback=40),
        patch("E-PIANO", osc1=SINE, osc2=SINE, fm=40, cutoff=100, ampAttack=0, ampDecay=70,
              ampSustain=40, ampRelease=30, lfoRate=28, lfoDepth=20, lfoShape=LFO_SINE,
              lfoDest=TO_AMP, wheel=WHEEL_DEPTH),
        patch("ORGAN", osc1=SINE, osc2=SQUARE, mix=50, cutoff=95, ampAttack=0, ampRelease=5,
              lfoRate=40, lfoDepth=15, lfoShape=LFO_SINE, lfoDest=TO_AMP, wheel=WHEEL_DEPTH),
        patch("CLAV", osc1=pulse(90), cutoff=80, reso=30, filterAttack=0, filterDecay=25,
              filterSustain=0, ampAttack=0, ampDecay=35, ampSustain=0, ampRelease=10),
        patch("BRASS", osc1=SAW, osc2=SAW, mix=64, detune=66, cutoff=45, reso=10, filterAttack=15,
              filterDecay=50, filterSustain=60, filterRelease=20, ampAttack=12, ampRelease=20,
              wheel=WHEEL_CUTOFF),
        patch("SOFT KEYS", osc1=TRIANGLE, osc2=SINE, mix=40, cutoff=70, ampAttack=0, ampDecay=80,
              ampSustain=30, ampRelease=40, delay=30, time=70, feedback=35),
        patch("MAJOR CHORDS", osc1=SAW, spread=CHORD_MAJOR, cutoff=70, reso=15, ampAttack=0,
              ampDecay=60, ampSustain=50, ampRelease=30, delay=25, time=75, feedback=30),
        patch("MINOR CHORDS", osc1=SAW, osc2=TRIANGLE, mix=30, spread=CHORD_MINOR, cutoff=65,
              reso=20, ampAttack=0, ampDecay=60, ampSustain=50, ampRelease=30, delay=25,
              time=75, feedback=30),
        patch("MAJ 7TH KEYS", osc1=TRIANGLE, osc2=SINE, mix=50, spread=CHORD_MAJ7, cutoff=85,
              ampAttack=0, ampDecay=75, ampSustain=35, ampRelease=45, delay=35, time=85,
              feedback=40),
    ]),
    ("PLUCKS + FX", [
        patch("SAW PLUCK", osc1=SAW, cutoff=40, reso=35, filterAttack=0, filterDecay=30,
              filterSustain=0, filterRelease=20, ampAttack=0, ampDecay=45, ampSustain=0,
              ampRelease=40, delay=35, time=70, feedback=45),
        patch("BELL", osc1=SINE, osc2=SINE, fm=85, cutoff=127, ampAttack=0, ampDecay=90,
              ampSustain=0, ampRelease=90, octave=OCT_2, delay=30, time=90, feedback=40),
        patch("MARIMBA", osc1=SINE, osc2=TRIANGLE, mix=30, cutoff=90, ampAttack=0, ampDecay=35,
              ampSustain=0, ampRelease=25, octave=OCT_2),
        patch("HARP", osc1=TRIANGLE, cutoff=75, filterAttack=0, filterDecay=40, filterSustain=20,
              ampAttack=0, ampDecay=70, ampSustain=0, ampRelease=60, delay=25, time=80,
              feedback=30),
        patch("POLY STAB", osc1=SAW, osc2=SAW, mix=64, detune=66, spread=CHORD_MINOR, cutoff=60,
              reso=25, filterAttack=0, filterDecay=25, filterSustain=10, ampAttack=0,
              ampDecay=30, ampSustain=0, ampRelease=20),
        patch("SQUARE PLUCK", osc2=SQUARE, mix=127, cutoff=50, reso=40, filterAttack=0,
              filterDecay=28, filterSustain=0, ampAttack=0, ampDecay=40, ampSustain=0,
              ampRelease=30, octave=OCT_2),
        patch("ECHO PLUCK", osc1=pulse(110), cutoff=55, reso=30, filterAttack=0, filterDecay=25,
              filterSustain=0, ampAttack=0, ampDecay=35, ampSustain=0, ampRelease=30,
              delay=90, time=88, feedback=80, wheel=WHEEL_DELAY),
        patch("STEEL DRUM", osc1=SINE, osc2=TRIANGLE, fm=50, mix=40, cutoff=100, ampAttack=0,
              ampDecay=50, ampSustain=0, ampRelease=35, octave=OCT_2),
        patch("NOISE SWEEP", osc2=NOISE, mix=127, detune=90, cutoff=20, reso=90,
              filterAttack=110, filterDecay=110, filterSustain=127, filterRelease=100,
              ampAttack=90, ampRelease=100),
        patch("WIND", osc2=NOISE, mix=127, detune=40, morph=64, reso=50, cutoff=60, lfoRate=6,
              lfoDepth=60, lfoShape=LFO_SINE, lfoDest=TO_CUTOFF, ampAttack=90, ampRelease=110),
        patch("LASER ZAP", osc1=SINE, osc2=SAW, fm=90, cutoff=110, filterInvert=ON,
              filterAttack=0, filterDecay=20, filterSustain=0, lfoRate=60, lfoDepth=100,
              lfoShape=LFO_SAW_INV, lfoDest=TO_PITCH, ampAttack=0, ampDecay=30, ampSustain=0,
              ampRelease=15, octave=OCT_2),
        patch("SIREN", osc1=TRIANGLE, cutoff=110, lfoRate=20, lfoDepth=110,
              lfoShape=LFO_TRIANGLE, lfoDest=TO_PITCH, ampRelease=30, delay=40, time=60,
              feedback=50),
        patch("ROBOT", osc2=SQUARE, mix=127, cutoff=45, reso=90, lfoRate=50, lfoDepth=90,
              lfoShape=LFO_SQUARE, lfoDest=TO_CUTOFF, distort=30, ampRelease=10),
        patch("THUNDER", osc2=NOISE, mix=127, detune=20, cutoff=15, reso=20, distort=60,
              ampAttack=10, ampDecay=110, ampSustain=0, ampRelease=110, octave=0),
        patch("UFO", osc1=SINE, osc2=SINE, fm=30, lfoRate=35, lfoDepth=80, lfoShape=LFO_SINE,
              lfoDest=TO_PITCH, delay=60, time=75, feedback=70, ampAttack=20, ampRelease=60),
        patch("DRONE", osc1=SAW, osc2=SAW, mix=64, detune=70, spread=50, cutoff=35, reso=70,
              lfoRate=3, lfoDepth=50, lfoShape=LFO_SINE, lfoDest=TO_CUTOFF, ampAttack=100,
              ampRelease=120, delay=70, time=100, feedback=95, octave=OCT_0),
        # A seventeenth patch: kept in the file but never shown, as the library reads 16 a bank.
        patch("SPARE DRONE", osc1=TRIANGLE, osc2=SQUARE, mix=64, detune=72, cutoff=50,
              reso=40, ampAttack=90, ampRelease=110, octave=OCT_0),
    ]),
]


def patchValues(changes):
    values = []
    for name, cc, init in PARAMETERS:
        if cc == 86:
            continue
        value = changes.get(name, init)
        assert 0 <= value <= 127, f"{name} = {value}"
        values.append((cc, value))
    return values


def render():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "", "<localPatches>"]
    for b, (bankName, patches) in enumerate(BANKS):
        lines.append(f"  <bank_{b} name={quoteattr(bankName)}>")
        for p, (patchName, changes) in enumerate(patches):
            attributes = " ".join(f'cc:{cc}="{v}"' for cc, v in patchValues(changes))
            lines.append(f"    <patch_{p} name={quoteattr(patchName)} {attributes}/>")
        lines.append(f"  </bank_{b}>")
    lines.append("</localPatches>")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    assert [len(p) for _, p in BANKS] == [16, 16, 17]
    target = pathlib.Path(__file__).with_name("factorySynthPatches.xml")
    target.write_text(render(), encoding="utf-8")
    print(f"wrote {target}")
