#pragma once

#include "model/SynthParameterMap.h"

#include <juce_core/juce_core.h>

#include <array>

// How far apart two synth sounds are, over their 32 patch values, as a user
// hears them rather than as numbers: each parameter counts between 0 (the same)
// and 1 (as far apart as it goes), read through its kind. A knob counts its
// distance over its range; a switch, a wave or any other choice counts 1 when
// it differs, and nothing for values that pick the same choice; a text list
// counts its numbers as a knob and each name as a choice. So a switch that
// differs weighs as much as a knob turned from end to end, and one step of a
// knob weighs 1/127 of that. A few parameters are read more finely: the
// pulse's width inside the pulse wave, an LFO shape that is only inverted
// (half), and the two sync flags packed into one value (half each).
class SoundDistance final
{
public:
    using Sound = std::array<juce::uint16, PatchParameters::count>;

    // The distance of one parameter (a patch parameter's Control Change number)
    // between two values, 0..1.
    static double parameterDistance (int controller, int a, int b);

    // The mean of the 32 parameter distances: 0 for sounds heard the same, 1 for
    // sounds apart in every parameter.
    static double distance (const Sound& a, const Sound& b);

    // How alike two sounds are, in whole percent: 100 only for sounds heard the
    // same, 99 at most for any difference however small.
    static int similarityPercent (double distance);
    static int similarityPercent (const Sound& a, const Sound& b) { return similarityPercent (distance (a, b)); }
};
