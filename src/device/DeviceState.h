#pragma once

#include "model/SynthParameterMap.h"

#include <juce_core/juce_core.h>

#include <array>

// What the program knows of one synth's sound: the current patch values, a
// second value set for the preset page's compare function, and what the synth
// reported about itself.
class DeviceState final
{
public:
    using Values = std::array<juce::uint16, PatchParameters::count>;

    explicit DeviceState (const juce::String& typeTextToUse)
        : typeText (typeTextToUse)
    {
    }

    // Both value sets always hold all 32 positions, so a value written at a
    // position lands there even before the synth sent its first patch dump.
    static int read (const Values& list, int position)
    {
        return juce::isPositiveAndBelow (position, PatchParameters::count) ? list[(size_t)position] : 0;
    }

    static void write (Values& list, int position, int value)
    {
        if (juce::isPositiveAndBelow (position, PatchParameters::count))
            list[(size_t)position] = (juce::uint16)value;
    }

    bool awaitingData = false;
    Values values {};
    int patchNumber = 0;
    Values alternateValues {};
    // While on, patch Control Changes are recorded into alternateValues (the preset page's COMPARE).
    bool compareMode = false;
    juce::String typeText;
    juce::String firmwareVersion { "1.0" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceState)
};
