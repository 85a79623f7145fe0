/*
 * Holds the table of the synth's parameters and the conversions between what the pages show and
 * the data bytes sent. Lookups go through find, a linear search of the table by controller, and
 * most functions build on it. A choice is decoded to the index of the zone that holds a received
 * value, and encoded back to that choice's sent value. Rate and spread have 128 display texts,
 * numbers first and then runs of names; octave texts come in octaveInterval-wide zones. Pulse
 * width, fine tune, LFO shape and sync each pack a setting into one byte, with paired functions
 * going each way.
 */
#include "model/SynthParameterMap.h"

#include <cmath>

namespace
{
// The count is taken from the array itself, so a choice list always carries its own size.
template <std::size_t count> constexpr TableView<ParameterChoice> choiceList (const ParameterChoice (&items)[count])
{
    return { items, (int)count };
}

// Each choice gives a name, the value sent for it, and then a pair of bounds. In every list, the
// bounds cover 0..127 without gaps, and each sent value lies within its own pair.
constexpr ParameterChoice osc1Waves[] {
    { "SINE", 10, 0, 21 },
    { "TRIANGLE", 30, 22, 42 },
    { "SAW", 50, 43, 63 },
    // What the pulse really sends depends on its width; 77 is what the starting width of 127 sends.
    { "PULSE", 77, 64, 127 },
};

constexpr ParameterChoice osc2Waves[] {
    { "SINE", 10, 0, 21 },    { "TRIANGLE", 30, 22, 42 }, { "SAW", 50, 43, 63 },
    { "SQUARE", 65, 64, 85 }, { "NOISE", 110, 86, 127 },
};

constexpr ParameterChoice lfoDestinations[] {
    { "AMP", 10, 0, 21 }, { "FRQ", 30, 22, 42 },  { "CUT", 50, 43, 64 },
    { "FM", 70, 65, 85 }, { "MIX", 90, 86, 106 }, { "PWM", 110, 107, 127 },
};

// Index = wave * 2 + inverted, so the plain and inverted variant of a wave sit side by side.
constexpr ParameterChoice lfoShapes[] {
    { "SINE", 10, 0, 14 }, { "SINE INV", 20, 15, 31 }, { "TRIANGLE", 40, 32, 47 }, { "TRIANGLE INV", 50, 48, 63 },
    { "SAW", 70, 64, 79 }, { "SAW INV", 85, 80, 95 },  { "SQUARE", 100, 96, 120 }, { "SQUARE INV", 122, 121, 127 },
};

constexpr ParameterChoice keyboardScales[] {
    { "MAJOR", 10, 0, 24 },      { "MINOR", 35, 25, 49 },    { "DIMINISHED", 60, 50, 74 },
    { "AUGMENTED", 85, 75, 99 }, { "BLUES", 110, 100, 127 },
};

// The LIVE page's assign control reads value / 16 rounded halves up and held to
// 0..7; these zones are exactly that rule.
constexpr ParameterChoice modWheelTargets[] {
    { "CUTOFF", 0, 0, 7 },   { "RES", 16, 8, 23 }, { "MIX", 32, 24, 39 },     { "RATE", 48, 40, 55 },
    { "DEPTH", 64, 56, 71 }, { "FM", 80, 72, 87 }, { "SPREAD", 96, 88, 103 }, { "DELAY", 112, 104, 127 },
};

using Kind = ParameterKind;
namespace CC = SynthCC;

// Only choice parameters carry a zone list. continuous and mapped parameters are the ones blend
// moves smoothly; steppedText ones read their names from textListFor.
const SynthParameter parameters[] {
    { CC::modulationWheel, "MODW", Kind::continuous },
    { CC::glide, "GLIDE", Kind::continuous },
    { CC::volume, "VOLUME", Kind::continuous, {}, SynthParameterMap::volumeStart },
    { CC::distortion, "DISTORT", Kind::continuous },
    { CC::delayLevel, "DELAY", Kind::continuous },
    { CC::delayTime, "TIME", Kind::continuous },
    { CC::delayFeedback, "FEEDBACK", Kind::continuous },
    { CC::osc1Wave, "OSC-1 WAVE", Kind::choice, choiceList (osc1Waves) },
    { CC::osc2Wave, "OSC-2 WAVE", Kind::choice, choiceList (osc2Waves) },
    { CC::oscMix, "MIX", Kind::continuous },
    { CC::fmAmount, "FM", Kind::continuous },
    { CC::spread, "SPREAD", Kind::steppedText },
    { CC::fegAttack, "ATTACK", Kind::continuous },
    { CC::fegDecay, "DECAY", Kind::continuous },
    { CC::fegSustain, "SUSTAIN", Kind::continuous },
    { CC::fegRelease, "RELEASE", Kind::continuous },
    { CC::aegAttack, "ATTACK", Kind::continuous },
    { CC::aegDecay, "DECAY", Kind::continuous },
    { CC::aegSustain, "SUSTAIN", Kind::continuous },
    { CC::aegRelease, "RELEASE", Kind::continuous },
    { CC::detune, "DETUNE", Kind::continuous },
    { CC::fineTune, "FINE", Kind::mapped },
    { CC::fegInvert, "INV", Kind::onOffSwitch },
    { CC::filterMorph, "MORPH", Kind::continuous },
    { CC::filterCutoff, "CUTOFF", Kind::continuous },
    { CC::filterResonance, "RESO", Kind::continuous },
    { CC::lfoRate, "RATE", Kind::steppedText },
    { CC::lfoDepth, "DEPTH", Kind::continuous },
    { CC::lfoDestination, "DESTINATION", Kind::choice, choiceList (lfoDestinations) },
    { CC::lfoShape, "SHAPE", Kind::choice, choiceList (lfoShapes) },
    { CC::octave, "OCTAVE", Kind::steppedText },
    { CC::scale, "", Kind::choice, choiceList (keyboardScales) },
    { CC::modWheelAssign, "ASSIGN", Kind::choice, choiceList (modWheelTargets) },
    { CC::sustainPedal, "SUSTAIN", Kind::onOffSwitch },
    { CC::liveChannel, "CHANNEL", Kind::continuous },
    { CC::sync, "SYNC", Kind::packed },
};

// Holds any int to a data byte; the truncating conversions below rely on it to stay within 0..127.
int toDataByte (int value) { return juce::jlimit (0, 127, value); }

// Entries 0..63 are their own numbers as text, and then each name repeats run times. The runs must
// add up to 64, as the assertion checks: rate has 8 names of 8, spread 4 of 13 and one of 12.
juce::StringArray numbersThenNames (std::initializer_list<std::pair<const char*, int>> namesAndRuns)
{
    juce::StringArray texts;
    for (int i = 0; i < 64; ++i)
        texts.add (juce::String (i));
    for (const auto& [name, run] : namesAndRuns)
        for (int i = 0; i < run; ++i)
            texts.add (name);
    jassert (texts.size() == 128);
    return texts;
}
} // namespace

int SynthParameter::patchPosition() const { return PatchParameters::positionOf (controller); }

std::optional<int> SynthParameter::initValue() const
{
    // Only patch parameters have an initial patch value. The rest get nullopt, which defaultValue
    // replaces with the table's own default.
    const auto position = patchPosition();
    if (position < 0)
        return std::nullopt;
    return PatchParameters::initialPatchValues[(std::size_t)position];
}

namespace SynthParameterMap
{
TableView<SynthParameter> all() { return { parameters, (int)std::size (parameters) }; }

const SynthParameter* find (int controller)
{
    // Returns nullptr for a controller not in the table.
    for (const auto& parameter : parameters)
        if (parameter.controller == controller)
            return &parameter;
    return nullptr;
}

juce::String displayName (int controller)
{
    // An empty label, as the scale has, shows as SCALE; a controller outside the table shows as CC
    // and its number.
    if (const auto* parameter = find (controller); parameter != nullptr && *parameter->label != 0)
        return parameter->label;
    return controller == SynthCC::scale ? "SCALE" : "CC " + juce::String (controller);
}

juce::String describeChange (int controller, int from, int to)
{
    // For example, "CUTOFF 40 -> 64".
    return displayName (controller) + " " + juce::String (from) + " -> " + juce::String (to);
}

int defaultValue (int controller)
{
    if (const auto* parameter = find (controller))
        return parameter->initValue().value_or (parameter->defaultValue);
    // A controller outside the table defaults to 0.
    return 0;
}

const std::array<LiveKnob, liveKnobCount>& liveKnobs()
{
    namespace CC = SynthCC;
    static constexpr std::array<LiveKnob, liveKnobCount> knobs { {
        { "WAVE 1", CC::osc1Wave, "DISTORT", CC::distortion },
        { "MIX", CC::oscMix, "FM", CC::fmAmount },
        { "RATE", CC::lfoRate, "SHAPE", CC::lfoShape },
        { "DEPTH", CC::lfoDepth, "DEST", CC::lfoDestination },
        { "DETUNE", CC::detune, "FINE", CC::fineTune },
        { "SPREAD", CC::spread, "DELAY", CC::delayLevel },
        { "RESO", CC::filterResonance, "TIME", CC::delayTime },
        { "CUTOFF", CC::filterCutoff, "FEEDB", CC::delayFeedback },
    } };
    return knobs;
}

int modWheelTargetIndex (int value)
{
    // The value is held to 0..127 first. A value that no zone holds gives target 0, CUTOFF.
    return decodeChoice (SynthCC::modWheelAssign, juce::jlimit (0, 127, value)).value_or (0);
}

std::optional<int> decodeChoice (int controller, int value)
{
    const auto* parameter = find (controller);
    // A parameter without choices has no zones, so every value gives nullopt, as does any value
    // outside 0..127.
    if (parameter == nullptr || !isDataByte (value))
        return std::nullopt;

    // The first zone holding the value wins; since the zones do not overlap, there is only one.
    for (int i = 0; i < parameter->choices.size(); ++i)
        if (parameter->choices[i].holds (value))
            return i;
    return std::nullopt;
}

int encodeChoice (int controller, int index)
{
    const auto* parameter = find (controller);
    // A bad controller or index asserts in debug builds and returns -1, which is no choice's sent
    // value.
    if (parameter == nullptr || !juce::isPositiveAndBelow (index, parameter->choices.size()))
    {
        jassertfalse;
        return -1;
    }
    return parameter->choices[index].sentValue;
}

juce::String choiceName (int controller, int index)
{
    const auto* parameter = find (controller);
    // Same checks as encodeChoice, but it returns an empty name instead of -1 and does not assert.
    if (parameter == nullptr || !juce::isPositiveAndBelow (index, parameter->choices.size()))
        return {};
    return parameter->choices[index].name;
}

juce::StringArray choiceNames (int controller)
{
    juce::StringArray names;
    if (const auto* parameter = find (controller))
        for (const auto& choice : parameter->choices)
            names.add (choice.name);
    return names;
}

int pulseWidthToValue (double width)
{
    // The synth's own arithmetic: 127 - (width - 77) in single precision, truncated.
    return toDataByte ((int)(127.0f - ((float)width - (float)pulseWidthMin)));
}

// 204 is 127 + 77, so this inverts pulseWidthToValue: 104 gives back 100. The result is held to
// the width limits.
int valueToPulseWidth (int value) { return juce::jlimit (pulseWidthMin, pulseWidthMax, 204 - value); }

int osc1WaveValue (int wave, double pulseWidth)
{
    // Pulse sends its width; every other wave sends its choice's fixed value.
    return wave == Osc1Wave::pulse ? pulseWidthToValue (pulseWidth) : encodeChoice (SynthCC::osc1Wave, wave);
}

// fine -50..50 maps to (fine + 50) * 1.27, truncated: -50 gives 0, 0 gives 63, +1 gives 64 and +50
// gives 127.
int fineTuneToValue (double fine) { return toDataByte ((int)(((float)fine + 50.0f) * 127.0f / 100.0f)); }

int valueToFineTune (int value)
{
    value = toDataByte (value);
    // Rounds halves up: 63 gives 49.6 - 50 + 0.5 = 0.1, so nearest is 0. Since +1 sends 64, not
    // 63, the answer stays 0.
    const auto nearest = (int)std::floor ((float)value * 100.0f / 127.0f - 50.0f + 0.5f);

    // Sending truncates, so rounding alone reads a third of the editor's own
    // values back one step low (+1 goes out as 64 and 64 rounds to 0). A value
    // the editor sends always reads back as the setting that sent it.
    if (nearest < fineTuneMax && fineTuneToValue (nearest + 1) == value)
        return nearest + 1;
    return nearest;
}

// For example, triangle inverted is wave 1, index 3, and is sent as 50.
int lfoShapeValue (int wave, bool inverted) { return encodeChoice (SynthCC::lfoShape, wave * 2 + (inverted ? 1 : 0)); }

std::optional<LfoShape> decodeLfoShape (int value)
{
    // Reverses the index: a received 85 lies in the SAW INV zone, index 5, which gives wave 2,
    // inverted.
    if (const auto index = decodeChoice (SynthCC::lfoShape, value))
        return LfoShape { *index / 2, (*index % 2) == 1 };
    return std::nullopt;
}

int snapOctave (double value)
{
    // Rounds to the nearest multiple of octaveInterval, halves up, then holds the result to
    // 0..127, so a top multiple above 127 becomes 127.
    const auto steps = std::floor (value / octaveInterval + 0.5);
    return juce::jlimit (0, 127, (int)(steps * octaveInterval));
}

juce::String octaveText (int value) { return octaveTexts()[snapOctave (value)]; }

const juce::StringArray& rateTexts()
{
    static const auto texts = numbersThenNames ({ { "RT/8", 8 },
                                                  { "RT/4", 8 },
                                                  { "RT/2", 8 },
                                                  { "ROOT", 8 },
                                                  { "RT*1.5", 8 },
                                                  { "RT*2", 8 },
                                                  { "RT*2.5", 8 },
                                                  { "RT*3", 8 } });
    return texts;
}

const juce::StringArray& spreadTexts()
{
    static const auto texts =
        numbersThenNames ({ { "MAJOR", 13 }, { "MINOR", 13 }, { "7TH", 13 }, { "MAJ 7TH", 13 }, { "MAJ OCT", 12 } });
    return texts;
}

const juce::StringArray& octaveTexts()
{
    static const auto texts = []
    {
        juce::StringArray list;
        const char* names[] { "-2", "-1", "0", "1", "2", "3" };
        for (int value = 0; value < 128; ++value)
            list.add (names[juce::jmin (value / octaveInterval, 5)]);
        return list;
    }();
    return texts;
}

const juce::StringArray& textListFor (int controller)
{
    // A function-local static, so the empty list returned for other controllers stays valid after
    // the call.
    static const juce::StringArray none;
    switch (controller)
    {
        case SynthCC::lfoRate:
            return rateTexts();
        case SynthCC::spread:
            return spreadTexts();
        case SynthCC::octave:
            return octaveTexts();
        default:
            return none;
    }
}

TextSliderStyle textSliderStyle (int controller, int value)
{
    // The second number matches how many values one text covers: 8 per rate name, 13 per spread
    // name, octaveInterval per octave zone, and 1 per number.
    const bool names = value >= 64;
    switch (controller)
    {
        case SynthCC::lfoRate:
            return names ? TextSliderStyle { 0.2f, 8 } : TextSliderStyle { 0.4f, 1 };
        case SynthCC::spread:
            return names ? TextSliderStyle { 0.2f, 13 } : TextSliderStyle { 0.4f, 1 };
        case SynthCC::octave:
            return { 0.4f, octaveInterval };
        default:
            return { 0.4f, 1 };
    }
}

// Base 20, plus 30 for LFO sync and 60 for delay sync, which gives 20, 50, 80 or 110.
int packSync (bool lfoSync, bool delaySync) { return 20 + (lfoSync ? 30 : 0) + (delaySync ? 60 : 0); }

std::optional<SyncFlags> unpackSync (int value)
{
    // Only those four exact codes decode; any other value gives nullopt.
    switch (value)
    {
        case 20:
            return SyncFlags { false, false };
        case 50:
            return SyncFlags { true, false };
        case 80:
            return SyncFlags { false, true };
        case 110:
            return SyncFlags { true, true };
        default:
            return std::nullopt;
    }
}

juce::String syncButtonText (bool on) { return on ? "AUTO" : "OFF"; }
} // namespace SynthParameterMap
