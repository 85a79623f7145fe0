#pragma once

#include "device/MidiPorts.h"

#include <juce_core/juce_core.h>

// What the firmware update wizard may do with the device link: take the
// devices over (no handshakes while it shows), give them back, count the synths
// it waits for, and find the port of the synth to update, to lend it to the updater.
class UpdateModeControl
{
public:
    virtual ~UpdateModeControl() = default;

    virtual void enterUpdateMode() = 0;

    // Handshakes resume; the ports are rebuilt and every synth identified anew.
    virtual void leaveUpdateMode() = 0;

    // The same after a transfer: the rebooting synth is asked again and again until it answers.
    virtual void leaveUpdateModeAfterTransfer() = 0;

    // Outside update mode the identified synths; in it, 1 when a port of a synth
    // in its update mode is there, else 0.
    virtual int countPeltoDevices() const = 0;

    // The input port names of the devices, in device order.
    virtual juce::StringArray getInputPortNames() const = 0;

    // The output of the device with that input port name, to be lent to the
    // updater; nullptr when it is gone or has none. The link takes it back
    // (FirmwareService::forgetOutput) before it closes it.
    virtual MidiOutputPort* findOutputToLend (const juce::String& inputPortName) = 0;
};
