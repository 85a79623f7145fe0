#include "app/CommandLineJob.h"

#include "app/Terminal.h"
#include "common/Endpoints.h"
#include "console/ConsoleLog.h"
#include "sim/PeltoSynthSimulator.h"
#include "update/FirmwareUpdateSequence.h"

#include <algorithm>

namespace
{
// After the last synth completed its identification, what it says of itself
// (firmware, channel) follows in the same breath.
constexpr int settleMs = 150;
constexpr int versionTimeoutMs = 20000;
constexpr int realUpdatePortTimeoutMs = 120000;
constexpr int demoUpdatePortTimeoutMs = 10000;

void showNotice (const juce::String& title, const juce::String& text)
{
    Terminal::printError ("PeltoApp: " + title + ": " + text + "\n");
}
} // namespace

// A job's stderr is for its progress and messages: the log is kept out of it
// unless asked for (--log-stderr), which mirrors every line there itself.
struct CommandLineJob::QuietLog final : LogSink
{
    QuietLog() { ConsoleLog::addSink (*this); }
    ~QuietLog() override { ConsoleLog::removeSink (*this); }
    void logLine (int, const juce::String&) override {}
};

CommandLineJob::CommandLineJob (const CommandLineOptions& optionsToUse, const juce::File& folder)
    : options (optionsToUse)
    , dataFolder (folder)
    , latencyMs (optionsToUse.demo ? optionsToUse.demoLatencyMs : 0)
    , progress (Terminal::stderrIsTerminal(), [] (const juce::String& text) { Terminal::printError (text); })
{
}

CommandLineJob::~CommandLineJob()
{
    if (core != nullptr)
        core->getSynths().removeListener (*this);
    core = nullptr;
    quietLog = nullptr;
}

juce::String CommandLineJob::otherInstanceText()
{
    return "PeltoApp: another PeltoApp (a window or a job) is running and owns the synths; "
           "close it or wait for its job to end, then try again.\n";
}

//==============================================================================
int CommandLineJob::run()
{
    Terminal::catchInterrupts();
    quietLog = std::make_unique<QuietLog>();
    ConsoleLog::setMirrorToStderr (options.logToStderr || ConsoleLog::mirrorRequestedByEnvironment());
    core = std::make_unique<AppCore> (options.demoSynthCount, dataFolder, showNotice, latencyMs, options.demo);
    core->getSynths().addListener (*this);

    if (!findSynths())
    {
        if (interrupted())
            return ExitCode::stoppedByCtrlC;
        say ("PeltoApp: no synth found: no Pelto synth answered on the MIDI ports within " +
             juce::String ((identificationTimeoutMs + 4 * latencyMs) / 1000.0, 1) +
             " s. Is it plugged in and switched on?");
        return ExitCode::noSynth;
    }

    switch (options.job)
    {
        case CommandLineOptions::Job::list:
            return list();
        case CommandLineOptions::Job::backup:
            return backUp();
        case CommandLineOptions::Job::sendBank:
            return sendBank();
        case CommandLineOptions::Job::updateFirmware:
            return updateFirmware();
        case CommandLineOptions::Job::none:
            break;
    }
    return ExitCode::badUsage;
}

//==============================================================================
bool CommandLineJob::interrupted() const { return Terminal::wasInterrupted(); }

bool CommandLineJob::pumpUntil (const std::function<bool()>& isDone, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMs);
    while (!isDone())
    {
        if (interrupted() || (timeoutMs != noTimeLimit && juce::Time::getMillisecondCounterHiRes() > end))
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void CommandLineJob::pumpFor (int ms)
{
    pumpUntil ([] { return false; }, ms);
}

bool CommandLineJob::confirm (const juce::String& question)
{
    if (options.yes)
        return true;
    progress.finishLine();
    return Terminal::askYesNo (question);
}

//==============================================================================
bool CommandLineJob::findSynths()
{
    auto& manager = core->getSynths().getManager();
    // Done when every device that was asked has answered everything, or the time is up.
    auto identified = [&manager]
    {
        for (int i = 0; i < manager.getNumDevices(); ++i)
            if (const auto* device = manager.getDevice (i); device->handshakesSent > 0 && !device->complete)
                return false;
        return true;
    };
    pumpUntil (identified, identificationTimeoutMs + 4 * latencyMs);
    if (interrupted())
        return false;
    pumpFor (settleMs);
    return !numberedSynths().empty();
}

std::vector<ConnectedSynth*> CommandLineJob::numberedSynths() const
{
    std::vector<ConnectedSynth*> found;
    auto& roster = core->getSynths();
    for (int i = 0; i < roster.size(); ++i)
        if (auto* synth = roster.getSynth (i); synth->isBound() && synth->hasBeenIdentified())
            found.push_back (synth);
    std::sort (found.begin(), found.end(),
               [] (const ConnectedSynth* a, const ConnectedSynth* b)
               {
                   return a->getPortName() != b->getPortName() ? a->getPortName() < b->getPortName()
                                                               : a->getIdentity() < b->getIdentity();
               });
    return found;
}

int CommandLineJob::numberOf (const ConnectedSynth& synth) const
{
    const auto synths = numberedSynths();
    const auto found = std::find (synths.begin(), synths.end(), &synth);
    return found != synths.end() ? (int)(found - synths.begin()) + 1 : 0;
}

juce::String CommandLineJob::outputPortOf (const ConnectedSynth& synth) const
{
    const auto* device = core->getSynths().getManager().getDevice (synth.getDeviceIndex());
    return device != nullptr ? device->outputName : juce::String();
}

juce::String CommandLineJob::describe (const ConnectedSynth& synth) const
{
    return "synth " + juce::String (numberOf (synth)) + " (" + synth.getPortName() + ")";
}

PeltoSynthSimulator* CommandLineJob::simulatorFor (const ConnectedSynth& synth) const
{
    for (const auto& simulator : core->getSimulators())
        if (simulator->getPortNames().input == synth.getPortName())
            return simulator.get();
    return nullptr;
}

std::vector<ConnectedSynth*> CommandLineJob::chooseSynths (int& exitCode)
{
    auto synths = numberedSynths();
    if (options.synthNumber == 0)
        return synths;
    if (options.synthNumber > (int)synths.size())
    {
        say ("PeltoApp: no synth " + juce::String (options.synthNumber) + ": " + juce::String ((int)synths.size()) +
             " found (see PeltoApp --list)");
        exitCode = ExitCode::noSynth;
        return {};
    }
    return { synths[(size_t)options.synthNumber - 1] };
}

ConnectedSynth* CommandLineJob::chooseOneSynth (int& exitCode)
{
    auto synths = chooseSynths (exitCode);
    if (synths.size() > 1)
    {
        say ("PeltoApp: " + juce::String ((int)synths.size()) +
             " synths found: say which one with --synth N (see PeltoApp --list)");
        exitCode = ExitCode::badUsage;
        return nullptr;
    }
    return synths.empty() ? nullptr : synths.front();
}

//==============================================================================
int CommandLineJob::list()
{
    const auto synths = numberedSynths();
    if (options.json)
    {
        juce::Array<juce::var> entries;
        for (auto* synth : synths)
        {
            auto entry = std::make_unique<juce::DynamicObject>();
            entry->setProperty ("index", numberOf (*synth));
            entry->setProperty ("name", synth->getName());
            entry->setProperty ("input", synth->getPortName());
            entry->setProperty ("output", outputPortOf (*synth));
            entry->setProperty ("firmware", synth->getModel().getFirmwareVersion());
            entry->setProperty ("channel", synth->getModel().getChannel());
            entries.add (juce::var (entry.release()));
        }
        Terminal::printResult (juce::JSON::toString (juce::var (entries)) + "\n");
        return ExitCode::done;
    }

    for (auto* synth : synths)
        Terminal::printResult (juce::String (numberOf (*synth)) + "  " + synth->getPortName() + " / " +
                               outputPortOf (*synth) + "  firmware " + synth->getModel().getFirmwareVersion() +
                               "  channel " + juce::String (synth->getModel().getChannel()) + "  " + synth->getName() +
                               "\n");
    return ExitCode::done;
}

//==============================================================================
int CommandLineJob::updateFirmware()
{
    int exitCode = ExitCode::failed;
    auto* synth = chooseOneSynth (exitCode);
    if (synth == nullptr)
        return exitCode;

    auto& firmware = core->getUpdater();
    const bool knowsVersion = pumpUntil (
        [&firmware] { return firmware.getLatestFirmwareVersion().isNotEmpty() || !firmware.isServerReachable(); },
        versionTimeoutMs);
    if (interrupted())
        return ExitCode::stoppedByCtrlC;
    const auto latest = firmware.getLatestFirmwareVersion();
    if (!knowsVersion || latest.isEmpty())
    {
        say ("PeltoApp: the firmware server " + Endpoints::firmwareBaseUrl() +
             (firmware.isServerReachable() ? " did not say which firmware is the latest" : " could not be reached"));
        return ExitCode::failed;
    }

    const auto number = numberOf (*synth);
    const auto port = synth->getPortName();
    const auto running = synth->getModel().getFirmwareVersion();
    const auto name = "synth " + juce::String (number) + " (" + port + ")";
    if (!firmware.isFirmwareUpdateAvailable (running))
    {
        say ("PeltoApp: " + name + " already runs firmware " + running + ", the latest: nothing to install");
        return ExitCode::done;
    }
    if (!confirm ("Install firmware " + latest + " on " + name + ", which runs " + running + "?"))
    {
        if (interrupted())
            return ExitCode::stoppedByCtrlC;
        say ("PeltoApp: not confirmed: nothing installed");
        return ExitCode::failed;
    }

    FirmwareUpdateSequence::TimeLimits limits;
    limits.updatePortMs = options.demo ? demoUpdatePortTimeoutMs + 2 * latencyMs : realUpdatePortTimeoutMs;
    limits.rebootMs += 3 * latencyMs;
    FirmwareUpdateSequence sequence (core->getSynths().getManager(), firmware, limits);
    auto* simulator = simulatorFor (*synth);
    synth = nullptr; // it leaves its ports for its update mode, and its object goes

    sequence.onStageChanged = [&] (FirmwareUpdateSequence::Stage stage)
    {
        using Stage = FirmwareUpdateSequence::Stage;
        if (stage == Stage::waitingForUpdatePort)
        {
            if (simulator != nullptr)
            {
                // What the demo panel's button does: the simulated synth restarts in its update mode.
                say ("Putting demo " + name + " into its update mode");
                simulator->enterUpdateMode();
            }
            else
            {
                say ("Unplug " + name + ", then:\n" + FirmwareUpdateSequence::reconnectInstruction + "\nWaiting " +
                     juce::String (limits.updatePortMs / 1000) + " s for it (Ctrl+C stops)...");
            }
        }
        else if (stage == Stage::transferring)
            say ("Installing firmware " + latest + " on " + sequence.getUpdatePort());
        else if (stage == Stage::waitingForReboot)
            say ("DONE! WAITING FOR REBOOT. . .");
    };
    sequence.onProgress = [this] (int percent) { progress.show ("Firmware", percent); };

    update = &sequence;
    sequence.start (port);
    pumpUntil ([&sequence] { return sequence.isOver(); }, noTimeLimit);
    if (interrupted() && !sequence.isOver())
    {
        sequence.cancel ("Ctrl+C");
        update = nullptr;
        say ("PeltoApp: stopped by Ctrl+C: firmware not installed; the synth may still be in its update mode "
             "(switch it off and on to leave it, or run the update again)");
        return ExitCode::stoppedByCtrlC;
    }
    update = nullptr;

    if (sequence.getStage() != FirmwareUpdateSequence::Stage::finished)
    {
        say ("PeltoApp: " + sequence.getFailure());
        return ExitCode::failed;
    }

    // The rebooted synth says which firmware it now runs.
    auto rebootedVersion = [this, &sequence]() -> juce::String
    {
        for (auto* found : numberedSynths())
            if (found->getPortName() == sequence.getRebootedPort())
                return found->getModel().getFirmwareVersion();
        return {};
    };
    pumpUntil ([&] { return rebootedVersion() == latest; }, identificationTimeoutMs + 4 * latencyMs);
    if (rebootedVersion() != latest)
    {
        say ("PeltoApp: after the update " + sequence.getRebootedPort() + " reports firmware " +
             (rebootedVersion().isNotEmpty() ? rebootedVersion() : juce::String ("(none)")) + ", not " + latest);
        return ExitCode::failed;
    }
    Terminal::printResult ("synth " + juce::String (number) + " (" + sequence.getRebootedPort() + ") runs firmware " +
                           latest + "\n");
    return ExitCode::done;
}

//==============================================================================
int CommandLineJob::backUp()
{
    say ("PeltoApp: --backup is not available in this build");
    return ExitCode::failed;
}

int CommandLineJob::sendBank()
{
    say ("PeltoApp: --send-bank is not available in this build");
    return ExitCode::failed;
}

//==============================================================================
void CommandLineJob::synthIdentified (ConnectedSynth& synth)
{
    if (update != nullptr)
        update->synthIdentified (synth.getPortName());
}

void CommandLineJob::updateProgress (int percent)
{
    if (update != nullptr)
        update->transferProgress (percent);
}
