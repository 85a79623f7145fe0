#include "device/SynthIdentification.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

namespace
{
constexpr int synthModel = PeltoProtocol::modelSynth;
constexpr int ticksBetweenRetries = 10;
constexpr int maxHandshakes = 5;
constexpr int ticksBeforeVersionReport = 4;
} // namespace

SynthIdentification::SynthIdentification (PortPairing& recordsToUse, DeviceEvents& eventsToUse,
                                          DeviceSendPath& senderToUse, const FirmwareService* firmwareToUse)
    : records (recordsToUse)
    , events (eventsToUse)
    , sender (senderToUse)
    , firmware (firmwareToUse)
{
}

//==============================================================================
void SynthIdentification::tick()
{
    if (updateMode)
        return;

    if (handshakeRequested)
    {
        if (!handshakeRetryMode)
            sendHandshakes();
        else if (tickCounter < ticksBetweenRetries)
            ++tickCounter;
        else
            retryHandshakes();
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

void SynthIdentification::sendHandshakes()
{
    for (int i = 0; i < records.getNumDevices(); ++i)
    {
        auto& device = *records.getDevice (i);
        if (device.hasInput && device.hasOutput && device.handshakesSent == 0)
        {
            sendHandshake (i);
            device.handshakesSent = 1;
        }
    }
    handshakeRequested = false;
}

void SynthIdentification::retryHandshakes()
{
    // A device rebooting after a firmware transfer may take a while to
    // answer; it is asked again every few seconds, but not for ever.
    for (int i = 0; i < records.getNumDevices(); ++i)
    {
        auto& device = *records.getDevice (i);
        if (!device.replied && device.handshakesSent < maxHandshakes)
        {
            sendHandshake (i);
            ++device.handshakesSent;
        }
    }
    tickCounter = 1;
}

void SynthIdentification::reportFirmwareVersions()
{
    for (int i = 0; i < records.getNumDevices(); ++i)
    {
        const auto& device = *records.getDevice (i);
        if (device.model == synthModel && device.state != nullptr)
            reportFirmware (i, device.state->firmwareVersion);
    }
}

void SynthIdentification::reportFirmware (int deviceIndex, const juce::String& version)
{
    const auto latest = firmware != nullptr ? firmware->getLatestFirmwareVersion() : juce::String();
    const bool available = firmware != nullptr && firmware->isFirmwareUpdateAvailable (version);
    events.firmwareInfo (records.getDevice (deviceIndex)->getIdentity(), version, latest, available);
}

void SynthIdentification::sendHandshake (int deviceIndex)
{
    logToConsole ("Sending Pelto Handshake to: " + juce::String (deviceIndex) + " - " +
                  records.getDevice (deviceIndex)->outputName);
    sender.sendToDevice (deviceIndex, PeltoProtocol::handshakeRequest());
}

void SynthIdentification::sendDeviceDataRequest (int deviceIndex)
{
    logToConsole ("Sending Device Data request to: " + records.getDevice (deviceIndex)->inputName);
    sender.sendToDevice (deviceIndex, PeltoProtocol::deviceDataRequest());
}

//==============================================================================
void SynthIdentification::recordRemoved (int deviceIndex, bool wasSynth)
{
    if (wasSynth)
        --identifiedCount;

    // Indices after the removed record move down with their records.
    identifiedOrder.removeAllInstancesOf (deviceIndex);
    for (auto& index : identifiedOrder)
        if (index > deviceIndex)
            --index;
}

void SynthIdentification::recordsCleared()
{
    identifiedOrder.clear();
    identifiedCount = 0;
}

bool SynthIdentification::handshakeReceived (int deviceIndex, int code)
{
    auto& device = *records.getDevice (deviceIndex);
    if (device.complete)
        return false;
    logToConsole ("SysEx from " + juce::String (deviceIndex) + " is Pelto handshake: " + juce::String (code));
    if (code != PeltoProtocol::handshakeReplyCode || device.replied)
        return false;

    // Only a port that was asked can answer: a keyboard, or any input without
    // an output, replaying a synth's reply would get a tab that can send nothing.
    if (!device.hasOutput || device.handshakesSent == 0)
    {
        logToConsole ("Ignored a handshake reply from device " + juce::String (deviceIndex) + ", which was not asked");
        return false;
    }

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
    device.replied = true;
    device.state->awaitingData = true;

    // The synth's object is bound first: what it kept for the synth while it
    // was being identified again reaches the synth before the data request, so
    // the sound the synth then reports already holds it.
    events.deviceIdentified (identifiedOrder, device.state->typeText);
    if (records.getDevice (deviceIndex) == &device)
        sendDeviceDataRequest (deviceIndex);
    return true;
}

bool SynthIdentification::patchNameReceived (int deviceIndex)
{
    auto& device = *records.getDevice (deviceIndex);
    if (device.state == nullptr || !device.state->awaitingData)
        return false;

    logToConsole ("Handshake Complete for device " + juce::String (deviceIndex));
    device.complete = true;
    device.state->awaitingData = false;
    versionReportPending = true;
    return true;
}

void SynthIdentification::firmwareVersionReceived (int deviceIndex, const juce::String& version)
{
    records.getDevice (deviceIndex)->state->firmwareVersion = version;
    logToConsole ("Pelto Firmware Version: " + version);
    reportFirmware (deviceIndex, version);
}

//==============================================================================
void SynthIdentification::enterUpdateMode()
{
    updateMode = true;
    handshakeRequested = false;
    handshakeRetryMode = false;
}

void SynthIdentification::awaitRebootedSynth()
{
    updateMode = false;
    handshakeRetryMode = true;
}

int SynthIdentification::countPeltoDevices() const
{
    if (!updateMode)
        return identifiedCount;

    // A synth in its update mode shows up under a port name of its own and answers no handshake.
    for (int i = 0; i < records.getNumDevices(); ++i)
        if (records.getDevice (i)->inputName.contains (PeltoProtocol::portNameMark))
            return 1;
    return 0;
}
