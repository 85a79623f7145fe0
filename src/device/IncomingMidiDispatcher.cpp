/*
 * Drains the incoming MIDI queue on the message thread and routes each message by the device
 * record it came from. Each entry's source serial is resolved to a current index, rejected entries
 * are logged, traffic is shown, then the message is checked for well-formedness and split into
 * SysEx carrying the synth header and channel messages. SysEx commands go to the identification
 * (handshake, firmware version), to the record (channel), or to the synth's model or bank receiver
 * (patch dumps, names, mode reports, write acknowledgements). Channel messages from a foreign port
 * are offered to the foreign control listener and otherwise played to every synth with an output.
 */
#include "device/IncomingMidiDispatcher.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

namespace
{
// A patch dump or name carries its patch number first: one without it, or with a
// number outside the 16 slots, is logged and goes no further.
bool carriesValidPatch (int deviceIndex, std::optional<int> patch, const char* kind, const char* aboutPatch)
{
    const auto from = " from device " + juce::String (deviceIndex);
    if (!patch)
    {
        // A null patch means the dump or name could not be read at all.
        logToConsole (juce::String ("Ignored ") + kind + " without a patch number" + from);
        return false;
    }
    if (!PeltoProtocol::isValidSlot (*patch))
    {
        // For example: "Ignored a patch dump for patch 20 from device 3: patches are numbered 0 to
        // 15".
        logToConsole (juce::String ("Ignored ") + aboutPatch + " " + juce::String (*patch) + from +
                      ": patches are numbered 0 to 15");
        return false;
    }
    return true;
}
} // namespace

IncomingMidiDispatcher::IncomingMidiDispatcher (IncomingMidiQueue& queueToUse, PortPairing& recordsToUse,
                                                SynthIdentification& identificationToUse, DeviceSendPath& senderToUse)
    : queue (queueToUse)
    , records (recordsToUse)
    , identification (identificationToUse)
    , sender (senderToUse)
{
}

IncomingMidiDispatcher::~IncomingMidiDispatcher() { cancelPendingUpdate(); }

void IncomingMidiDispatcher::handleAsyncUpdate()
{
    // The member buffer lends its capacity; a nested drain (a callback that
    // handles pending messages itself) gets an empty one and cannot disturb this loop.
    std::vector<IncomingMidiQueue::Entry> work;
    work.swap (batch);
    // takeAll clears work and swaps it with the queue's list, so work holds everything queued and
    // the queue keeps work's old capacity.
    queue.takeAll (work);

    for (const auto& entry : work)
    {
        // The record may have gone since the message was queued: then it is dropped.
        const int index = records.findBySerial (entry.source);
        if (index < 0)
        {
            // Counted for getDroppedMessageCount.
            ++droppedMessages;
            continue;
        }

        if (entry.isRejected())
        {
            // The queue stores only a size instead of the message when it was empty or over its
            // size limit.
            if (entry.rejectedSize == 0)
                logToConsole ("Ignored an empty MIDI message from device " + juce::String (index));
            else
                logToConsole ("Ignored a MIDI message of " + juce::String (entry.rejectedSize) + " bytes from device " +
                              juce::String (index) + ": longer than any device message");
            continue;
        }

        // Shown before handling, so the tap also sees messages that handling then ignores.
        if (trafficTap != nullptr)
            showTraffic (MidiTrafficTap::Direction::in, *records.getDevice (index), entry.message);
        handleMessage (index, entry.message);
    }

    work.clear();
    // Clearing destroys the messages, and swapping back keeps the buffer's capacity for the next
    // drain.
    batch.swap (work);
}

void IncomingMidiDispatcher::handleMessage (int deviceIndex, const juce::MidiMessage& message)
{
    if (!PeltoProtocol::isWellFormed (message))
    {
        logToConsole ("Ignored a malformed MIDI message from device " + juce::String (deviceIndex) + ": " +
                      PeltoProtocol::describeBytes (message));
        return;
    }

    if (message.isSysEx())
    {
        // Only System Exclusive messages with the synth header concern us.
        if (PeltoProtocol::hasSynthHeader (message))
            handleDeviceSysEx (deviceIndex, message);
        // SysEx without the synth header is dropped without a log line.
        return;
    }

    handleChannelMessage (deviceIndex, message);
}

void IncomingMidiDispatcher::handleDeviceSysEx (int deviceIndex, const juce::MidiMessage& message)
{
    const auto parsed = PeltoProtocol::parse (message);
    if (!parsed)
    {
        logToConsole ("Ignored a Pelto message without a command from device " + juce::String (deviceIndex));
        return;
    }

    auto& device = *records.getDevice (deviceIndex);
    // These four commands read or write device.state; a record without a state drops them
    // silently, while handshake, patch write and channel reports need none.
    const bool needsState =
        parsed->command == PeltoProtocol::patchDump || parsed->command == PeltoProtocol::patchName ||
        parsed->command == PeltoProtocol::modeReport || parsed->command == PeltoProtocol::firmwareVersion;
    if (needsState && device.state == nullptr)
        return;

    switch (parsed->command)
    {
        case PeltoProtocol::handshake:
            // Whoever listens has bound the synth's object to the record by the time this returns.
            identification.handshakeReceived (deviceIndex, parsed->payloadByte (0));
            return;

        case PeltoProtocol::patchDump:
            handlePatchDump (deviceIndex, message);
            return;

        case PeltoProtocol::modeReport:
        {
            // A mode report is taken only during the handshake or once the record is complete.
            if (!device.state->awaitingData && !device.complete)
                return;
            if (const auto mode = PeltoProtocol::readMode (*parsed))
            {
                if (auto* model = modelOf (deviceIndex))
                    model->modeReported (*mode);
            }
            else
            {
                logToConsole ("Ignored a mode report without its mode from device " + juce::String (deviceIndex));
            }
            // During the handshake the mode report is answered by asking for the patch last
            // reported (patchNumber), which continues the handshake.
            if (device.state->awaitingData)
                sender.sendToDevice (deviceIndex, PeltoProtocol::patchNumberMessage (device.state->patchNumber));
            return;
        }

        case PeltoProtocol::patchName:
            handlePatchName (deviceIndex, message);
            return;

        case PeltoProtocol::patchWrite:
            // Only an acknowledged write reaches the model.
            if (PeltoProtocol::isPatchWriteAcknowledged (*parsed))
                if (auto* model = modelOf (deviceIndex))
                    model->patchWriteAcknowledged();
            return;

        case PeltoProtocol::firmwareVersion:
        {
            const auto version = PeltoProtocol::readFirmwareVersion (*parsed);
            if (!version)
            {
                logToConsole ("Ignored a firmware version report without its two numbers from device " +
                              juce::String (deviceIndex));
                return;
            }
            identification.firmwareVersionReceived (deviceIndex, *version);
            return;
        }

        case PeltoProtocol::midiChannel:
        {
            const auto channel = PeltoProtocol::readChannel (*parsed);
            // A missing channel is logged as -1; for example, 17 gives "Ignored a MIDI channel
            // report of 17 from device 2: channels are 1 to 16".
            if (!channel || !PeltoProtocol::isValidChannel (*channel))
            {
                logToConsole ("Ignored a MIDI channel report of " + juce::String (channel.value_or (-1)) +
                              " from device " + juce::String (deviceIndex) + ": channels are 1 to 16");
                return;
            }
            // The record keeps the channel even when no synth object is bound yet to take it.
            records.setChannel (deviceIndex, *channel);
            if (auto* model = modelOf (deviceIndex))
                model->setChannel (*channel);
            return;
        }

        default:
            return;
    }
}

void IncomingMidiDispatcher::handlePatchDump (int deviceIndex, const juce::MidiMessage& message)
{
    // handleDeviceSysEx parsed this message successfully before calling here, so the parse result
    // is present.
    const auto dump = PeltoProtocol::readPatchDump (*PeltoProtocol::parse (message));
    if (!carriesValidPatch (deviceIndex, dump ? std::optional<int> (dump->patch) : std::nullopt, "a patch dump",
                            "a patch dump for patch"))
        return;

    // Only the device being stepped through its patches feeds a bank receive; a
    // dump from any other synth meanwhile is its own current sound.
    auto* synth = synthOf (deviceIndex);
    if (auto* receiver = synth != nullptr ? synth->getBankReceiver() : nullptr)
    {
        // A bank dump leaves the device's patch number and its model untouched.
        receiver->bankPatchReceived (dump->patch, dump->values);
        return;
    }

    // State is present because handleDeviceSysEx drops patch dumps for records without one; the
    // number is kept even with no synth bound, for the handshake's later request.
    records.getDevice (deviceIndex)->state->patchNumber = dump->patch;
    if (synth != nullptr)
        synth->soundReported (dump->patch, dump->values);
}

void IncomingMidiDispatcher::handlePatchName (int deviceIndex, const juce::MidiMessage& message)
{
    const auto report = PeltoProtocol::readPatchName (*PeltoProtocol::parse (message));
    if (!carriesValidPatch (deviceIndex, report ? std::optional<int> (report->patch) : std::nullopt, "a patch name",
                            "the name of patch"))
        return;

    // The identification hears of every valid name, with or without a bound synth, and reports
    // whether this one completed it.
    const bool completed = identification.patchNameReceived (deviceIndex);

    auto* synth = synthOf (deviceIndex);
    if (synth == nullptr)
        return;
    // Unlike a dump, a name goes to the receiver and to the model alike.
    if (auto* receiver = synth->getBankReceiver())
        receiver->bankPatchNameReceived (report->patch, report->name);
    synth->getModel().patchNameReceived (report->patch, report->name);
    // Raised only after the model has the name.
    if (completed)
        synth->identificationCompleted();
}

void IncomingMidiDispatcher::handleChannelMessage (int deviceIndex, const juce::MidiMessage& message)
{
    if (records.getDevice (deviceIndex)->foreign)
    {
        // Only Control Changes are offered; one the listener takes is not passed through.
        if (message.isController() && foreignControls != nullptr &&
            foreignControls->foreignControlChange (records.getDevice (deviceIndex)->inputName, message))
            return;
        // An ordinary keyboard or controller plays every synth.
        if (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel())
            passThroughForeignMessage (message);
        return;
    }

    auto* model = modelOf (deviceIndex);
    // A synth record with no synth object bound ignores its channel messages, and anything but
    // controllers and notes is ignored too.
    if (model == nullptr)
        return;
    if (message.isController())
        model->set (message.getControllerNumber(), message.getControllerValue(), SynthModel::fromSynth);
    else if (message.isNoteOnOrOff())
        model->playNote (message.getNoteNumber(), message.getVelocity(), message.isNoteOn(), SynthModel::fromSynth);
}

void IncomingMidiDispatcher::passThroughForeignMessage (const juce::MidiMessage& message)
{
    for (int i = 0; i < records.getNumDevices(); ++i)
    {
        auto& device = *records.getDevice (i);
        // Foreign ports and records without an output are skipped.
        if (device.foreign || device.output == nullptr)
            continue;
        // Each synth's pages show what it is played, as if it came from its own
        // panel: they only show it, and the message goes out once, unchanged.
        if (auto* synth = device.synth.get())
        {
            auto& model = synth->getModel();
            if (message.isController())
                model.set (message.getControllerNumber(), message.getControllerValue(), SynthModel::fromKeyboard);
            else if (message.isNoteOnOrOff())
                model.playNote (message.getNoteNumber(), message.getVelocity(), message.isNoteOn(),
                                SynthModel::fromKeyboard);
            else
                model.setPitchBend (message.getPitchWheelValue(), SynthModel::fromKeyboard);
        }
        device.output->sendMessageNow (message); // checked for well-formedness on arrival
        if (trafficTap != nullptr)
            showTraffic (MidiTrafficTap::Direction::out, device, message);
    }
}

void IncomingMidiDispatcher::showTraffic (MidiTrafficTap::Direction direction, const MidiDevice& device,
                                          const juce::MidiMessage& message)
{
    trafficTap->midiTraffic (direction,
                             direction == MidiTrafficTap::Direction::in ? device.inputName : device.outputName,
                             device.foreign ? juce::String() : device.getIdentity(), message);
}

SynthModel* IncomingMidiDispatcher::modelOf (int deviceIndex) const
{
    auto* synth = synthOf (deviceIndex);
    return synth != nullptr ? &synth->getModel() : nullptr;
}

SynthEndpoint* IncomingMidiDispatcher::synthOf (int deviceIndex) const
{
    // Null while the record has no synth object bound, as for a foreign port.
    return records.getDevice (deviceIndex)->synth.get();
}
