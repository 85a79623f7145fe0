#include "update/FirmwareUpdateSequence.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

FirmwareUpdateSequence::FirmwareUpdateSequence (UpdateModeControl& devicesToUse, FirmwareService& firmwareToUse,
                                                TimeLimits timeLimits)
    : devices (devicesToUse)
    , firmware (firmwareToUse)
    , limits (timeLimits)
{
}

FirmwareUpdateSequence::~FirmwareUpdateSequence()
{
    stopTimer();
    if (stage == Stage::waitingForUpdatePort || stage == Stage::transferring)
        cancel ("the update was closed");
}

void FirmwareUpdateSequence::setStage (Stage next)
{
    stage = next;
    stageStart = juce::Time::getMillisecondCounter();
    if (onStageChanged)
        onStageChanged (stage);
}

int FirmwareUpdateSequence::msInStage() const { return (int)(juce::Time::getMillisecondCounter() - stageStart); }

void FirmwareUpdateSequence::start (const juce::String& port)
{
    if (stage != Stage::idle)
        return;

    synthPort = port;
    if (firmware.getLatestFirmwareVersion().isEmpty())
    {
        fail ("[UPDATER] Cannot update " + port + ": the latest firmware version is not known",
              "THE LATEST FIRMWARE VERSION IS NOT KNOWN");
        return;
    }

    otherPorts = devices.getInputPortNames();
    otherPorts.removeString (synthPort);
    synthLeft = false;
    devices.enterUpdateMode();
    logToConsole ("[UPDATER] Waiting for " + synthPort + " in its update mode");
    setStage (Stage::waitingForUpdatePort);
    startTimer (tickMs);
}

void FirmwareUpdateSequence::timerCallback()
{
    switch (stage)
    {
        case Stage::waitingForUpdatePort:
            lookForUpdatePort();
            break;
        case Stage::transferring:
            if (lastPercent == 0 && msInStage() > limits.transferStartMs)
                fail ("[UPDATER] Error: the firmware transfer did not start (download or file failed)",
                      "THE FIRMWARE COULD NOT BE DOWNLOADED OR OPENED");
            else if (lastPercent > 0 &&
                     (int)(juce::Time::getMillisecondCounter() - lastProgressTime) > limits.transferStallMs)
                fail ("[UPDATER] Error: the firmware transfer stalled at " + juce::String (lastPercent) + "%",
                      disconnectedMessage);
            break;
        case Stage::waitingForReboot:
            if (msInStage() > limits.rebootMs)
                fail ("[UpdateSection] Error: Wait time elapsed; No reboot.", noRebootMessage);
            break;
        case Stage::idle:
        case Stage::finished:
        case Stage::failed:
            stopTimer();
            break;
    }
}

void FirmwareUpdateSequence::lookForUpdatePort()
{
    // The synth in its update mode is a port with the product's mark that was not
    // there before: the synth's own port counts only once it was seen gone, for
    // a synth may come back in its update mode under its usual name.
    const auto ports = devices.getInputPortNames();
    if (!ports.contains (synthPort))
        synthLeft = true;

    for (const auto& name : ports)
    {
        if (!name.contains (PeltoProtocol::portNameMark) || otherPorts.contains (name))
            continue;
        if (name == synthPort && !synthLeft)
            continue;
        // Ports are opened on the link's next scan: until then there is nothing to lend.
        if (auto* output = devices.findOutputToLend (name))
        {
            updatePort = name;
            logToConsole ("[UPDATER] " + name + " is in its update mode: installing firmware " +
                          firmware.getLatestFirmwareVersion());
            lastPercent = 0;
            setStage (Stage::transferring);
            firmware.startFirmwareUpdate (*output);
            return;
        }
    }

    if (msInStage() > limits.updatePortMs)
        fail ("[UPDATER] Error: " + synthPort + " did not come back in its update mode",
              "NO PELTO DEVICE IN ITS UPDATE MODE WAS FOUND. PLEASE RESTART PROCESS");
}

void FirmwareUpdateSequence::transferProgress (int percent)
{
    if (stage != Stage::transferring)
        return;

    if (percent < 0)
    {
        fail ("[UpdateSection] Error: Got progress -1!", disconnectedMessage);
        return;
    }

    lastProgressTime = juce::Time::getMillisecondCounter();
    lastPercent = juce::jmax (lastPercent, percent);
    if (onProgress)
        onProgress (percent);

    if (percent >= 100)
    {
        // The link itself leaves the update mode after a transfer and asks for the rebooting synth.
        logToConsole ("[UpdateSection] Progress: 100%");
        setStage (Stage::waitingForReboot);
    }
}

void FirmwareUpdateSequence::synthIdentified (const juce::String& inputPort)
{
    // After a transfer the link identifies every synth anew: the others' answers are not the reboot.
    if (stage != Stage::waitingForReboot || (inputPort != synthPort && otherPorts.contains (inputPort)))
        return;
    logToConsole ("[UpdateSection] Pelto Reboot Occurred");
    rebootedPort = inputPort;
    stopTimer();
    setStage (Stage::finished);
}

void FirmwareUpdateSequence::cancel (const juce::String& reason)
{
    if (isOver() || stage == Stage::idle)
        return;
    fail ("[UPDATER] Firmware update stopped: " + reason, "THE UPDATE WAS STOPPED: " + reason.toUpperCase());
}

void FirmwareUpdateSequence::takeBackLentPort()
{
    // Found again by name: a port already closed was taken back by the link itself.
    if (updatePort.isEmpty())
        return;
    if (auto* output = devices.findOutputToLend (updatePort))
        firmware.forgetOutput (*output);
}

void FirmwareUpdateSequence::fail (const juce::String& logLine, const juce::String& message)
{
    stopTimer();
    logToConsole (logLine);
    const bool holdingDevices =
        stage == Stage::waitingForUpdatePort || stage == Stage::transferring || stage == Stage::waitingForReboot;
    if (stage == Stage::transferring)
        takeBackLentPort();
    failure = message;
    // The devices are given back: every synth (the one in its update mode too) is looked for anew.
    if (holdingDevices)
        devices.leaveUpdateMode();
    setStage (Stage::failed);
}
