/*
 * Runs SoundMutator's mutate, randomise and blend over thousands of seeds and random sounds from
 * fixed-seed mt19937 generators, so each run checks the same inputs. readsAsMeant uses
 * SynthParameterMap to judge whether a value is one the editor itself would send for its
 * parameter's kind. The tests apply it to values that changed, and also check locks, repeatability
 * per seed, how far and where smoothly moving parameters land, and blend endpoints.
 */
#include "model/SoundMutator.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
namespace CC = SynthCC;
using Sound = SoundMutator::Sound;

// A value the synth reads as the editor means it.
::testing::AssertionResult readsAsMeant (int controller, int value)
{
    // The range check comes first, so the decoders below only see values in 0..127.
    if (value < 0 || value > 127)
        return ::testing::AssertionFailure() << "CC " << controller << " value " << value << " outside 0..127";
    // parameter is used unchecked; callers pass only controllers from patchParameterList, each of
    // which the map tests expect to find.
    const auto* parameter = SynthParameterMap::find (controller);
    bool ok = true;
    switch (parameter->kind)
    {
        case ParameterKind::choice:
            // A choice value must decode and encode back to itself, so SAW's sent 50 passes but
            // 45, also in its zone, fails; OSC-1 values from 64 lie in the pulse zone, where the
            // value carries the pulse width, so any value from 77 up passes there.
            ok = SynthParameterMap::decodeChoice (controller, value).has_value() &&
                 (controller == CC::osc1Wave && value >= 64
                      ? value >= 77
                      : SynthParameterMap::encodeChoice (
                            controller, *SynthParameterMap::decodeChoice (controller, value)) == value);
            break;
        case ParameterKind::onOffSwitch:
            ok = value == 0 || value == 127;
            break;
        case ParameterKind::packed:
            ok = SynthParameterMap::unpackSync (value).has_value();
            break;
        case ParameterKind::steppedText:
            // Only the octave must already sit on a snapped value; the other stepped parameters
            // accept any value.
            ok = controller != CC::octave || SynthParameterMap::snapOctave (value) == value;
            break;
        // Continuous and mapped parameters accept every value in 0..127.
        default:
            break;
    }
    return ok ? ::testing::AssertionSuccess()
              : ::testing::AssertionFailure() << "CC " << controller << " value " << value << " is no value it sends";
}

Sound randomValues (std::mt19937& random)
{
    std::uniform_int_distribution<int> value (0, 127);
    Sound sound {};
    // Each call draws the next values from the shared generator.
    for (auto& v : sound)
        v = (juce::uint16)value (random);
    return sound;
}

Sound initSound()
{
    Sound sound {};
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = (juce::uint16)PatchParameters::initialPatchValues[i];
    return sound;
}

TEST (SoundMutator, MutateKeepsLocksRangesAndZonesOverManySeeds)
{
    std::mt19937 random (4);
    for (juce::uint32 seed = 1; seed <= 2000; ++seed)
    {
        const Sound start = seed % 2 == 0 ? initSound() : randomValues (random);
        // amount runs over 1..100; e.g. seed 3 gives 1 + 111 % 100 = 12.
        const int amount = 1 + (int)(seed * 37 % 100);
        SoundMutator::Locks locks {};
        // About one position in four is locked.
        for (auto& lock : locks)
            lock = random() % 4 == 0;

        const auto mutated = SoundMutator::mutate (start, amount, seed, locks);
        EXPECT_EQ (mutated, SoundMutator::mutate (start, amount, seed, locks)) << "a seed repeats its mutation";
        for (size_t i = 0; i < mutated.size(); ++i)
        {
            const int controller = PatchParameters::patchParameterList[i];
            SCOPED_TRACE (juce::String ("seed ") + juce::String (seed) + " CC " + juce::String (controller));
            if (locks[i])
            {
                EXPECT_EQ (mutated[i], start[i]) << "a locked parameter stays";
                continue;
            }
            // Unchanged values are skipped because a random start need not hold values the editor
            // would send.
            if (mutated[i] == start[i])
                continue;
            EXPECT_TRUE (readsAsMeant (controller, mutated[i]));
            // The bound rounds up: amount 12 allows ceil(15.24) = 16 steps.
            if (SoundMutator::movesSmoothly (controller))
                EXPECT_LE (std::abs ((int)mutated[i] - (int)start[i]), (int)std::ceil (127 * amount / 100.0))
                    << "a knob moves at most the amount of its range";
        }
    }
}

// Locking the cutoff must not shift the random draws for other parameters: the free mutation with
// the cutoff put back equals the locked one, seed by seed.
TEST (SoundMutator, ALockChangesNothingElseTheSeedGives)
{
    const auto start = initSound();
    SoundMutator::Locks cutoffLocked {};
    const auto cutoff = (size_t)PatchParameters::positionOf (CC::filterCutoff);
    cutoffLocked[cutoff] = true;
    for (juce::uint32 seed = 1; seed <= 200; ++seed)
    {
        auto free = SoundMutator::mutate (start, 50, seed);
        const auto locked = SoundMutator::mutate (start, 50, seed, cutoffLocked);
        free[cutoff] = start[cutoff];
        EXPECT_EQ (free, locked);
    }
}

TEST (SoundMutator, RandomMakesUsableSoundsAndKeepsLocks)
{
    const auto start = initSound();
    SoundMutator::Locks locks {};
    locks[(size_t)PatchParameters::positionOf (CC::aegSustain)] = true;
    int different = 0;
    for (juce::uint32 seed = 1; seed <= 2000; ++seed)
    {
        const auto sound = SoundMutator::randomise (start, seed, locks);
        EXPECT_EQ (sound, SoundMutator::randomise (start, seed, locks));
        // Neighbouring seeds are compared, and every one of the 2000 must differ from the next.
        different += sound != SoundMutator::randomise (start, seed + 1, locks) ? 1 : 0;
        for (size_t i = 0; i < sound.size(); ++i)
        {
            const int controller = PatchParameters::patchParameterList[i];
            SCOPED_TRACE (juce::String ("seed ") + juce::String (seed) + " CC " + juce::String (controller));
            if (locks[i])
            {
                EXPECT_EQ (sound[i], start[i]);
                continue;
            }
            EXPECT_TRUE (readsAsMeant (controller, sound[i]));
            if (SoundMutator::movesSmoothly (controller))
            {
                const auto range = SoundMutator::usableRange (controller);
                EXPECT_GE ((int)sound[i], range.lowest);
                EXPECT_LE ((int)sound[i], range.highest);
            }
        }
    }
    EXPECT_EQ (different, 2000) << "each seed makes a sound of its own";
}

TEST (SoundMutator, BlendEndsAreTheTwoSoundsExactlyAndSteppedValuesSwitchAtTheMiddle)
{
    std::mt19937 random (9);
    for (int round = 0; round < 500; ++round)
    {
        const auto a = randomValues (random), b = randomValues (random);
        EXPECT_EQ (SoundMutator::blend (a, b, 0.0), a);
        EXPECT_EQ (SoundMutator::blend (a, b, 1.0), b);
        // t outside 0..1 is held to the nearer end.
        EXPECT_EQ (SoundMutator::blend (a, b, -3.0), a);
        EXPECT_EQ (SoundMutator::blend (a, b, 7.0), b);

        // t runs over 0.01..0.99; round 49 gives exactly 0.5, where stepped values already take
        // b's value.
        const double t = (round % 99 + 1) / 100.0;
        const auto mixed = SoundMutator::blend (a, b, t);
        for (size_t i = 0; i < mixed.size(); ++i)
        {
            const int controller = PatchParameters::patchParameterList[i];
            if (SoundMutator::movesSmoothly (controller))
            {
                EXPECT_GE (mixed[i], std::min (a[i], b[i]));
                EXPECT_LE (mixed[i], std::max (a[i], b[i]));
            }
            else
            {
                EXPECT_EQ (mixed[i], t < 0.5 ? a[i] : b[i]) << "CC " << controller << " at " << t;
            }
        }
    }
}
} // namespace
