#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A page inside a device tab that reads the device's SysEx itself (message thread only).
class UiSection
{
public:
    UiSection() = default;
    virtual ~UiSection() = default;

    virtual void handleDeviceMessage (juce::MidiMessage message, int byteCount) = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (UiSection)
};
