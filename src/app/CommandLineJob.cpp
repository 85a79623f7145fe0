/*
 * Runs one job from the command line (list, backup, bank send or firmware update) and sends no
 * window. run() checks a bank file before any synth is asked anything. It then builds an AppCore,
 * listens to its roster, pumps the message loop until the synths are identified, and hands over to
 * the job's method. Every wait goes through pumpUntil, which runs the JUCE dispatch loop in 5 ms
 * slices and gives up on Ctrl+C or at a deadline. Synths are numbered anew on each call, from a
 * sort by port name and then identity. While an update runs, `update` points at its sequence so
 * roster events reach it.
 */
#include "app/CommandLineJob.h"

#include "app/Terminal.h"
#include "backup/SynthBackupStore.h"
#include "common/Endpoints.h"
#include "console/ConsoleLog.h"
#include "presets/SoundFileReader.h"
#include "sim/PeltoSynthSimulator.h"
#include "update/FirmwareUpdateSequence.h"

#include <algorithm>

namespace
{
// After the last synth completed its identification, what it says of itself
// (firmware, channel) follows in the same breath.
constexpr int settleMs = 150;
// How long updateFirmware waits for the updater to learn the latest version, or to find the server
// unreachable.
constexpr int versionTimeoutMs = 20000;
// A real synth needs the user to replug it into its update mode, so this wait is long; a demo
// simulator enters that mode by itself.
constexpr int realUpdatePortTimeoutMs = 120000;
constexpr int demoUpdatePortTimeoutMs = 10000;

// A job has no window, so the library's notices go to stderr.
void showNotice (const juce::String& title, const juce::String& text)
{
    Terminal::printError ("PeltoApp: " + title + ": " + text + "\n");
}
} // namespace

// A job's stderr is for its progress and messages: the log is kept out of it
// unless asked for (--log-stderr), which mirrors every line there itself.
struct CommandLineJob::QuietLog final : LogSink
{
    // Registered with ConsoleLog for as long as it lives; logLine drops whatever it is given.
    QuietLog() { ConsoleLog::addSink (*this); }
    ~QuietLog() override { ConsoleLog::removeSink (*this); }
    void logLine (int, const juce::String&) override {}
};

// latencyMs is the simulators' answer delay in demo mode and 0 otherwise; it widens every wait
// below. The progress line is drawn through printError, and the flag tells it whether stderr is a
// terminal.
CommandLineJob::CommandLineJob (const CommandLineOptions& optionsToUse, const juce::File& folder)
    : options (optionsToUse)
    , dataFolder (folder)
    , latencyMs (optionsToUse.demo ? optionsToUse.demoLatencyMs : 0)
    , progress (Terminal::stderrIsTerminal(), [] (const juce::String& text) { Terminal::printError (text); })
{
}

CommandLineJob::~CommandLineJob()
{
    // The listener is removed before core goes, because core owns the roster that would call it.
    if (core != nullptr)
        core->getSynths().removeListener (*this);
    core = nullptr;
    // The quiet sink stays until core is gone, so lines logged during teardown still reach it.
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
    // Installed first, so a Ctrl+C at any later step shows up in interrupted().
    Terminal::catchInterrupts();
    quietLog = std::make_unique<QuietLog>();
    ConsoleLog::setMirrorToStderr (options.logToStderr || ConsoleLog::mirrorRequestedByEnvironment());

    // A file that cannot be sent is refused before any synth is asked anything.
    if (options.job == CommandLineOptions::Job::sendBank && !readBankFile())
        return ExitCode::failed;
    AppCore::Options coreOptions;
    coreOptions.demoSynthCount = options.demoSynthCount;
    coreOptions.demoLatencyMs = latencyMs;
    coreOptions.demo = options.demo;
    // Only the update job contacts the firmware server as the core starts.
    coreOptions.askFirmwareServerAtStart = options.job == CommandLineOptions::Job::updateFirmware;
    core = std::make_unique<AppCore> (coreOptions, dataFolder, showNotice);
    core->getSynths().addListener (*this);

    // findSynths returns false both on Ctrl+C and when no synth answered; interrupted() tells the
    // two apart.
    if (!findSynths())
    {
        if (interrupted())
            return ExitCode::stoppedByCtrlC;
        // The time given matches the wait, shown in seconds to one decimal; a demo latency of 500
        // ms adds 2 s to it.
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
    // Job::none, or any job not listed, ends as bad usage.
    return ExitCode::badUsage;
}

//==============================================================================
bool CommandLineJob::interrupted() const { return Terminal::wasInterrupted(); }

// isDone is checked before each 5 ms slice, so a condition already true returns at once without
// running the loop. Returns true only when isDone did, and false on Ctrl+C or at the deadline.
// noTimeLimit skips the deadline, and a negative limit is clamped to 0.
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
    // The condition is never true, so this runs the loop for ms or until Ctrl+C.
    pumpUntil ([] { return false; }, ms);
}

bool CommandLineJob::confirm (const juce::String& question)
{
    // --yes answers every confirm question.
    if (options.yes)
        return true;
    // The progress line is ended so the question starts on a line of its own.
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
        // A device that was never sent a handshake does not hold the wait up; with no devices the
        // wait ends at once.
        for (int i = 0; i < manager.getNumDevices(); ++i)
            if (const auto* device = manager.getDevice (i); device->handshakesSent > 0 && !device->complete)
                return false;
        return true;
    };
    pumpUntil (identified, identificationTimeoutMs + 4 * latencyMs);
    if (interrupted())
        return false;
    // Gives the firmware and channel reports time to arrive after the last identification.
    pumpFor (settleMs);
    return !numberedSynths().empty();
}

std::vector<ConnectedSynth*> CommandLineJob::numberedSynths() const
{
    // Only synths that are bound and identified are numbered.
    std::vector<ConnectedSynth*> found;
    auto& roster = core->getSynths();
    for (int i = 0; i < roster.size(); ++i)
        if (auto* synth = roster.getSynth (i); synth->isBound() && synth->hasBeenIdentified())
            found.push_back (synth);
    // Sorting by input port name and then identity keeps numbers stable for the same ports: with
    // ports "A" and "B", A is synth 1.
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
    // The number is the position in the sorted list plus one, or 0 for a synth that is not in it.
    return found != synths.end() ? (int)(found - synths.begin()) + 1 : 0;
}

juce::String CommandLineJob::outputPortOf (const ConnectedSynth& synth) const
{
    const auto* device = core->getSynths().getManager().getDevice (synth.getDeviceIndex());
    // Empty when the synth's device index no longer names a device.
    return device != nullptr ? device->outputName : juce::String();
}

juce::String CommandLineJob::describe (const ConnectedSynth& synth) const
{
    return "synth " + juce::String (numberOf (synth)) + " (" + synth.getPortName() + ")";
}

PeltoSynthSimulator* CommandLineJob::simulatorFor (const ConnectedSynth& synth) const
{
    // A simulator is matched when its input port name equals the synth's port name; a real synth
    // gets nullptr.
    for (const auto& simulator : core->getSimulators())
        if (simulator->getPortNames().input == synth.getPortName())
            return simulator.get();
    return nullptr;
}

std::vector<ConnectedSynth*> CommandLineJob::chooseSynths (int& exitCode)
{
    auto synths = numberedSynths();
    // --synth 0 means every numbered synth.
    if (options.synthNumber == 0)
        return synths;
    // exitCode is written only on failure, so callers set it beforehand.
    if (options.synthNumber > (int)synths.size())
    {
        say ("PeltoApp: no synth " + juce::String (options.synthNumber) + ": " + juce::String ((int)synths.size()) +
             " found (see PeltoApp --list)");
        exitCode = ExitCode::noSynth;
        return {};
    }
    // synthNumber is 1-based.
    return { synths[(size_t)options.synthNumber - 1] };
}

ConnectedSynth* CommandLineJob::chooseOneSynth (int& exitCode)
{
    auto synths = chooseSynths (exitCode);
    // With --synth 0 and exactly one synth found, that synth is taken; two or more found is bad
    // usage.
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
        // One object per synth, whose index is the number that --synth takes.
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
            // The var takes over the DynamicObject, which is reference-counted, so the unique_ptr
            // lets go of it.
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
    // True once the updater has a latest version or knows the server is unreachable; false after a
    // timeout or a Ctrl+C.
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

    // Taken now because the synth object goes once the update starts.
    const auto number = numberOf (*synth);
    const auto port = synth->getPortName();
    const auto running = synth->getModel().getFirmwareVersion();
    const auto identity = synth->getIdentity();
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

    // What the update may clear is kept first.
    const auto backup =
        backUpSynths ({ synth->getIdentity() }, SynthBackupStore::Reason::beforeFirmwareUpdate, nullptr);
    // Empty only when Ctrl+C ended the wait for the backup.
    if (backup.empty())
    {
        say ("PeltoApp: stopped by Ctrl+C: nothing installed");
        return ExitCode::stoppedByCtrlC;
    }
    if (backup.front().ok)
        say ("Backup: " + backup.front().file.getFullPathName());
    else if (!goOnWithoutBackup (backup.front().message + " - FIRMWARE NOT INSTALLED"))
        return ExitCode::failed;
    // Looked up again because the backup ran the loop, and the synth may have gone meanwhile.
    synth = core->getSynths().findByIdentity (identity);
    if (synth == nullptr)
    {
        say ("PeltoApp: " + name + " is gone: nothing installed");
        return ExitCode::failed;
    }

    FirmwareUpdateSequence::TimeLimits limits;
    // Demo mode waits 10 s plus two latencies, so a latency of 500 ms gives 11000 ms; a real synth
    // gets 120000 ms.
    limits.updatePortMs = options.demo ? demoUpdatePortTimeoutMs + 2 * latencyMs : realUpdatePortTimeoutMs;
    // The reboot wait keeps its default and grows by three latencies.
    limits.rebootMs += 3 * latencyMs;
    FirmwareUpdateSequence sequence (core->getSynths().getManager(), firmware, limits);
    // Found while the synth pointer is still valid.
    auto* simulator = simulatorFor (*synth);
    synth = nullptr; // it leaves its ports for its update mode, and its object goes

    // Tells the user what to do at each stage; a simulator is switched into update mode here
    // instead of being unplugged.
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

    // Set only while the local sequence lives, and cleared on every way out, so synthIdentified
    // and updateProgress never reach a dead sequence.
    update = &sequence;
    sequence.start (port);
    // The sequence has its own time limits, so only Ctrl+C ends this wait early.
    pumpUntil ([&sequence] { return sequence.isOver(); }, noTimeLimit);
    // A Ctrl+C that comes after the sequence is over does not count as a stop.
    if (interrupted() && !sequence.isOver())
    {
        sequence.cancel ("Ctrl+C");
        update = nullptr;
        say ("PeltoApp: stopped by Ctrl+C: firmware not installed; the synth may still be in its update mode "
             "(switch it off and on to leave it, or run the update again)");
        return ExitCode::stoppedByCtrlC;
    }
    update = nullptr;

    // Any end stage other than finished carries the failure text.
    if (sequence.getStage() != FirmwareUpdateSequence::Stage::finished)
    {
        say ("PeltoApp: " + sequence.getFailure());
        return ExitCode::failed;
    }

    // The rebooted synth says which firmware it now runs.
    auto rebootedVersion = [this, &sequence]() -> juce::String
    {
        // Empty while no numbered synth sits on the port the sequence reports after the reboot.
        for (auto* found : numberedSynths())
            if (found->getPortName() == sequence.getRebootedPort())
                return found->getModel().getFirmwareVersion();
        return {};
    };
    pumpUntil ([&] { return rebootedVersion() == latest; }, identificationTimeoutMs + 4 * latencyMs);
    // Checked again because the wait may have ended at its limit or by Ctrl+C.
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
// Backups and bank sends

void CommandLineJob::showTransfers (const juce::StringArray& identities, const juce::String& label)
{
    int total = 0, running = 0;
    for (const auto& identity : identities)
    {
        auto* synth = core->getSynths().findByIdentity (identity);
        const auto* transfer = synth != nullptr ? synth->getPresets().getTransfer() : nullptr;
        if (transfer != nullptr && transfer->isRunning())
        {
            // Each running transfer counts as done slots out of 16: with the last slot done at 7,
            // it gives 8*100/16 = 50.
            total += (transfer->getLastSlotDone() + 1) * 100 / 16;
            ++running;
        }
    }
    // With nothing running, the bar keeps its last value.
    if (running == 0)
        return;
    // Synths that are done leave the average: the bar does not go back for them.
    if (label != transfersLabel)
        transfersShown = 0;
    // Kept so that sendBank can show the bar full under the same label.
    transfersLabel = label;
    transfersShown = juce::jmax (transfersShown, total / running);
    progress.show (label, transfersShown);
}

void CommandLineJob::endExchanges (const juce::StringArray& identities)
{
    // Each synth that is still present has its running exchange cancelled.
    for (const auto& identity : identities)
        if (auto* synth = core->getSynths().findByIdentity (identity))
            synth->getPresets().cancelRunning ("stopped by Ctrl+C");
    // What ends an exchange (the synth's slot given back, the end of a bank write) goes out on the loop.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 300 + latencyMs;
    // Its own loop is used because pumpUntil returns at once after a Ctrl+C, and the cancellation
    // messages still have to go out; that takes 300 ms plus the latency.
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

bool CommandLineJob::goOnWithoutBackup (const juce::String& failure)
{
    // Returns true only when the user answers yes at a terminal.
    progress.note ("PeltoApp: " + failure);
    // --yes answers the question before the exchange, not this one: no backup is skipped unasked.
    if (options.yes || !Terminal::stdinIsTerminal())
        return false;
    return Terminal::askYesNo ("Go on without a backup of what is overwritten?");
}

std::vector<SynthPresets::BackupOutcome> CommandLineJob::backUpSynths (const juce::StringArray& identities,
                                                                       SynthBackupStore::Reason reason,
                                                                       SynthBackupStore* store)
{
    // The callbacks may outlive this call (a synth that goes ends its backup late): they hold their results.
    auto outcomes = std::make_shared<std::vector<std::optional<SynthPresets::BackupOutcome>>> (identities.size());
    // One slot per identity, filled by that synth's callback; a synth that is already gone gets
    // its failure at once. All the backups run side by side.
    for (int i = 0; i < identities.size(); ++i)
    {
        auto* synth = core->getSynths().findByIdentity (identities[i]);
        if (synth == nullptr)
        {
            (*outcomes)[(size_t)i] =
                SynthPresets::BackupOutcome { false, "SYNTH BACKUP FAILED: THE SYNTH IS GONE", {} };
            continue;
        }
        synth->getPresets().backUp (
            reason, [outcomes, i] (const SynthPresets::BackupOutcome& outcome) { (*outcomes)[(size_t)i] = outcome; },
            store);
    }

    const bool ended = pumpUntil (
        [&]
        {
            showTransfers (identities, identities.size() == 1
                                           ? "Backup"
                                           : "Backup of " + juce::String (identities.size()) + " synths");
            // Done once every slot holds an outcome.
            return std::all_of (outcomes->begin(), outcomes->end(), [] (const auto& o) { return o.has_value(); });
        },
        noTimeLimit);
    progress.finishLine();
    if (!ended)
    {
        // On Ctrl+C the running exchanges are ended, and the empty result tells the caller.
        endExchanges (identities);
        return {};
    }

    std::vector<SynthPresets::BackupOutcome> results;
    // Every slot has a value here, since the wait ended only once all were filled; results keep
    // the order of identities.
    for (auto& outcome : *outcomes)
        results.push_back (*outcome);
    return results;
}

int CommandLineJob::backUp()
{
    int exitCode = ExitCode::failed;
    const auto synths = chooseSynths (exitCode);
    if (synths.empty())
        return exitCode;

    // DIR holds a folder per synth, as the program's own backups folder does.
    std::unique_ptr<SynthBackupStore> folderStore;
    // DIR is read from the current directory.
    if (options.backupFolder.isNotEmpty())
        folderStore = std::make_unique<SynthBackupStore> (
            juce::File::getCurrentWorkingDirectory().getChildFile (options.backupFolder));

    juce::StringArray identities;
    std::vector<juce::String> names;
    for (auto* synth : synths)
    {
        // Without DIR each synth uses its own store; a synth with no store fails the check.
        auto* store = folderStore != nullptr ? folderStore.get() : synth->getPresets().getBackupStore();
        const auto writable =
            store != nullptr ? store->checkWritable (synth->getIdentity()) : juce::Result::fail ("NO BACKUP FOLDER");
        // One synth that cannot be written stops the whole job before any exchange starts.
        if (writable.failed())
        {
            say ("PeltoApp: " + describe (*synth) + ": " + writable.getErrorMessage() + "; nothing backed up");
            return ExitCode::failed;
        }
        identities.add (synth->getIdentity());
        names.push_back (describe (*synth));
    }

    const auto outcomes = backUpSynths (identities, SynthBackupStore::Reason::onDemand, folderStore.get());
    if (outcomes.empty())
    {
        say ("PeltoApp: stopped by Ctrl+C: no backup of this run is kept as a good one");
        return ExitCode::stoppedByCtrlC;
    }

    int result = ExitCode::done;
    // A failed synth makes the job fail, but every other result is still printed.
    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        if (outcomes[i].ok)
        {
            Terminal::printResult (names[i] + ": " + outcomes[i].file.getFullPathName() + "\n");
        }
        else
        {
            say ("PeltoApp: " + names[i] + ": " + outcomes[i].message);
            result = ExitCode::failed;
        }
    }
    return result;
}

bool CommandLineJob::readBankFile()
{
    // Relative to the current directory; the bank is kept in `bank` for sendBank.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.bankFile);
    const auto read = SoundFileReader::read (file);
    if (!read.isUsable())
    {
        say ("PeltoApp: " + options.bankFile + ": " + read.getProblem() + "; nothing sent");
        return false;
    }
    if (read.getKind() != SoundFileImport::Kind::bank)
    {
        say ("PeltoApp: " + options.bankFile + " is a " + read.describeKind() + " file, not a bank; nothing sent");
        return false;
    }
    bank = read.getBank();
    return true;
}

int CommandLineJob::sendBank()
{
    int exitCode = ExitCode::failed;
    auto* synth = chooseOneSynth (exitCode);
    if (synth == nullptr)
        return exitCode;

    const auto identity = synth->getIdentity();
    const auto name = describe (*synth);
    const auto fileName = juce::File::getCurrentWorkingDirectory().getChildFile (options.bankFile).getFileName();
    if (!confirm ("Send the bank \"" + bank.name + "\" (" + fileName + ") to " + name +
                  ", over its 16 patches? They are backed up first."))
    {
        if (interrupted())
            return ExitCode::stoppedByCtrlC;
        say ("PeltoApp: not confirmed: nothing sent");
        return ExitCode::failed;
    }

    struct Result
    {
        bool ended = false, ok = false;
        juce::String message;
    };
    // Shared because the callback may come after this method returns.
    auto result = std::make_shared<Result>();
    synth->getPresets().sendBankContent (bank, fileName,
                                         [result] (bool ok, const juce::String& message) {
                                             *result = { true, ok, message };
                                         });

    const bool ended = pumpUntil (
        [&]
        {
            auto* sending = core->getSynths().findByIdentity (identity);
            // When the backup before the send fails, the send waits for an answer: go on, or
            // cancel.
            if (sending != nullptr && sending->getPresets().isWaitingForBackupChoice())
            {
                progress.finishLine();
                if (goOnWithoutBackup (sending->getPresets().getBackupFailure()))
                    sending->getPresets().goOnWithoutBackup();
                else
                    sending->getPresets().cancelAfterFailedBackup();
            }
            if (sending != nullptr && sending->getPresets().getTransfer() != nullptr)
                showTransfers ({ identity }, sending->getPresets().getTransfer()->getName());
            return result->ended;
        },
        noTimeLimit);
    progress.finishLine();

    // No time limit is set, so only a Ctrl+C leaves this false.
    if (!ended)
    {
        endExchanges ({ identity });
        say ("PeltoApp: stopped by Ctrl+C: " +
             (result->message.isNotEmpty() ? result->message : juce::String ("the bank send was ended")));
        return ExitCode::stoppedByCtrlC;
    }
    if (!result->ok)
    {
        say ("PeltoApp: " + name + ": " + result->message);
        return ExitCode::failed;
    }
    if (transfersLabel.isNotEmpty())
        progress.show (transfersLabel, 100);
    progress.finishLine();
    juce::String backupFile;
    // The first backup in the list is reported, and only if the synth is still present and has
    // one.
    if (auto* sent = core->getSynths().findByIdentity (identity))
        if (const auto backups = sent->getPresets().listBackups(); !backups.empty())
            backupFile = "; backup: " + backups.front().file.getFullPathName();
    Terminal::printResult (name + ": " + result->message + backupFile + "\n");
    return ExitCode::done;
}

//==============================================================================
void CommandLineJob::synthIdentified (ConnectedSynth& synth)
{
    // Identifications are passed on, by port name, only while an update runs.
    if (update != nullptr)
        update->synthIdentified (synth.getPortName());
}

void CommandLineJob::updateProgress (int percent)
{
    // Transfer progress goes only to a running update.
    if (update != nullptr)
        update->transferProgress (percent);
}
