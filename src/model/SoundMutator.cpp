/*
 * Builds the MUTATE, RANDOM and BLEND results one patch position at a time. Each position is
 * mapped to its controller, and the controller decides how its value may move: as a knob, by
 * jumping among a fixed list of stepped values, or (for rate and spread) as a number knob mixed
 * with named zones. mutate and randomise both draw in patch order from one juce::Random seeded by
 * the caller, so the same sound and seed always give the same result. Locks only decide whether a
 * drawn value is kept. blend draws nothing and splits parameters by movesSmoothly.
 */
#include "model/SoundMutator.h"

#include <cmath>

namespace
{
namespace CC = SynthCC;

int controllerAt (size_t position) { return PatchParameters::patchParameterList[position]; }

// The values a stepped parameter may take, each one the synth reads as meant.
std::vector<int> steppedValues (int controller)
{
    std::vector<int> values;
    // Sync, octave and the FEG invert switch are not choice parameters in the map, so their lists
    // are written out here. For any other controller, only a choice parameter yields its sent
    // values. An empty result is what callers read as a knob.
    if (controller == CC::sync)
        return { 20, 50, 80, 110 };
    if (controller == CC::octave)
        return { 0, 22, 44, 66, 88, 110, 127 };
    if (controller == CC::fegInvert)
        return { 0, 127 };
    if (const auto* parameter = SynthParameterMap::find (controller);
        parameter != nullptr && parameter->kind == ParameterKind::choice)
        for (const auto& choice : parameter->choices)
            values.push_back (choice.sentValue);
    return values;
}

bool isTextList (int controller) { return controller == CC::lfoRate || controller == CC::spread; }

// Rate and spread: 0..63 are numbers (a knob), the values above are names of
// one zone each; a name is given as the first value of its zone.
std::vector<int> nameValues (int controller)
{
    std::vector<int> starts;
    const auto& texts = SynthParameterMap::textListFor (controller);
    for (int v = 64; v < 128; ++v)
        if (texts[v] != texts[v - 1] || v == 64)
            starts.push_back (v);
    return starts;
}

// values must not be empty; each entry is equally likely.
int pick (juce::Random& random, const std::vector<int>& values)
{
    return values[(size_t)random.nextInt ((int)values.size())];
}

int stepKnob (juce::Random& random, int value, int lowest, int highest, int amountPercent)
{
    // reach is the amount's share of the span, rounded up and at least 1. For example, span 127 at
    // 10% gives ceil(12.7) = 13, so the value moves by -13..13 and is then held to
    // lowest..highest. Span 63 at 1% still gives a reach of 1.
    const int reach = juce::jmax (1, (int)std::ceil ((highest - lowest) * amountPercent / 100.0));
    return juce::jlimit (lowest, highest, value + random.nextInt ({ -reach, reach + 1 }));
}

// nextInt (100) gives 0..99, so an amount of 100 always passes and 1 passes one draw in a hundred.
bool chance (juce::Random& random, int amountPercent) { return random.nextInt (100) < amountPercent; }

int mutateOne (juce::Random& random, int controller, int value, int amountPercent)
{
    if (controller == CC::osc1Wave)
    {
        // The pulse's width is a knob within the pulse's zone; the wave itself changes by chance.
        if (chance (random, amountPercent))
            return pick (random, steppedValues (controller));
        // Below 64 the value is a wave's own code and is kept as it is. In the pulse zone, the
        // width moves only within 77..127.
        return value >= 64 ? stepKnob (random, value, 77, 127, amountPercent) : value;
    }
    // Checked after osc1Wave, so that wave's pulse zone is never treated as a plain choice.
    if (const auto stepped = steppedValues (controller); !stepped.empty())
        return chance (random, amountPercent) ? pick (random, stepped) : value;
    if (isTextList (controller))
    {
        // A change picks, half and half, a number 0..63 or the first value of a named zone.
        // Without a change, a number is stepped within 0..63 and a name stays as it is.
        if (chance (random, amountPercent))
            return random.nextBool() ? random.nextInt (64) : pick (random, nameValues (controller));
        return value < 64 ? stepKnob (random, value, 0, 63, amountPercent) : value;
    }
    // Every other controller, unknown ones included, moves as a full-range knob.
    return stepKnob (random, value, 0, 127, amountPercent);
}

int randomOne (juce::Random& random, int controller)
{
    if (controller == CC::osc1Wave)
    {
        const int wave = pick (random, steppedValues (controller));
        // A picked pulse (77) gets its width from 77..127; the end of nextInt's range is
        // exclusive, hence 128.
        return wave >= 64 ? random.nextInt ({ 77, 128 }) : wave;
    }
    if (controller == CC::octave)
        return pick (random, { 44, 66, 88 }); // far octaves rarely make a usable sound
    if (controller == CC::osc2Wave)
        return pick (random, { 10, 30, 50, 65 }); // noise alone is no instrument
    if (const auto stepped = steppedValues (controller); !stepped.empty())
        return pick (random, stepped);
    // Rate and spread also land here, because steppedValues has nothing for them, so RANDOM gives
    // them only numbers 0..63 and never a name.
    const auto range = SoundMutator::usableRange (controller);
    return random.nextInt ({ range.lowest, range.highest + 1 });
}
} // namespace

SoundMutator::Range SoundMutator::usableRange (int controller)
{
    // Controllers not listed get the full 0..127; lfoRate and spread are held to their number
    // half.
    switch (controller)
    {
        case CC::filterCutoff:
            return { 30, 127 };
        case CC::filterResonance:
            return { 0, 100 };
        case CC::aegAttack:
            return { 0, 60 };
        case CC::aegSustain:
            return { 40, 127 };
        case CC::aegRelease:
            return { 0, 80 };
        case CC::distortion:
            return { 0, 40 };
        case CC::delayLevel:
            return { 0, 70 };
        case CC::delayFeedback:
            return { 0, 90 };
        case CC::fmAmount:
            return { 0, 60 };
        case CC::glide:
            return { 0, 30 };
        case CC::fineTune:
            return { 53, 73 };
        case CC::lfoDepth:
            return { 0, 80 };
        case CC::lfoRate:
        case CC::spread:
            return { 0, 63 };
        default:
            return { 0, 127 };
    }
}

bool SoundMutator::movesSmoothly (int controller)
{
    // A controller missing from the map counts as stepped, so blend switches it at the middle.
    const auto* parameter = SynthParameterMap::find (controller);
    return parameter != nullptr &&
           (parameter->kind == ParameterKind::continuous || parameter->kind == ParameterKind::mapped);
}

SoundMutator::Sound SoundMutator::mutate (const Sound& sound, int amountPercent, juce::uint32 seed, const Locks& locks)
{
    // An out-of-range amount is held to 1..100 rather than refused. Each stored value is likewise
    // held to 0..127 before it moves.
    const int amount = juce::jlimit (1, 100, amountPercent);
    juce::Random random ((juce::int64)seed);
    Sound result = sound;
    for (size_t i = 0; i < result.size(); ++i)
    {
        // Drawn for every parameter, locked or not, so a lock changes nothing else a seed gives.
        const int moved = mutateOne (random, controllerAt (i), juce::jlimit (0, 127, (int)sound[i]), amount);
        if (!locks[i])
            result[i] = (juce::uint16)moved;
    }
    return result;
}

SoundMutator::Sound SoundMutator::randomise (const Sound& sound, juce::uint32 seed, const Locks& locks)
{
    juce::Random random ((juce::int64)seed);
    Sound result = sound;
    for (size_t i = 0; i < result.size(); ++i)
    {
        // As in mutate, the draw is made for locked positions too, so the seed's sequence stays
        // the same whatever is locked.
        const int made = randomOne (random, controllerAt (i));
        if (!locks[i])
            result[i] = (juce::uint16)made;
    }
    return result;
}

SoundMutator::Sound SoundMutator::blend (const Sound& a, const Sound& b, double position)
{
    // Holding position to 0..1 makes the ends exact: a + (b - a) * 1 is b.
    const double t = juce::jlimit (0.0, 1.0, position);
    Sound result {};
    for (size_t i = 0; i < result.size(); ++i)
    {
        // Knobs are interpolated and rounded: a 20, b 100 at 0.25 gives 40. Stepped values take a
        // below 0.5 and b from 0.5 on, so 0.5 already gives b.
        if (movesSmoothly (controllerAt (i)))
            result[i] = (juce::uint16)juce::roundToInt ((double)a[i] + ((double)b[i] - (double)a[i]) * t);
        else
            result[i] = t < 0.5 ? a[i] : b[i];
    }
    return result;
}
