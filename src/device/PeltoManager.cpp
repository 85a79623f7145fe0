#include "device/PeltoManager.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

namespace
{
constexpr int tickMilliseconds = 500;
} // namespace

PeltoManager::PeltoManager (MidiPortSystem& ports, DeviceEvents& eventsToUse, FirmwareService* firmwareToUse)
    : events (eventsToUse)
    , firmware (firmwareToUse)
    , incoming ([this] { dispatcher.messagesQueued(); })
    , pairing (ports, incoming, events, *this)
    , identification (pairing, events, *this, firmware)
    , dispatcher (incoming, pairing, identification, *this)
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
    dispatcher.stop();
    if (firmware != nullptr)
        firmware->setListener (nullptr);

    // Every port closes while all the parts are there: nothing is queued after this.
    clearDevices();
}

//==============================================================================
void PeltoManager::timerCallback()
{
    pairing.scan();
    identification.tick();
}

//==============================================================================
void PeltoManager::sendToDevice (int deviceIndex, const juce::MidiMessage& message)
{
    auto* device = pairing.getDevice (deviceIndex);
    if (device == nullptr)
        return;

    // A synth takes a stray status byte as the start of another message.
    if (!PeltoProtocol::isWellFormed (message))
    {
        logToConsole ("Refused to send a malformed MIDI message to device " + juce::String (deviceIndex) + ": " +
                      PeltoProtocol::describeBytes (message));
        return;
    }

    if (device->output == nullptr)
        return;

    const bool isSynth = device->model == PeltoProtocol::modelSynth && device->state != nullptr;
    const auto sent = isSynth ? PeltoProtocol::withChannel (message, device->channel) : message;
    device->output->sendMessageNow (sent);
    if (trafficTap != nullptr)
        trafficTap->midiTraffic (MidiTrafficTap::Direction::out, device->outputName,
                                 device->foreign ? juce::String() : device->getIdentity(), sent);
}

void PeltoManager::changeDeviceChannel (int deviceIndex, int channel)
{
    setDeviceChannel (deviceIndex, channel);
    sendToDevice (deviceIndex, PeltoProtocol::setChannel (channel));
}

void PeltoManager::setBankReceiver (int deviceIndex, BankReceiver* receiver)
{
    if (auto* device = pairing.getDevice (deviceIndex))
        device->bankReceiver = receiver;
}

BankReceiver* PeltoManager::getBankReceiver (int deviceIndex) const
{
    const auto* device = getDevice (deviceIndex);
    return device != nullptr ? device->bankReceiver : nullptr;
}

void PeltoManager::attachModel (SynthModel& model, int deviceIndex)
{
    // Indices move when the list is rebuilt: the record that had the model may now be another's.
    for (int i = 0; i < pairing.getNumDevices(); ++i)
        if (auto* device = pairing.getDevice (i); device->soundModel == &model)
            device->soundModel = nullptr;
    if (auto* device = pairing.getDevice (deviceIndex))
        device->soundModel = &model;
}

const DeviceState* PeltoManager::getDeviceState (int deviceIndex) const
{
    const auto* device = getDevice (deviceIndex);
    return device != nullptr ? device->state.get() : nullptr;
}

//==============================================================================
// Update mode

void PeltoManager::leaveUpdateMode()
{
    clearDevices();
    identification.leaveUpdateMode();
}

MidiOutputPort* PeltoManager::findOutputToLend (const juce::String& inputPortName)
{
    auto* device = pairing.getDevice (pairing.getInputPortNames().indexOf (inputPortName));
    return device != nullptr ? device->output.get() : nullptr;
}

void PeltoManager::outputClosing (const MidiOutputPort& output)
{
    if (firmware != nullptr)
        firmware->forgetOutput (output);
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
    identification.awaitRebootedSynth();
}
