#include "device/IncomingMidiDispatcher.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

namespace
{
constexpr int channelMessageByteCount = 3;
} // namespace

IncomingMidiDispatcher::IncomingMidiDispatcher (IncomingMidiQueue& queueToUse, PortPairing& recordsToUse,
                                                SynthIdentification& identificationToUse, SoundMirror& mirrorToUse,
                                                DeviceSendPath& senderToUse)
    : queue (queueToUse)
    , records (recordsToUse)
    , identification (identificationToUse)
    , mirror (mirrorToUse)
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
    queue.takeAll (work);

    for (const auto& entry : work)
    {
        // The record may have gone since the message was queued: then it is dropped.
        const int index = records.findBySerial (entry.source);
        if (index < 0)
        {
            ++droppedMessages;
            continue;
        }

        if (entry.isRejected())
        {
            if (entry.rejectedSize == 0)
                logToConsole ("Ignored an empty MIDI message from device " + juce::String (index));
            else
                logToConsole ("Ignored a MIDI message of " + juce::String (entry.rejectedSize) + " bytes from device " +
                              juce::String (index) + ": longer than any device message");
            continue;
        }

        handleMessage (index, entry.message);
    }

    work.clear();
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
    const int dataSize = message.getSysExDataSize();
    const bool needsState =
        parsed->command == PeltoProtocol::patchDump || parsed->command == PeltoProtocol::patchName ||
        parsed->command == PeltoProtocol::modeReport || parsed->command == PeltoProtocol::firmwareVersion;
    if (needsState && device.state == nullptr)
        return;

    switch (parsed->command)
    {
        case PeltoProtocol::handshake:
            if (identification.handshakeReceived (deviceIndex, parsed->payloadByte (0)))
                mirror.showOnTab (deviceIndex, message, message.getRawDataSize());
            return;

        case PeltoProtocol::patchDump:
            handlePatchDump (deviceIndex, message);
            return;

        case PeltoProtocol::modeReport:
            if (device.state->awaitingData)
            {
                mirror.showOnTab (deviceIndex, message, message.getRawDataSize());
                sender.sendToDevice (deviceIndex, PeltoProtocol::patchNumberMessage (device.state->patchNumber));
            }
            else if (device.complete)
            {
                mirror.showOnTab (deviceIndex, message, message.getRawDataSize());
            }
            return;

        case PeltoProtocol::patchName:
            handlePatchName (deviceIndex, message);
            return;

        case PeltoProtocol::patchWrite:
            mirror.showOnTab (deviceIndex, message, dataSize);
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
            if (!channel || !PeltoProtocol::isValidChannel (*channel))
            {
                logToConsole ("Ignored a MIDI channel report of " + juce::String (channel.value_or (-1)) +
                              " from device " + juce::String (deviceIndex) + ": channels are 1 to 16");
                return;
            }
            records.setChannel (deviceIndex, *channel);
            mirror.showOnTab (deviceIndex, message, dataSize);
            return;
        }

        default:
            return;
    }
}

void IncomingMidiDispatcher::handlePatchDump (int deviceIndex, const juce::MidiMessage& message)
{
    const auto dump = PeltoProtocol::readPatchDump (*PeltoProtocol::parse (message));
    if (!dump)
    {
        logToConsole ("Ignored a patch dump without a patch number from device " + juce::String (deviceIndex));
        return;
    }
    if (!PeltoProtocol::isValidSlot (dump->patch))
    {
        logToConsole ("Ignored a patch dump for patch " + juce::String (dump->patch) + " from device " +
                      juce::String (deviceIndex) + ": patches are numbered 0 to 15");
        return;
    }

    // Only the device being stepped through its patches feeds a bank receive; a
    // dump from any other synth meanwhile is its own current sound.
    if (auto* receiver = records.getDevice (deviceIndex)->bankReceiver)
    {
        receiver->bankPatchReceived (dump->patch, dump->values);
        return;
    }

    mirror.patchDumpReceived (deviceIndex, dump->patch, dump->values);
}

void IncomingMidiDispatcher::handlePatchName (int deviceIndex, const juce::MidiMessage& message)
{
    const auto report = PeltoProtocol::readPatchName (*PeltoProtocol::parse (message));
    if (!report)
    {
        logToConsole ("Ignored a patch name without a patch number from device " + juce::String (deviceIndex));
        return;
    }
    if (!PeltoProtocol::isValidSlot (report->patch))
    {
        logToConsole ("Ignored the name of patch " + juce::String (report->patch) + " from device " +
                      juce::String (deviceIndex) + ": patches are numbered 0 to 15");
        return;
    }

    identification.patchNameReceived (deviceIndex);

    if (auto* receiver = records.getDevice (deviceIndex)->bankReceiver)
        receiver->bankPatchNameReceived (report->patch, report->name);

    mirror.showOnTab (deviceIndex, message, message.getSysExDataSize());
}

void IncomingMidiDispatcher::handleChannelMessage (int deviceIndex, const juce::MidiMessage& message)
{
    if (records.getDevice (deviceIndex)->foreign)
    {
        // An ordinary keyboard or controller plays every synth.
        if (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel())
            passThroughForeignMessage (message);
        return;
    }

    if (message.isController())
        mirror.controlChangeReceived (deviceIndex, message);
    else if (message.isNoteOnOrOff())
        mirror.showOnTab (deviceIndex, message, channelMessageByteCount);
}

void IncomingMidiDispatcher::passThroughForeignMessage (const juce::MidiMessage& message)
{
    for (int i = 0; i < records.getNumDevices(); ++i)
    {
        auto& device = *records.getDevice (i);
        if (device.foreign || device.output == nullptr)
            continue;
        mirror.showOnTab (i, message, channelMessageByteCount);
        device.output->sendMessageNow (message); // checked for well-formedness on arrival
    }
}
