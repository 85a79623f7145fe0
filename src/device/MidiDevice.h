#pragma once

#include "device/BankReceiver.h"
#include "device/DeviceState.h"
#include "device/MidiPorts.h"

#include <juce_core/juce_core.h>

#include <memory>

class PeltoManager;

// The device manager's record of one physical device: its paired input and
// output port, how far its identification has come, and the mirror of its
// sound once it is known as a synth. The record owns its ports.
class MidiDevice final : public MidiPortCallback
{
public:
    MidiDevice (PeltoManager& owner, const juce::String& inputName, const juce::String& outputName,
                juce::uint64 serial);
    ~MidiDevice() override;

    // Stops the input and closes the output; the input port object is kept
    // until the record goes, as the record's destructor closes it.
    void closePorts();

    // Who the device is across rebuilds of the record list: its paired port names.
    juce::String getIdentity() const { return inputName + "+" + outputName; }

    // Port thread: hands the message to the manager's queue and returns.
    void portMessageReceived (MidiInputPort& source, const juce::MidiMessage& message) override;

    juce::uint8 handshakesSent = 0;
    bool replied = false;
    bool complete = false;
    bool foreign = true;
    int model = -1;
    const juce::String inputName;
    const juce::String outputName;
    bool hasInput = false;
    bool hasOutput = false;
    int inputPortIndex = -1;
    int outputPortIndex = -1;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
    std::unique_ptr<DeviceState> state;
    int channel = 1;
    BankReceiver* bankReceiver = nullptr; // set while a bank is received from this device
    PeltoManager& owner;

    // Unique for the life of the manager: queued messages name their record by it.
    const juce::uint64 serial;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDevice)
};
