#pragma once

#include <juce_core/juce_core.h>

// What the link keeps of one synth while it talks to it: whether the
// handshake still waits for the synth's first patch, the patch it last
// reported, and what it said about itself. The sound itself is the synth's
// model (SynthModel).
class DeviceState final
{
public:
    explicit DeviceState (const juce::String& typeTextToUse)
        : typeText (typeTextToUse)
    {
    }

    bool awaitingData = false;
    int patchNumber = 0;
    juce::String typeText;
    juce::String firmwareVersion { "1.0" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceState)
};
