#include "device/PeltoManager.h"

#include "console/ConsoleLog.h"
#include "model/SynthParameterMap.h"
#include "device/PeltoProtocol.h"

namespace
{
constexpr int synthModel = PeltoProtocol::modelSynth;
constexpr int tickMilliseconds = 500;
constexpr int ticksBetweenRetries = 10;
constexpr int maxHandshakes = 5;
constexpr int ticksBeforeVersionReport = 4;
constexpr int channelMessageByteCount = 3;

const juce::String doubleRule ("==========================================");
const juce::String singleRule ("-------------------------------------");

juce::String boolText (bool value) { return value ? "true" : "false"; }

juce::String replaceWord (juce::String name, const juce::String& word, const juce::String& replacement)
{
    // One pass of replace can leave a new occurrence where two words stood in a
    // row and shared a space: repeat until none is left.
    while (name.contains (word))
        name = name.replace (word, replacement);
    return name;
}
} // namespace

PeltoManager::PeltoManager (MidiPortSystem& portsToUse, DeviceEvents& eventsToUse, FirmwareService* firmwareToUse)
    : ports (portsToUse)
    , events (eventsToUse)
    , firmware (firmwareToUse)
{
    if (firmware != nullptr)
        firmware->setListener (this);
    startTimer (tickMilliseconds);
}

PeltoManager::~PeltoManager()
{
    // Nothing reaches the events from here on: the window that listens is
    // already half gone.
    stopTimer();
    cancelPendingUpdate();
    if (firmware != nullptr)
        firmware->setListener (nullptr);
    clearDevices();
}

//==============================================================================
void PeltoManager::timerCallback()
{
    scanPorts();

    if (updateMode)
        return;

    if (handshakeRequested)
    {
        if (!handshakeRetryMode)
        {
            for (int i = 0; i < getNumDevices(); ++i)
            {
                auto& device = *devices[(size_t)i];
                if (device.hasInput && device.hasOutput && device.handshakesSent == 0)
                {
                    sendHandshake (i);
                    device.handshakesSent = 1;
                }
            }
            handshakeRequested = false;
        }
        else if (tickCounter < ticksBetweenRetries)
        {
            ++tickCounter;
        }
        else
        {
            // A device rebooting after a firmware transfer may take a while to
            // answer; it is asked again every few seconds, but not for ever.
            for (int i = 0; i < getNumDevices(); ++i)
            {
                auto& device = *devices[(size_t)i];
                if (!device.replied && device.handshakesSent < maxHandshakes)
                {
                    sendHandshake (i);
                    ++device.handshakesSent;
                }
            }
            tickCounter = 1;
        }
    }

    if (versionReportPending)
    {
        if (tickCounter < ticksBeforeVersionReport)
        {
            ++tickCounter;
            return;
        }
        reportFirmwareVersions();
        versionReportPending = false;
        tickCounter = 0;
    }
}

void PeltoManager::reportFirmwareVersions()
{
    for (int i = 0; i < getNumDevices(); ++i)
    {
        const auto& device = *devices[(size_t)i];
        if (device.model == synthModel && device.state != nullptr)
        {
            const auto version = device.state->firmwareVersion;
            events.firmwareInfo (i, version, getLatestFirmwareVersion(), isFirmwareUpdateAvailable (version));
        }
    }
}

//==============================================================================
// Port scan

juce::StringArray PeltoManager::makeNamesUnique (const juce::StringArray& names)
{
    juce::StringArray accepted;
    for (const auto& name : names)
    {
        int count = 0;
        for (const auto& earlier : accepted)
            if (name.isEmpty() || earlier.contains (name))
                ++count;

        auto unique = count > 0 ? name + " (" + juce::String (count) + ")" : name;
        if (unique.isEmpty())
            unique = "<error>";
        accepted.add (unique);
    }
    return accepted;
}

juce::String PeltoManager::outputNameFor (const juce::String& inputName)
{
    return replaceWord (inputName, " In ", " Out ");
}

juce::String PeltoManager::inputNameFor (const juce::String& outputName)
{
    return replaceWord (outputName, " Out ", " In ");
}

juce::StringArray PeltoManager::getPortNames (PortKind kind)
{
    auto& scanned = kind == PortKind::inputs ? scannedInputNames : scannedOutputNames;
    scanned = kind == PortKind::inputs ? ports.getInputNames() : ports.getOutputNames();
    return makeNamesUnique (scanned);
}

bool PeltoManager::listHasChanged (const juce::StringArray& names, PortKind kind) const
{
    // A name counts as known only where a record holds a port of this kind under
    // it. A record's derived name for the other half of its device is not enough:
    // when a device's two ports show up a scan apart, the late one would look
    // known and never be opened, and the device never identified.
    for (const auto& name : names)
    {
        const bool known = std::any_of (devices.begin(), devices.end(),
                                        [&name, kind] (const auto& device)
                                        {
                                            return kind == PortKind::inputs
                                                       ? device->hasInput && device->inputName == name
                                                       : device->hasOutput && device->outputName == name;
                                        });
        if (!known)
            return true;
    }

    for (const auto& device : devices)
    {
        const bool hasKind = kind == PortKind::inputs ? device->hasInput : device->hasOutput;
        const auto& name = kind == PortKind::inputs ? device->inputName : device->outputName;
        if (hasKind && !names.contains (name))
            return true;
    }
    return false;
}

void PeltoManager::scanPorts()
{
    const auto ins = getPortNames (PortKind::inputs);
    const auto outs = getPortNames (PortKind::outputs);
    bool created = false;
    bool rebuilt = false;

    if (listHasChanged (ins, PortKind::inputs) || portListMoved)
    {
        portListMoved = false;
        logPortList (ins, PortKind::inputs);
        checkUnplugged (ins, outs, PortKind::inputs);

        // Every record is rebuilt from the current ports, so every device is
        // identified again; until then no tab is bound to a record.
        rebuilt = !devices.empty();
        clearDevices();

        for (int k = 0; k < ins.size(); ++k)
        {
            const auto& inputName = ins[k];
            const auto existing =
                std::find_if (devices.begin(), devices.end(),
                              [&inputName] (const auto& device) { return device->inputName == inputName; });
            if (existing != devices.end())
            {
                (*existing)->hasInput = true;
                continue;
            }

            const auto outputName = outputNameFor (inputName);
            auto& device = addDevice (inputName, outputName);
            const int n = getNumDevices() - 1;
            created = true;
            device.hasInput = true;
            device.inputPortIndex = k;
            openDevice (device, PortKind::inputs, k);
            logToConsole ("Input added to index " + juce::String (n) + " : " + inputName);

            const int j = outs.indexOf (outputName);
            if (j >= 0)
            {
                logToConsole ("index " + juce::String (n) + " is also output.");
                device.hasOutput = true;
                device.outputPortIndex = j;
                openDevice (device, PortKind::outputs, j);
                handshakeRequested = true;
            }
        }
    }

    if (listHasChanged (outs, PortKind::outputs))
    {
        logPortList (outs, PortKind::outputs);
        checkUnplugged (ins, outs, PortKind::outputs);

        for (int k = 0; k < outs.size(); ++k)
        {
            const auto& outputName = outs[k];
            const auto existing =
                std::find_if (devices.begin(), devices.end(),
                              [&outputName] (const auto& device) { return device->outputName == outputName; });
            if (existing != devices.end())
            {
                auto& device = **existing;
                juce::Logger::outputDebugString ("Output found in existing list entry :" + device.outputName);
                if (!device.hasOutput)
                {
                    // The output of a device whose input came a scan earlier.
                    device.outputPortIndex = k;
                    openDevice (device, PortKind::outputs, k);
                    logToConsole ("index " + juce::String (indexOf (device)) + " is also output.");
                    if (device.input != nullptr)
                        handshakeRequested = true;
                }
                device.hasOutput = true;
                if (!device.hasInput)
                {
                    logToConsole ("Is also input? " + device.inputName + outputName);
                    if (ins.contains (outputName))
                        device.hasInput = true;
                }
                continue;
            }

            // An output without an input: it can be sent to (keyboard pass-through)
            // but never answers a handshake, so it gets none.
            auto& device = addDevice (inputNameFor (outputName), outputName);
            const int n = getNumDevices() - 1;
            created = true;
            device.hasOutput = true;
            device.outputPortIndex = k;
            openDevice (device, PortKind::outputs, k);
            logToConsole ("Output added to index " + juce::String (n) + " : " + outputName);
        }
    }

    if (created)
        logDeviceList();
    if (rebuilt)
        events.devicesRenumbered (getNonForeignIndices());
}

void PeltoManager::checkUnplugged (const juce::StringArray& ins, const juce::StringArray& outs, PortKind kind)
{
    for (int i = 0; i < getNumDevices();)
    {
        auto& device = *devices[(size_t)i];
        logToConsole ("[CUD] Checking list for: " + device.inputName + ":" + device.outputName);

        const bool hasKind = kind == PortKind::inputs ? device.hasInput : device.hasOutput;
        if (!hasKind || ins.contains (device.inputName) || outs.contains (device.outputName))
        {
            ++i;
            continue;
        }

        const auto names = device.inputName + "+" + device.outputName;
        logToConsole (juce::String (i) + " - " + names + " Was unplugged");
        logToConsole ("Closing: " + names);
        closeDevice (i);

        if (!device.foreign)
        {
            --identifiedCount;
            events.deviceRemoved (i);
        }

        removeDevice (i);

        // Indices after the removed record move down with their records.
        identifiedOrder.removeAllInstancesOf (i);
        for (auto& index : identifiedOrder)
            if (index > i)
                --index;

        events.devicesRenumbered (getNonForeignIndices());
        logToConsole ("[CUD] Removed Device...");
        logDeviceList();
    }
}

void PeltoManager::openDevice (MidiDevice& device, PortKind kind, int portIndex)
{
    const bool input = kind == PortKind::inputs;
    const auto& listed = input ? scannedInputNames : scannedOutputNames;
    const auto expectedName = listed[portIndex];

    // Ports are opened by list position. A device plugged or unplugged since the
    // list was read moves the others: the port at this position may then be
    // another device's, and its messages would be taken for this device's.
    auto isSomeoneElses = [&] (const juce::String& openedName)
    {
        if (openedName == expectedName)
            return false;
        logToConsole ("PeltoManager::openDevice: " + juce::String (input ? "input" : "output") + " port " +
                      juce::String (portIndex) + " is now " + openedName + ", not " + expectedName +
                      ": the port list is read again");
        portListMoved = true;
        return true;
    };

    if (input)
    {
        auto previous = std::move (device.input);
        previous.reset();
        device.input = ports.openInput (portIndex, device);
        if (device.input == nullptr)
            logToConsole ("PeltoManager::openDevice: open input device for index = " + juce::String (portIndex) +
                          " failed!");
        else if (isSomeoneElses (device.input->getName()))
            device.input.reset();
        else
            device.input->start();
    }
    else
    {
        device.output = ports.openOutput (portIndex);
        if (device.output == nullptr)
            logToConsole ("PeltoManager::openDevice: open output device for index = " + juce::String (portIndex) +
                          " failed!");
        else if (isSomeoneElses (device.output->getName()))
            device.output.reset();
    }
}

int PeltoManager::indexOf (const MidiDevice& device) const
{
    for (int i = 0; i < getNumDevices(); ++i)
        if (devices[(size_t)i].get() == &device)
            return i;
    return -1;
}

MidiDevice& PeltoManager::addDevice (const juce::String& inputName, const juce::String& outputName)
{
    devices.push_back (std::make_unique<MidiDevice> (*this, inputName, outputName, nextSerial++));
    return *devices.back();
}

void PeltoManager::closeDevice (int deviceIndex)
{
    auto& device = *devices[(size_t)deviceIndex];

    // The updater may be playing firmware to this port: it lets go first.
    if (firmware != nullptr && device.output != nullptr)
        firmware->forgetOutput (*device.output);
    device.closePorts();
}

void PeltoManager::removeDevice (int deviceIndex)
{
    closeDevice (deviceIndex);

    // The record's input is closed first (waiting for a callback in progress);
    // then nothing more of it can be queued and what is queued is dropped.
    auto& device = *devices[(size_t)deviceIndex];
    device.input.reset();
    droppedMessages += incoming.discard (device.serial);
    devices.erase (devices.begin() + deviceIndex);
}

void PeltoManager::clearDevices()
{
    while (!devices.empty())
        removeDevice (0);
    identifiedOrder.clear();
    identifiedCount = 0;
}

juce::Array<int> PeltoManager::getNonForeignIndices() const
{
    juce::Array<int> indices;
    for (int i = 0; i < getNumDevices(); ++i)
        if (!devices[(size_t)i]->foreign)
            indices.add (i);
    return indices;
}

//==============================================================================
// Incoming messages

void PeltoManager::queueIncoming (juce::uint64 serial, const juce::MidiMessage& message)
{
    incoming.push (serial, message);
    triggerAsyncUpdate();
}

int PeltoManager::findDevice (juce::uint64 serial) const
{
    for (int i = 0; i < getNumDevices(); ++i)
        if (devices[(size_t)i]->serial == serial)
            return i;
    return -1;
}

void PeltoManager::handleAsyncUpdate()
{
    // The member buffer lends its capacity; a nested drain (a callback that
    // handles pending messages itself) gets an empty one and cannot disturb this loop.
    std::vector<IncomingMidiQueue::Entry> work;
    work.swap (batch);
    incoming.takeAll (work);

    for (const auto& entry : work)
    {
        // The record may have gone since the message was queued: then it is dropped.
        const int index = findDevice (entry.source);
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

        handleIncomingMidiMessage (index, entry.message);
    }

    work.clear();
    batch.swap (work);
}

void PeltoManager::handleIncomingMidiMessage (int deviceIndex, const juce::MidiMessage& message)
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

void PeltoManager::handleDeviceSysEx (int deviceIndex, const juce::MidiMessage& message)
{
    const auto parsed = PeltoProtocol::parse (message);
    if (!parsed)
    {
        logToConsole ("Ignored a Pelto message without a command from device " + juce::String (deviceIndex));
        return;
    }

    auto& device = *devices[(size_t)deviceIndex];
    const int b6 = parsed->payloadByte (0);
    const int dataSize = message.getSysExDataSize();
    const bool needsState =
        parsed->command == PeltoProtocol::patchDump || parsed->command == PeltoProtocol::patchName ||
        parsed->command == PeltoProtocol::modeReport || parsed->command == PeltoProtocol::firmwareVersion;
    if (needsState && device.state == nullptr)
        return;

    switch (parsed->command)
    {
        case PeltoProtocol::handshake:
            if (device.complete)
                return;
            logToConsole ("SysEx from " + juce::String (deviceIndex) + " is Pelto handshake: " + juce::String (b6));
            if (b6 != PeltoProtocol::handshakeReplyCode || device.replied)
                return;
            // Only a port that was asked can answer: a keyboard, or any input
            // without an output, replaying a synth's reply would get a tab that
            // can send nothing.
            if (!device.hasOutput || device.handshakesSent == 0)
            {
                logToConsole ("Ignored a handshake reply from device " + juce::String (deviceIndex) +
                              ", which was not asked");
                return;
            }
            handleHandshakeReply (deviceIndex, message);
            return;

        case PeltoProtocol::patchDump:
            handlePatchDump (deviceIndex, message);
            return;

        case PeltoProtocol::modeReport:
            if (device.state->awaitingData)
            {
                events.deviceMessage (deviceIndex, message, message.getRawDataSize());
                sendToDevice (deviceIndex, PeltoProtocol::patchNumberMessage (device.state->patchNumber));
            }
            else if (device.complete)
            {
                events.deviceMessage (deviceIndex, message, message.getRawDataSize());
            }
            return;

        case PeltoProtocol::patchName:
            handlePatchName (deviceIndex, message);
            return;

        case PeltoProtocol::patchWrite:
            events.deviceMessage (deviceIndex, message, dataSize);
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
            device.state->firmwareVersion = *version;
            logToConsole ("Pelto Firmware Version: " + *version);
            events.firmwareInfo (deviceIndex, *version, getLatestFirmwareVersion(),
                                 isFirmwareUpdateAvailable (*version));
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
            setDeviceChannel (deviceIndex, *channel);
            events.deviceMessage (deviceIndex, message, dataSize);
            return;
        }

        default:
            return;
    }
}

void PeltoManager::handleHandshakeReply (int deviceIndex, const juce::MidiMessage& message)
{
    auto& device = *devices[(size_t)deviceIndex];

    if (handshakeRetryMode)
    {
        handshakeRetryMode = false;
        handshakeRequested = false;
        device.handshakesSent = 0;
    }

    // The header check has already made sure the model byte is the synth's.
    ++identifiedCount;
    identifiedOrder.add (deviceIndex);
    device.model = synthModel;
    device.state = std::make_unique<DeviceState> ("SYNTH");
    device.foreign = false;
    sendDeviceDataRequest (deviceIndex);
    device.replied = true;
    device.state->awaitingData = true;

    if (!device.complete)
        events.deviceIdentified (synthModel, identifiedOrder, device.state->typeText);

    events.deviceMessage (deviceIndex, message, message.getRawDataSize());
}

void PeltoManager::handlePatchDump (int deviceIndex, const juce::MidiMessage& message)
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
    if (auto* receiver = devices[(size_t)deviceIndex]->bankReceiver)
    {
        receiver->bankPatchReceived (dump->patch, dump->values);
        return;
    }

    auto& state = *devices[(size_t)deviceIndex]->state;
    state.patchNumber = dump->patch;
    for (size_t i = 0; i < dump->values.size(); ++i)
    {
        DeviceState::write (state.values, (int)i, dump->values[i]);
        DeviceState::write (state.alternateValues, (int)i, dump->values[i]);
    }
    refreshTabFromState (deviceIndex);
}

void PeltoManager::handlePatchName (int deviceIndex, const juce::MidiMessage& message)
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

    auto& device = *devices[(size_t)deviceIndex];
    if (device.state->awaitingData)
    {
        logToConsole ("Handshake Complete for device " + juce::String (deviceIndex));
        device.complete = true;
        device.state->awaitingData = false;
        versionReportPending = true;
    }

    if (auto* receiver = device.bankReceiver)
        receiver->bankPatchNameReceived (report->patch, report->name);

    events.deviceMessage (deviceIndex, message, message.getSysExDataSize());
}

void PeltoManager::handleChannelMessage (int deviceIndex, const juce::MidiMessage& message)
{
    auto& device = *devices[(size_t)deviceIndex];

    if (device.foreign)
    {
        // An ordinary keyboard or controller plays every synth.
        if (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel())
            passThroughForeignMessage (message);
        return;
    }

    if (message.isController())
    {
        if (device.state == nullptr)
            return;
        events.deviceMessage (deviceIndex, message, channelMessageByteCount);
        const int position = PatchParameters::positionOf (message.getControllerNumber());
        auto& values = device.state->compareMode ? device.state->alternateValues : device.state->values;
        DeviceState::write (values, position, message.getControllerValue());
    }
    else if (message.isNoteOnOrOff())
    {
        events.deviceMessage (deviceIndex, message, channelMessageByteCount);
    }
}

void PeltoManager::passThroughForeignMessage (const juce::MidiMessage& message)
{
    for (int i = 0; i < getNumDevices(); ++i)
    {
        auto& device = *devices[(size_t)i];
        if (device.foreign || device.output == nullptr)
            continue;
        events.deviceMessage (i, message, channelMessageByteCount);
        device.output->sendMessageNow (message); // checked for well-formedness on arrival
    }
}

//==============================================================================
// Sending

void PeltoManager::sendToDevice (int deviceIndex, const juce::MidiMessage& message)
{
    if (!juce::isPositiveAndBelow (deviceIndex, getNumDevices()))
        return;

    // A synth takes a stray status byte as the start of another message.
    if (!PeltoProtocol::isWellFormed (message))
    {
        logToConsole ("Refused to send a malformed MIDI message to device " + juce::String (deviceIndex) + ": " +
                      PeltoProtocol::describeBytes (message));
        return;
    }

    auto& device = *devices[(size_t)deviceIndex];
    const bool synth = device.model == synthModel && device.state != nullptr;

    if (synth && message.isController())
    {
        const int controller = message.getControllerNumber();
        const int position = PatchParameters::positionOf (controller);
        if (position >= 0)
        {
            auto& values = device.state->compareMode ? device.state->alternateValues : device.state->values;
            DeviceState::write (values, position, message.getControllerValue());

            // The tab sees its own change to these two parameters.
            if (PeltoProtocol::isEchoedController (controller))
                events.deviceMessage (deviceIndex, message, channelMessageByteCount);
        }
    }

    if (device.output == nullptr)
        return;

    if (synth)
        device.output->sendMessageNow (PeltoProtocol::withChannel (message, device.channel));
    else
        device.output->sendMessageNow (message);
}

void PeltoManager::sendHandshake (int deviceIndex)
{
    logToConsole ("Sending Pelto Handshake to: " + juce::String (deviceIndex) + " - " +
                  devices[(size_t)deviceIndex]->outputName);
    sendToDevice (deviceIndex, PeltoProtocol::handshakeRequest());
}

void PeltoManager::sendDeviceDataRequest (int deviceIndex)
{
    logToConsole ("Sending Device Data request to: " + devices[(size_t)deviceIndex]->inputName);
    sendToDevice (deviceIndex, PeltoProtocol::deviceDataRequest());
}

void PeltoManager::showValues (int deviceIndex, bool alternate)
{
    const auto* state = getDeviceState (deviceIndex);
    if (state == nullptr)
        return;

    const auto values = alternate ? state->alternateValues : state->values;
    for (int i = 0; i < PatchParameters::count; ++i)
        events.deviceMessage (deviceIndex,
                              PeltoProtocol::controlChange (PatchParameters::patchParameterList[(size_t)i],
                                                            DeviceState::read (values, i)),
                              channelMessageByteCount);
}

void PeltoManager::refreshTabFromState (int deviceIndex) { showValues (deviceIndex, false); }

void PeltoManager::showAlternateValues (int deviceIndex) { showValues (deviceIndex, true); }

void PeltoManager::restoreDeviceValues (int deviceIndex, bool alternate)
{
    const auto* state = getDeviceState (deviceIndex);
    if (state == nullptr)
        return;

    showValues (deviceIndex, alternate);

    // Sending records each value again; a copy keeps the list being sent unchanged.
    const auto values = alternate ? state->alternateValues : state->values;
    for (int i = 0; i < PatchParameters::count; ++i)
        sendToDevice (deviceIndex, PeltoProtocol::controlChange (PatchParameters::patchParameterList[(size_t)i],
                                                                 DeviceState::read (values, i)));
}

void PeltoManager::sendInitPatch (int deviceIndex)
{
    for (int i = 0; i < PatchParameters::count; ++i)
    {
        const auto message = PeltoProtocol::controlChange (PatchParameters::patchParameterList[(size_t)i],
                                                           PatchParameters::initialPatchValues[(size_t)i]);
        sendToDevice (deviceIndex, message);
        events.deviceMessage (deviceIndex, message, channelMessageByteCount);
    }
}

void PeltoManager::storeLoadedSound (int deviceIndex, const DeviceState::Values& values)
{
    if (auto* device =
            juce::isPositiveAndBelow (deviceIndex, getNumDevices()) ? devices[(size_t)deviceIndex].get() : nullptr;
        device != nullptr && device->state != nullptr)
        device->state->values = device->state->alternateValues = values;
}

void PeltoManager::setBankReceiver (int deviceIndex, BankReceiver* receiver)
{
    if (juce::isPositiveAndBelow (deviceIndex, getNumDevices()))
        devices[(size_t)deviceIndex]->bankReceiver = receiver;
}

void PeltoManager::setCompareMode (int deviceIndex, bool on)
{
    if (auto* device =
            juce::isPositiveAndBelow (deviceIndex, getNumDevices()) ? devices[(size_t)deviceIndex].get() : nullptr;
        device != nullptr && device->state != nullptr)
        device->state->compareMode = on;
}

bool PeltoManager::isInCompareMode (int deviceIndex) const
{
    const auto* state = getDeviceState (deviceIndex);
    return state != nullptr && state->compareMode;
}

void PeltoManager::setDeviceChannel (int deviceIndex, int channel)
{
    if (!juce::isPositiveAndBelow (deviceIndex, getNumDevices()))
        return;

    // The channel goes into the status byte of every message sent: it must be 1 to 16.
    if (!PeltoProtocol::isValidChannel (channel))
    {
        logToConsole ("Ignored MIDI channel " + juce::String (channel) + " for device " + juce::String (deviceIndex) +
                      ": channels are 1 to 16");
        return;
    }
    devices[(size_t)deviceIndex]->channel = channel;
}

//==============================================================================
// Update mode and queries

void PeltoManager::enterUpdateMode()
{
    updateMode = true;
    handshakeRequested = false;
    handshakeRetryMode = false;
}

void PeltoManager::leaveUpdateMode() { updateMode = false; }

juce::String PeltoManager::getLatestFirmwareVersion() const
{
    return firmware != nullptr ? firmware->getLatestFirmwareVersion (synthModel) : juce::String();
}

bool PeltoManager::isFirmwareServerReachable() const { return firmware != nullptr && firmware->isServerReachable(); }

bool PeltoManager::isFirmwareUpdateAvailable (const juce::String& deviceVersion) const
{
    return firmware != nullptr && firmware->isFirmwareUpdateAvailable (deviceVersion);
}

void PeltoManager::requestFirmwareInfo (int deviceIndex, const juce::String& deviceVersion)
{
    if (firmware != nullptr)
        firmware->requestFirmwareInfo (deviceIndex, deviceVersion);
}

void PeltoManager::startFirmwareUpdate (int model, int deviceIndex)
{
    const auto* device = getDevice (deviceIndex);
    if (device == nullptr || device->output == nullptr || firmware == nullptr)
    {
        logToConsole ("Cannot start the firmware update: device " + juce::String (deviceIndex) + " has no output port");
        return;
    }
    firmware->startFirmwareUpdate (model, *device->output);
}

void PeltoManager::firmwareInfo (int deviceIndex, const juce::String& deviceVersion, const juce::String& latestVersion,
                                 bool updateAvailable)
{
    events.firmwareInfo (deviceIndex, deviceVersion, latestVersion, updateAvailable);
}

void PeltoManager::updateProgress (int percent) { events.updateProgress (percent); }

void PeltoManager::firmwareTransferFinished()
{
    clearDevices();
    updateMode = false;
    handshakeRetryMode = true;
}

juce::StringArray PeltoManager::getInputPortNames() const
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add (device->inputName);
    return names;
}

int PeltoManager::countPeltoDevices() const
{
    if (!updateMode)
        return identifiedCount;

    // A synth in its update mode shows up under a port name of its own and answers no handshake.
    const bool found =
        std::any_of (devices.begin(), devices.end(),
                     [] (const auto& device) { return device->inputName.contains (PeltoProtocol::portNameMark); });
    return found ? 1 : 0;
}

int PeltoManager::findIdentifiedDevice (const juce::String& identity) const
{
    for (int i = 0; i < getNumDevices(); ++i)
    {
        const auto& device = *devices[(size_t)i];
        if (device.getIdentity() == identity)
            return device.replied && !device.foreign ? i : -1;
    }
    return -1;
}

bool PeltoManager::hasDeviceWithIdentity (const juce::String& identity) const
{
    return std::any_of (devices.begin(), devices.end(),
                        [&identity] (const auto& device) { return device->getIdentity() == identity; });
}

const MidiDevice* PeltoManager::getDevice (int deviceIndex) const
{
    return juce::isPositiveAndBelow (deviceIndex, getNumDevices()) ? devices[(size_t)deviceIndex].get() : nullptr;
}

const DeviceState* PeltoManager::getDeviceState (int deviceIndex) const
{
    const auto* device = getDevice (deviceIndex);
    return device != nullptr ? device->state.get() : nullptr;
}

//==============================================================================
// Logging

void PeltoManager::logPortList (const juce::StringArray& names, PortKind kind) const
{
    logToConsole (doubleRule);
    logToConsole (juce::String ("Available ") + (kind == PortKind::inputs ? "input" : "output") + " Devices:");
    for (const auto& name : names)
        logToConsole (name);
    logToConsole (doubleRule);
}

void PeltoManager::logDeviceList() const
{
    logToConsole (doubleRule);
    logToConsole ("Discovered Devices:");
    for (int i = 0; i < getNumDevices(); ++i)
    {
        const auto& device = *devices[(size_t)i];
        logToConsole (singleRule);
        logToConsole (juce::String (i));
        logToConsole (device.inputName);
        logToConsole ("Input: " + boolText (device.hasInput));
        logToConsole ("Output: " + boolText (device.hasOutput));
    }
    logToConsole (singleRule);
    logToConsole (doubleRule);
}
