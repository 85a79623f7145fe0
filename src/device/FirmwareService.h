#pragma once

#include "device/MidiPorts.h"
#include "device/MidiTrafficTap.h"

#include <juce_core/juce_core.h>

// What the program needs of the firmware updater: the latest synth firmware
// version, and a transfer to a port lent for the time of the transfer. There is
// one synth model, so nothing here asks which.
class FirmwareService
{
public:
    // The updater's results, delivered on the message thread in the order they happened.
    class Listener
    {
    public:
        virtual ~Listener() = default;

        // The answer to requestFirmwareInfo, for the synth that asked.
        virtual void firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                                   const juce::String& latestVersion, bool updateAvailable) = 0;

        // Transfer progress, 1 to 100, each value at most once per transfer, or -1
        // when the transfer failed.
        virtual void updateProgress (int percent) = 0;

        // The whole firmware image has been sent and the device reboots; raised
        // after the last updateProgress (100).
        virtual void firmwareTransferFinished() = 0;
    };

    virtual ~FirmwareService() = default;

    // One listener at a time; nullptr stops the results (those not yet delivered are dropped).
    virtual void setListener (Listener* listener) = 0;

    // Asks the server for the latest version; nothing is answered when it cannot be reached.
    // synthIdentity says whose question it was (see MidiDevice::getIdentity).
    virtual void requestFirmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion) = 0;

    // Downloads the latest firmware and plays it to the port, which is only borrowed
    // until the transfer ends or forgetOutput is called.
    virtual void startFirmwareUpdate (MidiOutputPort& output) = 0;

    // Called before a port is closed: once it returns the port is never touched again.
    // The firmware blocks it sends are shown to tap from now on (null: to nobody);
    // a block being sent is waited for.
    virtual void setTrafficTap (MidiTrafficTap*) {}

    virtual void forgetOutput (const MidiOutputPort& output) = 0;

    // "" until the server was read. Any thread.
    virtual juce::String getLatestFirmwareVersion() const = 0;

    // The result of the last connection check (true before the first). Any thread.
    virtual bool isServerReachable() const = 0;

    // True when the latest firmware is newer than the device's. Any thread.
    virtual bool isFirmwareUpdateAvailable (const juce::String& deviceVersion) const = 0;
};
