#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

// A device's tab in the main window. The device link reaches the tab only
// through this interface and the device index.
class DeviceUiTab
{
public:
    explicit DeviceUiTab (MainContentComponent* ownerToUse, int initialDeviceIndex = -1)
        : deviceIndex (initialDeviceIndex)
        , owner (ownerToUse)
    {
    }
    virtual ~DeviceUiTab() = default;

    virtual void setFirmwareInfo (juce::String deviceVersion, juce::String latestVersion, bool updateAvailable) = 0;
    virtual void handleDeviceMessage (juce::MidiMessage message, int byteCount) = 0;
    virtual void setDeviceIndex (int index) = 0;

    // Both hand over under the message manager's lock, whichever thread calls.
    void deliverDeviceMessage (const juce::MidiMessage& message, int byteCount)
    {
        const juce::MessageManagerLock lock;
        handleDeviceMessage (message, byteCount);
    }

    void deliverFirmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion,
                              bool updateAvailable)
    {
        const juce::MessageManagerLock lock;
        setFirmwareInfo (deviceVersion, latestVersion, updateAvailable);
    }

    int deviceIndex = -1;
    juce::Component* component = nullptr; // the concrete tab sets this to itself
    MainContentComponent* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (DeviceUiTab)
};
