#include "device/PortPairing.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

#include <algorithm>

namespace
{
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

const MidiPortInfo* findPort (const juce::Array<MidiPortInfo>& ports, const juce::String& identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    for (const auto& port : ports)
        if (port.identifier == identifier)
            return &port;
    return nullptr;
}

// The system says the two ports are of one device, and their names match.
bool ofOneDevice (const MidiPortInfo& input, const MidiPortInfo& output)
{
    return input.device.isNotEmpty() && input.device == output.device &&
           output.name == PortPairing::outputNameFor (input.name);
}
} // namespace

PortPairing::PortPairing (MidiPortSystem& portsToUse, IncomingMidiQueue& queueToUse, DeviceEvents& eventsToUse,
                          Listener& listenerToUse, MidiTrafficTap* const* trafficTapToUse)
    : ports (portsToUse)
    , queue (queueToUse)
    , events (eventsToUse)
    , listener (listenerToUse)
    , trafficTap (trafficTapToUse)
{
}

PortPairing::~PortPairing()
{
    // The inputs close first, so that nothing reaches the queue from a record on its way out.
    for (auto& device : devices)
        device->input.reset();
}

//==============================================================================
// Naming and pairing rules

juce::StringArray PortPairing::makeNamesUnique (const juce::StringArray& names)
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

juce::String PortPairing::outputNameFor (const juce::String& inputName)
{
    return replaceWord (inputName, " In ", " Out ");
}

juce::String PortPairing::inputNameFor (const juce::String& outputName)
{
    return replaceWord (outputName, " Out ", " In ");
}

std::vector<int> PortPairing::pairPorts (const juce::Array<MidiPortInfo>& inputs,
                                         const juce::Array<MidiPortInfo>& outputs)
{
    std::vector<int> pairs ((size_t)inputs.size(), -1);
    std::vector<bool> taken ((size_t)outputs.size(), false);

    // The system's word first: two synths with the same port names are told
    // apart only by it. An ALSA port goes both ways: the same identifier wins.
    for (int k = 0; k < inputs.size(); ++k)
    {
        int best = -1;
        for (int j = 0; j < outputs.size(); ++j)
            if (!taken[(size_t)j] && ofOneDevice (inputs[k], outputs[j]) &&
                (best < 0 || outputs[j].identifier == inputs[k].identifier))
                best = j;
        if (best >= 0)
        {
            pairs[(size_t)k] = best;
            taken[(size_t)best] = true;
        }
    }

    // Where it says nothing (or a device's ports came as two), names alone:
    // the n-th input of a name goes with the n-th output of the matching name.
    const auto inNames = makeNamesUnique (MidiPortSystem::namesOf (inputs));
    const auto outNames = makeNamesUnique (MidiPortSystem::namesOf (outputs));
    for (int k = 0; k < inputs.size(); ++k)
    {
        if (pairs[(size_t)k] >= 0)
            continue;
        const int j = outNames.indexOf (outputNameFor (inNames[k]));
        if (j >= 0 && !taken[(size_t)j])
        {
            pairs[(size_t)k] = j;
            taken[(size_t)j] = true;
        }
    }
    return pairs;
}

//==============================================================================
// Port scan

bool PortPairing::listHasChanged (const juce::Array<MidiPortInfo>& listed, PortKind kind) const
{
    // A port counts as known only where a record holds a port of this kind
    // under its identifier. A record still waiting for the other half of its
    // device is not enough: when a device's two ports show up a scan apart, the
    // late one would look known and never be opened, and the device never identified.
    auto holds = [kind] (const MidiDevice& device, const juce::String& identifier)
    {
        return kind == PortKind::inputs ? device.hasInput && device.inputIdentifier == identifier
                                        : device.hasOutput && device.outputIdentifier == identifier;
    };

    for (const auto& port : listed)
        if (std::none_of (devices.begin(), devices.end(),
                          [&] (const auto& device) { return holds (*device, port.identifier); }))
            return true;

    for (const auto& device : devices)
    {
        const bool hasKind = kind == PortKind::inputs ? device->hasInput : device->hasOutput;
        const auto& identifier = kind == PortKind::inputs ? device->inputIdentifier : device->outputIdentifier;
        if (hasKind && findPort (listed, identifier) == nullptr)
            return true;
    }
    return false;
}

void PortPairing::scan()
{
    const auto ins = ports.getInputs();
    const auto outs = ports.getOutputs();
    const auto inNames = makeNamesUnique (MidiPortSystem::namesOf (ins));
    const auto outNames = makeNamesUnique (MidiPortSystem::namesOf (outs));
    bool created = false;
    bool rebuilt = false;

    // Records cleared since the last scan (update mode left, a transfer ended)
    // are a change even when no port is left to compare: the tabs of the synths
    // that went meanwhile must hear of it.
    if (clearedSinceScan || listHasChanged (ins, PortKind::inputs))
    {
        logPortList (inNames, PortKind::inputs);
        checkUnplugged (ins, outs, PortKind::inputs);

        // Every record is rebuilt from the current ports, so every device is
        // identified again; until then no tab is bound to a record.
        rebuilt = !devices.empty() || clearedSinceScan;
        clear();
        clearedSinceScan = false;

        const auto pairs = pairPorts (ins, outs);
        for (int k = 0; k < ins.size(); ++k)
        {
            const auto& inputName = inNames[k];
            const int j = pairs[(size_t)k];
            auto& device = addDevice (inputName, j >= 0 ? outNames[j] : outputNameFor (inputName));
            const int n = getNumDevices() - 1;
            created = true;
            device.hasInput = true;
            device.inputPortIndex = k;
            openInput (device, k, ins.getReference (k));
            logToConsole ("Input added to index " + juce::String (n) + " : " + inputName);

            if (j >= 0)
            {
                logToConsole ("index " + juce::String (n) + " is also output.");
                device.hasOutput = true;
                device.outputPortIndex = j;
                openOutput (device, j, outs.getReference (j));
                listener.pairOpened();
            }
        }
    }

    if (listHasChanged (outs, PortKind::outputs))
    {
        logPortList (outNames, PortKind::outputs);
        checkUnplugged (ins, outs, PortKind::outputs);

        for (int k = 0; k < outs.size(); ++k)
        {
            const auto& port = outs.getReference (k);
            const auto& outputName = outNames[k];
            const auto existing =
                std::find_if (devices.begin(), devices.end(),
                              [&port] (const auto& device)
                              { return device->hasOutput && device->outputIdentifier == port.identifier; });
            if (existing != devices.end())
            {
                auto& device = **existing;
                juce::Logger::outputDebugString ("Output found in existing list entry :" + device.outputName);
                if (!device.hasInput)
                {
                    logToConsole ("Is also input? " + device.inputName + outputName);
                    if (const auto at = inNames.indexOf (outputName); at >= 0)
                    {
                        device.hasInput = true;
                        device.inputIdentifier = ins[at].identifier;
                    }
                }
                continue;
            }

            if (auto* waiting = findDeviceAwaiting (port, outputName, ins))
            {
                // The output of a device whose input came a scan earlier.
                waiting->hasOutput = true;
                waiting->outputPortIndex = k;
                openOutput (*waiting, k, port);
                logToConsole ("index " + juce::String (indexOf (*waiting)) + " is also output.");
                if (waiting->input != nullptr)
                    listener.pairOpened();
                continue;
            }

            // An output without an input: it can be sent to (keyboard pass-through)
            // but never answers a handshake, so it gets none.
            auto& device = addDevice (inputNameFor (outputName), outputName);
            const int n = getNumDevices() - 1;
            created = true;
            device.hasOutput = true;
            device.outputPortIndex = k;
            openOutput (device, k, port);
            logToConsole ("Output added to index " + juce::String (n) + " : " + outputName);
        }
    }

    if (created)
        logDeviceList();
    if (rebuilt)
        events.devicesRenumbered (getNonForeignIndices());
}

MidiDevice* PortPairing::findDeviceAwaiting (const MidiPortInfo& output, const juce::String& uniqueName,
                                             const juce::Array<MidiPortInfo>& ins)
{
    // As when pairing: the system's word first, then the names.
    for (auto& device : devices)
        if (device->hasInput && !device->hasOutput)
            if (const auto* input = findPort (ins, device->inputIdentifier);
                input != nullptr && ofOneDevice (*input, output))
                return device.get();

    for (auto& device : devices)
        if (!device->hasOutput && device->outputName == uniqueName)
            return device.get();
    return nullptr;
}

void PortPairing::checkUnplugged (const juce::Array<MidiPortInfo>& ins, const juce::Array<MidiPortInfo>& outs,
                                  PortKind kind)
{
    for (int i = 0; i < getNumDevices();)
    {
        auto& device = *devices[(size_t)i];
        logToConsole ("[CUD] Checking list for: " + device.inputName + ":" + device.outputName);

        const bool hasKind = kind == PortKind::inputs ? device.hasInput : device.hasOutput;
        const bool present = (device.hasInput && findPort (ins, device.inputIdentifier) != nullptr) ||
                             (device.hasOutput && findPort (outs, device.outputIdentifier) != nullptr);
        if (!hasKind || present)
        {
            ++i;
            continue;
        }

        const auto names = device.inputName + "+" + device.outputName;
        logToConsole (juce::String (i) + " - " + names + " Was unplugged");
        logToConsole ("Closing: " + names);
        closeDevice (i);

        const bool wasSynth = !device.foreign;
        if (wasSynth)
            events.deviceRemoved (i);

        removeDevice (i);
        listener.recordRemoved (i, wasSynth);

        events.devicesRenumbered (getNonForeignIndices());
        logToConsole ("[CUD] Removed Device...");
        logDeviceList();
    }
}

void PortPairing::openInput (MidiDevice& device, int portIndex, const MidiPortInfo& port)
{
    // Opened by identifier: a port that went since the list was read is not
    // found, and another device's port is never taken for it.
    device.inputIdentifier = port.identifier;
    auto previous = std::move (device.input);
    previous.reset();
    device.input = ports.openInput (port.identifier, device);
    if (device.input == nullptr)
        logToConsole ("PeltoManager::openDevice: open input device for index = " + juce::String (portIndex) +
                      " failed!");
    else
        device.input->start();
}

void PortPairing::openOutput (MidiDevice& device, int portIndex, const MidiPortInfo& port)
{
    device.outputIdentifier = port.identifier;
    device.output = ports.openOutput (port.identifier);
    if (device.output == nullptr)
        logToConsole ("PeltoManager::openDevice: open output device for index = " + juce::String (portIndex) +
                      " failed!");
}

int PortPairing::indexOf (const MidiDevice& device) const
{
    for (int i = 0; i < getNumDevices(); ++i)
        if (devices[(size_t)i].get() == &device)
            return i;
    return -1;
}

MidiDevice& PortPairing::addDevice (const juce::String& inputName, const juce::String& outputName)
{
    devices.push_back (std::make_unique<MidiDevice> (queue, inputName, outputName, nextSerial++));
    devices.back()->trafficTap = trafficTap;
    return *devices.back();
}

void PortPairing::closeDevice (int deviceIndex)
{
    auto& device = *devices[(size_t)deviceIndex];

    // The updater may be playing firmware to this port: it lets go first.
    if (device.output != nullptr)
        listener.outputClosing (*device.output);
    device.closePorts();
}

void PortPairing::removeDevice (int deviceIndex)
{
    closeDevice (deviceIndex);

    // The record's input is closed first (waiting for a callback in progress);
    // then nothing more of it can be queued and what is queued is dropped.
    auto& device = *devices[(size_t)deviceIndex];
    device.input.reset();
    droppedMessages += queue.discard (device.serial);
    devices.erase (devices.begin() + deviceIndex);
}

void PortPairing::clear()
{
    clearedSinceScan = clearedSinceScan || !devices.empty();
    while (!devices.empty())
        removeDevice (0);
    listener.recordsCleared();
}

//==============================================================================
// Queries

MidiDevice* PortPairing::getDevice (int deviceIndex)
{
    return juce::isPositiveAndBelow (deviceIndex, getNumDevices()) ? devices[(size_t)deviceIndex].get() : nullptr;
}

const MidiDevice* PortPairing::getDevice (int deviceIndex) const
{
    return juce::isPositiveAndBelow (deviceIndex, getNumDevices()) ? devices[(size_t)deviceIndex].get() : nullptr;
}

int PortPairing::findBySerial (juce::uint64 serial) const
{
    for (int i = 0; i < getNumDevices(); ++i)
        if (devices[(size_t)i]->serial == serial)
            return i;
    return -1;
}

juce::Array<int> PortPairing::getNonForeignIndices() const
{
    juce::Array<int> indices;
    for (int i = 0; i < getNumDevices(); ++i)
        if (!devices[(size_t)i]->foreign)
            indices.add (i);
    return indices;
}

juce::StringArray PortPairing::getInputPortNames() const
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add (device->inputName);
    return names;
}

void PortPairing::setChannel (int deviceIndex, int channel)
{
    auto* device = getDevice (deviceIndex);
    if (device == nullptr)
        return;

    // The channel goes into the status byte of every message sent: it must be 1 to 16.
    if (!PeltoProtocol::isValidChannel (channel))
    {
        logToConsole ("Ignored MIDI channel " + juce::String (channel) + " for device " + juce::String (deviceIndex) +
                      ": channels are 1 to 16");
        return;
    }
    device->channel = channel;
}

int PortPairing::findIdentifiedDevice (const juce::String& identity) const
{
    for (int i = 0; i < getNumDevices(); ++i)
    {
        const auto& device = *devices[(size_t)i];
        if (device.getIdentity() == identity)
            return device.replied && !device.foreign ? i : -1;
    }
    return -1;
}

bool PortPairing::hasDeviceWithIdentity (const juce::String& identity) const
{
    return std::any_of (devices.begin(), devices.end(),
                        [&identity] (const auto& device) { return device->getIdentity() == identity; });
}

//==============================================================================
// Logging

void PortPairing::logPortList (const juce::StringArray& names, PortKind kind) const
{
    logToConsole (doubleRule);
    logToConsole (juce::String ("Available ") + (kind == PortKind::inputs ? "input" : "output") + " Devices:");
    for (const auto& name : names)
        logToConsole (name);
    logToConsole (doubleRule);
}

void PortPairing::logDeviceList() const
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
