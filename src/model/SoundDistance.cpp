#include "model/SoundDistance.h"

#include <cmath>
#include <vector>

namespace
{
// What one value of a parameter means for the distance: the choice or name it
// picks (its zone) and where it lies on the parameter's knob, 0..1, inside that zone.
struct Reading
{
    int zone = 0;
    float place = 0.0f;
};

constexpr int valueCount = 128;
using ParameterReadings = std::array<Reading, valueCount>;

ParameterReadings readTextList (int controller)
{
    // Entries that are numbers lie on one knob from the lowest to the highest
    // number; every name is a zone of its own.
    const auto& texts = SynthParameterMap::textListFor (controller);
    auto isNumber = [] (const juce::String& text) { return text.trimStart().containsOnly ("-0123456789"); };
    int lowest = 0, highest = 0;
    bool any = false;
    for (const auto& text : texts)
        if (isNumber (text))
        {
            const int n = text.getIntValue();
            lowest = any ? juce::jmin (lowest, n) : n;
            highest = any ? juce::jmax (highest, n) : n;
            any = true;
        }
    const float span = (float)juce::jmax (1, highest - lowest);

    ParameterReadings readings;
    juce::StringArray names;
    for (int v = 0; v < valueCount; ++v)
    {
        const auto& text = texts[controller == SynthCC::octave ? SynthParameterMap::snapOctave (v) : v];
        if (isNumber (text))
            readings[(size_t)v] = { 0, (float)(text.getIntValue() - lowest) / span };
        else
        {
            names.addIfNotAlreadyThere (text);
            readings[(size_t)v] = { 1 + names.indexOf (text), 0.0f };
        }
    }
    return readings;
}

ParameterReadings readParameter (int controller)
{
    ParameterReadings readings;
    const auto* parameter = SynthParameterMap::find (controller);
    if (parameter == nullptr)
        return readings;

    switch (parameter->kind)
    {
        case ParameterKind::continuous:
        case ParameterKind::mapped:
            for (int v = 0; v < valueCount; ++v)
                readings[(size_t)v] = { 0, (float)v / 127.0f };
            break;
        case ParameterKind::onOffSwitch:
            for (int v = 0; v < valueCount; ++v)
                readings[(size_t)v] = { SynthParameterMap::switchIsOn (v) ? 1 : 0, 0.0f };
            break;
        case ParameterKind::choice:
            for (int v = 0; v < valueCount; ++v)
            {
                // A value in no zone changes nothing on the synth: a zone of its own.
                const auto choice = SynthParameterMap::decodeChoice (controller, v);
                readings[(size_t)v] = { choice.value_or (-1), 0.0f };
                // The pulse's width is a knob inside the pulse wave, worth half a wave.
                if (controller == SynthCC::osc1Wave && choice == Osc1Wave::pulse)
                    readings[(size_t)v].place = 0.5f * (float)(v - 64) / 63.0f;
            }
            break;
        case ParameterKind::steppedText:
            readings = readTextList (controller);
            break;
        case ParameterKind::packed:
            for (int v = 0; v < valueCount; ++v)
            {
                // A code the synth does not understand leaves both syncs as a fresh synth has them: off.
                const auto flags =
                    SynthParameterMap::unpackSync (v).value_or (SynthParameterMap::SyncFlags { false, false });
                readings[(size_t)v] = { (flags.lfoSync ? 1 : 0) | (flags.delaySync ? 2 : 0), 0.0f };
            }
            break;
    }
    return readings;
}

const std::array<ParameterReadings, PatchParameters::count>& patchReadings()
{
    static const auto table = []
    {
        std::array<ParameterReadings, PatchParameters::count> made;
        for (int i = 0; i < PatchParameters::count; ++i)
            made[(size_t)i] = readParameter (PatchParameters::patchParameterList[(size_t)i]);
        return made;
    }();
    return table;
}

double zoneDistance (int controller, int zoneA, int zoneB)
{
    if (controller == SynthCC::lfoShape && zoneA >= 0 && zoneB >= 0 && zoneA / 2 == zoneB / 2)
        return 0.5; // the same wave, once inverted
    if (controller == SynthCC::sync)
        return 0.5 * ((((zoneA ^ zoneB) & 1) != 0 ? 1 : 0) + (((zoneA ^ zoneB) & 2) != 0 ? 1 : 0));
    return 1.0;
}

double readingDistance (int position, int a, int b)
{
    const auto& readings = patchReadings()[(size_t)position];
    const auto& ra = readings[(size_t)juce::jlimit (0, 127, a)];
    const auto& rb = readings[(size_t)juce::jlimit (0, 127, b)];
    if (ra.zone != rb.zone)
        return zoneDistance (PatchParameters::patchParameterList[(size_t)position], ra.zone, rb.zone);
    return std::abs ((double)ra.place - (double)rb.place);
}
} // namespace

double SoundDistance::parameterDistance (int controller, int a, int b)
{
    const int position = PatchParameters::positionOf (controller);
    return position < 0 ? 0.0 : readingDistance (position, a, b);
}

double SoundDistance::distance (const Sound& a, const Sound& b)
{
    double sum = 0.0;
    for (int i = 0; i < PatchParameters::count; ++i)
        if (a[(size_t)i] != b[(size_t)i])
            sum += readingDistance (i, a[(size_t)i], b[(size_t)i]);
    return sum / PatchParameters::count;
}

int SoundDistance::similarityPercent (double distance)
{
    if (distance <= 0.0)
        return 100;
    return juce::jlimit (0, 99, (int)std::floor ((1.0 - distance) * 100.0));
}
