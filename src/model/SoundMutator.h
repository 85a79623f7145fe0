#pragma once

#include "model/SoundDistance.h"

#include <juce_core/juce_core.h>

#include <array>

// New sounds from old ones, over the 32 patch values: MUTATE moves every
// unlocked parameter by a random step within its range and zones, RANDOM makes
// a sound from ranges that give usable sounds, BLEND goes from one sound to
// another. Every value made is one the synth reads as meant: a choice's own
// value, a switch's 0 or 127, one of the four sync codes, a snapped octave. A
// seed makes each result repeatable.
class SoundMutator final
{
public:
    using Sound = SoundDistance::Sound;
    // By patch position: true keeps the parameter out of MUTATE and RANDOM.
    using Locks = std::array<bool, PatchParameters::count>;

    // amountPercent 1..100 (held to it): a knob moves at most that share of its
    // range, a choice, switch or name changes with that likelihood.
    static Sound mutate (const Sound& sound, int amountPercent, juce::uint32 seed, const Locks& locks = {});

    // Locked parameters keep their values from `sound`.
    static Sound randomise (const Sound& sound, juce::uint32 seed, const Locks& locks = {});

    // position 0..1 (held to it): 0 gives a, 1 gives b, exactly; knobs move
    // between the two, everything stepped switches at the middle.
    static Sound blend (const Sound& a, const Sound& b, double position);

    // The range of values RANDOM draws a parameter's knob from (controller).
    struct Range
    {
        int lowest, highest;
    };
    static Range usableRange (int controller);
    // True for the parameters that BLEND moves (knobs), false for the stepped ones.
    static bool movesSmoothly (int controller);
};
