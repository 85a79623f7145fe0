/*
 * Implements the device record. It logs when the record is made and when it goes, and it closes
 * its ports. What its input receives is copied into the shared queue, tagged with its serial. It
 * sends on its output only after a well-formedness check. The only work done on a port thread is
 * the queue push. The destructor stops the input before any port object is released.
 */
#include "device/MidiDevice.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

MidiDevice::MidiDevice (IncomingMidiQueue& queueToUse, const juce::String& inputNameToUse,
                        const juce::String& outputNameToUse, juce::uint64 serialToUse)
    : inputName (inputNameToUse)
    , outputName (outputNameToUse)
    , serial (serialToUse)
    , queue (queueToUse)
{
    logToConsole ("MidiDevice: " + inputName + " + " + outputName);
}

MidiDevice::~MidiDevice()
{
    logToConsole ("~MidiDevice: " + inputName + " + " + outputName);

    // Closing the input waits for a callback in progress; after it nothing can
    // reach this record from a port thread any more.
    if (input != nullptr)
        input->stop();
    // The input is released first: its closing waits for a callback in progress, so no delivery
    // thread can still be inside portMessageReceived when state and output go.
    input.reset();
    state.reset();
    output.reset();
}

void MidiDevice::closePorts()
{
    if (input != nullptr)
        input->stop();
    output.reset();
}

void MidiDevice::portMessageReceived (MidiInputPort&, const juce::MidiMessage& message)
{
    // Only a copy, tagged with serial: if this record is deleted before the consumer runs, the
    // serial lets the entry be recognised and dropped.
    queue.push (serial, message);
}

void MidiDevice::send (const juce::MidiMessage& message, int deviceIndex)
{
    if (!PeltoProtocol::isWellFormed (message))
    {
        logToConsole ("Refused to send a malformed MIDI message to device " + juce::String (deviceIndex) + ": " +
                      PeltoProtocol::describeBytes (message));
        return;
    }

    // The malformed check comes first, so a bad message is logged even for a record without an
    // output; a record with no open output drops the rest silently.
    if (output == nullptr)
        return;

    // Only a record with the synth model and a device state gets its channel applied: with channel
    // 3, a control change with status 0xB0 goes out as 0xB2.
    const bool isSynth = model == PeltoProtocol::modelSynth && state != nullptr;
    const auto sent = isSynth ? PeltoProtocol::withChannel (message, channel) : message;
    output->sendMessageNow (sent);
    // trafficTap points at the manager's tap pointer, so a tap set or cleared later is seen here;
    // a foreign port is reported with an empty identity.
    if (trafficTap != nullptr && *trafficTap != nullptr)
        (*trafficTap)->midiTraffic (MidiTrafficTap::Direction::out, outputName, foreign ? juce::String() : getIdentity(),
                                    sent);
}
