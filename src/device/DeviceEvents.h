#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What the device link reports to the window: the content component implements
// it, and so does any test that wants to watch the link. Everything here is
// called on the message thread.
class DeviceEvents
{
public:
    virtual ~DeviceEvents() = default;

    // Device indices changed because records went or the list was rebuilt.
    // deviceIndices: the records that are synths, in list order.
    virtual void devicesRenumbered (const juce::Array<int>& deviceIndices) = 0;

    // A synth answered its handshake; deviceIndices: every synth identified so
    // far in the order they answered, the new one last.
    virtual void deviceIdentified (const juce::Array<int>& deviceIndices, const juce::String& typeText) = 0;

    // A synth was unplugged; its record still exists while this is raised.
    virtual void deviceRemoved (int deviceIndex) = 0;

    // Addressed by the synth's identity: an answer may come after the list was rebuilt.
    virtual void firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                               const juce::String& latestVersion, bool updateAvailable) = 0;

    // Firmware transfer progress, 1 to 100 each at most once, or -1 when it failed.
    virtual void updateProgress (int percent) = 0;
};
