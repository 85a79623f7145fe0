/*
 * Wires the device link together and drives it with a 500 ms timer that scans ports and then ticks
 * identification. Sends and synth binding find their record by index in the current list. The
 * firmware callbacks and leaving update mode clear every record, so devices are identified again.
 */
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
    , pairing (ports, incoming, events, *this, &trafficTap)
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
    // The timer and dispatcher stop before the records are cleared, so no tick or queued-message
    // handling runs against records being deleted.
    dispatcher.stop();
    if (firmware != nullptr)
        firmware->setListener (nullptr);

    // Every port closes while all the parts are there: nothing is queued after this.
    clearDevices();
}

//==============================================================================
void PeltoManager::timerCallback()
{
    // Pairing runs first on every tick, so identification works on the record list as this scan
    // left it.
    pairing.scan();
    identification.tick();
}

//==============================================================================
void PeltoManager::sendToDevice (int deviceIndex, const juce::MidiMessage& message)
{
    if (auto* device = pairing.getDevice (deviceIndex))
        device->send (message, deviceIndex);
}

void PeltoManager::bindSynth (SynthEndpoint& synth, int deviceIndex)
{
    // Indices move when the list is rebuilt: the record that had the synth may now be another's.
    for (int i = 0; i < pairing.getNumDevices(); ++i)
        if (auto* device = pairing.getDevice (i); device->synth == &synth)
            device->synth = nullptr;
    if (auto* device = pairing.getDevice (deviceIndex))
        device->synth = &synth;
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
    // A name not in the list gives indexOf -1, which finds no record, so nullptr is returned.
    auto* device = pairing.getDevice (pairing.getInputPortNames().indexOf (inputPortName));
    return device != nullptr ? device->output.get() : nullptr;
}

void PeltoManager::outputClosing (const MidiOutputPort& output)
{
    if (firmware != nullptr)
        firmware->forgetOutput (output);
}

void PeltoManager::firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                                 const juce::String& latestVersion, bool updateAvailable)
{
    events.firmwareInfo (synthIdentity, deviceVersion, latestVersion, updateAvailable);
}

void PeltoManager::updateProgress (int percent) { events.updateProgress (percent); }

void PeltoManager::firmwareTransferFinished()
{
    // The records go before identification is told to wait, so the rebooted synth is met as a new
    // record.
    clearDevices();
    identification.awaitRebootedSynth();
}
