#pragma once

#include "device/DeviceState.h"
#include "device/IncomingMidiQueue.h"
#include "device/MidiPorts.h"
#include "device/MidiTrafficTap.h"
#include "device/SynthEndpoint.h"

#include <juce_core/juce_core.h>

#include <memory>

// The device manager's record of one physical device: its paired input and
// output port, how far its identification has come, and, once it is known as
// a synth, the program's object of that synth its messages go to.
// The record owns its ports; what its input receives goes into the queue it is given.
class MidiDevice final : public MidiPortCallback
{
public:
    MidiDevice (IncomingMidiQueue& queue, const juce::String& inputName, const juce::String& outputName,
                juce::uint64 serial);
    ~MidiDevice() override;

    // Stops the input and closes the output; the input port object is kept
    // until the record goes, as the record's destructor closes it.
    void closePorts();

    // Who the device is across rebuilds of the record list: the system's
    // identifiers of its two ports. Two synths with the same port names differ
    // here; a synth plugged again may come back as another one (ALSA gives it
    // new identifiers), but its record and tab went when it was unplugged.
    juce::String getIdentity() const { return inputIdentifier + "+" + outputIdentifier; }

    // Port thread: hands the message to the queue and returns.
    void portMessageReceived (MidiInputPort& source, const juce::MidiMessage& message) override;

    // Sends on the output, with the synth's channel put into channel messages;
    // a malformed message is logged and refused (a synth takes a stray status
    // byte as the start of another message). deviceIndex is for the log line.
    void send (const juce::MidiMessage& message, int deviceIndex);

    juce::uint8 handshakesSent = 0;
    bool replied = false;
    bool complete = false;
    bool foreign = true;
    int model = -1;
    const juce::String inputName;  // for people: unique in its list, see PortPairing::makeNamesUnique
    const juce::String outputName; // for people; derived from the input's name until an output is found
    juce::String inputIdentifier;  // the system's, once the record has an input
    juce::String outputIdentifier; // the system's, once the record has an output
    bool hasInput = false;
    bool hasOutput = false;
    int inputPortIndex = -1;
    int outputPortIndex = -1;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
    std::unique_ptr<DeviceState> state;
    juce::WeakReference<SynthEndpoint> synth; // none: what the synth sends of its sound goes nowhere
    MidiTrafficTap* const* trafficTap = nullptr; // the link's tap (null while nobody watches), shown what is sent
    int channel = 1;

    // Unique for the life of the manager: queued messages name their record by it.
    const juce::uint64 serial;

private:
    IncomingMidiQueue& queue;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiDevice)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDevice)
};
