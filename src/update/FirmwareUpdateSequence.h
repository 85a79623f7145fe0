#pragma once

#include "device/FirmwareService.h"
#include "device/UpdateModeControl.h"

#include <juce_events/juce_events.h>

#include <functional>

// A firmware update of one synth from start to end, without a window: the
// device link taken over (no handshakes), the synth waited for in its update
// mode (it leaves its ports and comes back under a port of a synth in update
// mode), that port lent to the firmware service for the transfer, the progress
// followed, and the reboot waited for. Every wait has a time limit, and a
// failure gives the devices back with the update wizard's own words.
//
// Whoever owns it forwards the firmware service's progress and each synth
// identification (the link reports both). Message thread only.
class FirmwareUpdateSequence final : private juce::Timer
{
public:
    enum class Stage
    {
        idle,
        waitingForUpdatePort, // the synth is to be put into its update mode
        transferring,
        waitingForReboot,
        finished,
        failed
    };

    struct TimeLimits
    {
        int updatePortMs = 120000;   // for the user to unplug the synth and plug it back in its update mode
        int transferStartMs = 60000; // download and the first block sent
        int transferStallMs = 30000; // between two progress reports
        int rebootMs = 15000;        // as the wizard: 60 ticks of 250 ms after 100%
    };

    static constexpr int tickMs = 250;
    static constexpr const char* disconnectedMessage = "ERROR! PELTO DISCONNECTED. PLEASE RESTART PROCESS";
    static constexpr const char* noRebootMessage = "ERROR DURING UPDATE! PLEASE RESTART PROCESS";
    // What the user does on real hardware (the wizard's words).
    static constexpr const char* reconnectInstruction =
        "PLEASE RECONNECT THE PELTO DEVICE YOU WANT TO UPDATE WHILE HOLDING THE PAGE/PRESET BUTTON\n"
        "KEEP THE BUTTON HELD DOWN UNTIL THE TOP AND BOTTOM LED'S ON THE PELTO DEVICE START FLASHING";

    FirmwareUpdateSequence (UpdateModeControl& devices, FirmwareService& firmware, TimeLimits limits);
    ~FirmwareUpdateSequence() override;

    // Every change of stage, and each progress value (1..100).
    std::function<void (Stage)> onStageChanged;
    std::function<void (int percent)> onProgress;

    // Updates the synth whose input port is synthPort. Takes the devices over;
    // the latest version must be known (the firmware service read it).
    void start (const juce::String& synthPort);

    // The firmware service's progress (1..100, or -1 when the transfer failed).
    void transferProgress (int percent);
    // A synth answered its handshake (on inputPort): after the transfer, the rebooted
    // one, on its own port or a new one (not on a port another synth had at the start).
    void synthIdentified (const juce::String& inputPort);

    // Ends the update now (Ctrl+C): a transfer is broken off, the devices given back.
    void cancel (const juce::String& reason);

    Stage getStage() const { return stage; }
    bool isOver() const { return stage == Stage::finished || stage == Stage::failed; }
    // Why it failed, in the wizard's words where it has them.
    const juce::String& getFailure() const { return failure; }
    // The port the synth showed in its update mode, once found.
    const juce::String& getUpdatePort() const { return updatePort; }
    // The port the rebooted synth answered on.
    const juce::String& getRebootedPort() const { return rebootedPort; }

private:
    void timerCallback() override;
    void lookForUpdatePort();
    void fail (const juce::String& logLine, const juce::String& message);
    void setStage (Stage next);
    int msInStage() const;
    void takeBackLentPort();

    UpdateModeControl& devices;
    FirmwareService& firmware;
    const TimeLimits limits;

    Stage stage = Stage::idle;
    juce::String synthPort, updatePort, rebootedPort, failure;
    juce::StringArray otherPorts; // the ports that were there at the start, but the synth's own
    bool synthLeft = false;       // its port was seen gone
    juce::uint32 stageStart = 0, lastProgressTime = 0;
    int lastPercent = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateSequence)
};
