/*
 * Checks the sound distance between patches, per parameter and over a whole sound. Each parameter
 * is measured by its kind: knobs by the fraction of the range between two values, switches and
 * choices by whether the zone or choice differs, mixed parameters by part of each. Whole sounds
 * are compared by distance and by a similarity percent that only identical sounds reach at 100. A
 * fixed-seed random run checks range, symmetry and zero distance to itself over many pairs.
 */
#include "model/SoundDistance.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
namespace CC = SynthCC;

// One row of the per-parameter table: the controller, the two values compared and the distance
// expected between them.
struct DistanceCase
{
    const char* what;
    int controller;
    int a, b;
    double expected;
};

TEST (SoundDistance, EachParameterCountsAsItsKindIsHeard)
{
    // Rows pin the zones: a switch reads 0 to 63 as off and 64 up as on, so 0 and 63 are alike;
    // the lfoRate numbers 0 to 63 spread over one step in 63 each, while 63 against 64 crosses
    // into the names and counts 1.0; an osc1Wave pulse counts a half for its width, 0.5 across 64
    // to 127 and 0.5 / 63 for one step.
    const std::vector<DistanceCase> table {
        { "a knob one step off", CC::filterCutoff, 60, 61, 1.0 / 127 },
        { "a knob end to end", CC::filterCutoff, 0, 127, 1.0 },
        { "a knob the same", CC::aegRelease, 40, 40, 0.0 },
        { "fine tune end to end", CC::fineTune, 0, 127, 1.0 },
        { "a switch that differs", CC::fegInvert, 0, 127, 1.0 },
        { "a switch off both times", CC::fegInvert, 0, 63, 0.0 },
        { "a switch on both times", CC::fegInvert, 64, 127, 0.0 },
        { "values of the same wave", CC::osc2Wave, 10, 21, 0.0 },
        { "neighbouring waves", CC::osc2Wave, 21, 22, 1.0 },
        { "sine and noise", CC::osc2Wave, 10, 110, 1.0 },
        { "the pulse at both ends of its width", CC::osc1Wave, 64, 127, 0.5 },
        { "the pulse one step wider", CC::osc1Wave, 100, 101, 0.5 / 63 },
        { "saw and pulse", CC::osc1Wave, 50, 64, 1.0 },
        { "an LFO shape inverted", CC::lfoShape, 10, 20, 0.5 },
        { "two LFO shapes", CC::lfoShape, 10, 40, 1.0 },
        { "two LFO destinations", CC::lfoDestination, 10, 30, 1.0 },
        { "two scales", CC::scale, 10, 35, 1.0 },
        { "the wheel's destination within its zone", CC::modWheelAssign, 16, 23, 0.0 },
        { "a rate number one step off", CC::lfoRate, 10, 11, 1.0 / 63 },
        { "the rate numbers end to end", CC::lfoRate, 0, 63, 1.0 },
        { "a rate number and a rate name", CC::lfoRate, 63, 64, 1.0 },
        { "one rate name", CC::lfoRate, 64, 71, 0.0 },
        { "two rate names", CC::lfoRate, 64, 72, 1.0 },
        { "two spread chords", CC::spread, 64, 77, 1.0 },
        { "one octave apart", CC::octave, 66, 88, 0.2 },
        { "the lowest and highest octave", CC::octave, 0, 127, 1.0 },
        { "values the octave snaps together", CC::octave, 65, 66, 0.0 },
        { "one of the two syncs", CC::sync, 20, 50, 0.5 },
        { "both syncs", CC::sync, 20, 110, 1.0 },
        { "each sync the other way", CC::sync, 50, 80, 1.0 },
        { "a sync code the synth ignores reads as both off", CC::sync, 0, 20, 0.0 },
        { "not part of a sound", CC::volume, 0, 127, 0.0 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        EXPECT_NEAR (SoundDistance::parameterDistance (row.controller, row.a, row.b), row.expected, 1e-6);
        // Every row is checked both ways round, so no parameter's distance may depend on argument
        // order.
        EXPECT_NEAR (SoundDistance::parameterDistance (row.controller, row.b, row.a), row.expected, 1e-6);
    }
}

// Builds a sound from the initial patch values, indexed in the same order as the patch parameter
// list.
SoundDistance::Sound initSound()
{
    SoundDistance::Sound sound {};
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = (juce::uint16)PatchParameters::initialPatchValues[i];
    return sound;
}

// Takes the sound by value and returns a copy with one parameter's position set, leaving the
// caller's sound unchanged.
SoundDistance::Sound with (SoundDistance::Sound sound, int controller, int value)
{
    sound[(size_t)PatchParameters::positionOf (controller)] = (juce::uint16)value;
    return sound;
}

TEST (SoundDistance, SoundsAreAlikeInPercentOnlyIdenticalOnesFully)
{
    const auto init = initSound();
    const auto cutoffStep = with (init, CC::filterCutoff, 126);
    const auto invSwitched = with (init, CC::fegInvert, 127);
    const auto sameWave = with (init, CC::osc2Wave, 15); // still a sine

    EXPECT_EQ (SoundDistance::distance (init, init), 0.0);
    EXPECT_EQ (SoundDistance::similarityPercent (init, init), 100);
    EXPECT_EQ (SoundDistance::similarityPercent (init, sameWave), 100) << "other values of the same choice";
    // 99 and not 100 pins that even a one-step knob difference stays below full similarity.
    EXPECT_EQ (SoundDistance::similarityPercent (init, cutoffStep), 99) << "any difference is below 100";
    EXPECT_LT (SoundDistance::distance (init, cutoffStep), SoundDistance::distance (init, invSwitched))
        << "a switch that differs counts more than a knob one step off";
    EXPECT_EQ (SoundDistance::similarityPercent (init, invSwitched), 96); // 1 of 32 parameters fully apart

    // Builds, parameter by parameter, the value farthest from the initial one; the strict
    // comparison keeps the lowest value among equally far ones, and the -1 start lets value 0 win
    // even at distance 0.
    SoundDistance::Sound farthest = init;
    for (int i = 0; i < PatchParameters::count; ++i)
    {
        const int controller = PatchParameters::patchParameterList[(size_t)i];
        int best = 0;
        double bestDistance = -1;
        for (int v = 0; v < 128; ++v)
            if (const auto d = SoundDistance::parameterDistance (controller, init[(size_t)i], v); d > bestDistance)
                bestDistance = d, best = v;
        farthest[(size_t)i] = (juce::uint16)best;
    }
    // At most 5 rather than 0, since some parameters, such as volume, never count in a sound.
    EXPECT_LE (SoundDistance::similarityPercent (init, farthest), 5);
}

TEST (SoundDistance, IsSymmetricAndWithinItsRangeForAnySounds)
{
    // A fixed seed makes each run check the same 500 pairs, so a failure can be repeated.
    std::mt19937 random (29);
    std::uniform_int_distribution<int> value (0, 127);
    auto randomSound = [&]
    {
        SoundDistance::Sound sound {};
        for (auto& v : sound)
            v = (juce::uint16)value (random);
        return sound;
    };
    for (int i = 0; i < 500; ++i)
    {
        const auto a = randomSound(), b = randomSound();
        const double d = SoundDistance::distance (a, b);
        EXPECT_GE (d, 0.0);
        EXPECT_LE (d, 1.0);
        EXPECT_DOUBLE_EQ (d, SoundDistance::distance (b, a));
        // Holds for sounds of any values, not only the initial one.
        EXPECT_EQ (SoundDistance::distance (a, a), 0.0);
    }
}
} // namespace
