#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

class SynthModel;

namespace juce
{
class Component;
}

// A device's tab in the main window. The device link reaches the tab only
// through this interface, its model and the device index, on the message thread.
class DeviceUiTab
{
public:
    explicit DeviceUiTab (int initialDeviceIndex = -1)
        : deviceIndex (initialDeviceIndex)
    {
    }
    virtual ~DeviceUiTab() = default;

    virtual void setFirmwareInfo (juce::String deviceVersion, juce::String latestVersion, bool updateAvailable) = 0;
    virtual void setDeviceIndex (int index) = 0;

    // The model of the tab's synth: the link writes what the synth sends into it.
    virtual SynthModel& getModel() = 0;

    void deliverFirmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion,
                              bool updateAvailable)
    {
        JUCE_ASSERT_MESSAGE_THREAD
        setFirmwareInfo (deviceVersion, latestVersion, updateAvailable);
    }

    // -1 while the tab's synth is being identified again: the tab sends nothing then.
    int deviceIndex = -1;
    // The synth the tab belongs to, across rebuilds of the device list.
    juce::String deviceIdentity;
    juce::Component* component = nullptr; // the concrete tab sets this to itself

private:
    JUCE_DECLARE_NON_COPYABLE (DeviceUiTab)
};
