#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

// A page inside a device tab. It updates its controls from device messages
// and ignores what it does not own.
class UiSection
{
public:
    UiSection() = default;
    virtual ~UiSection() = default;

    virtual void handleDeviceMessage (juce::MidiMessage message, int byteCount) = 0;

    void deliverDeviceMessage (const juce::MidiMessage& message, int byteCount)
    {
        const juce::MessageManagerLock lock;
        handleDeviceMessage (message, byteCount);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (UiSection)
};
