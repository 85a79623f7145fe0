#pragma once

#include "app/AppCore.h"
#include "app/CommandLineOptions.h"
#include "app/JobProgress.h"
#include "presets/SoundFileContent.h"
#include "synth/SynthRoster.h"

#include <functional>
#include <memory>
#include <vector>

class FirmwareUpdateSequence;
class PeltoSynthSimulator;

// One job of the command line (--list, --backup, --send-bank,
// --update-firmware), run without a window on the program's own core: the
// same ports, device link and synth objects (ConnectedSynth, SynthPresets) the
// window shows, driven by JUCE's message loop until the job is over. Results
// go to stdout, progress and messages to stderr.
//
// The caller has made the message manager and holds the claim on the synths
// (one PeltoApp at a time). Message thread only.
class CommandLineJob final : private SynthRoster::Listener
{
public:
    enum ExitCode
    {
        done = 0,
        failed = 1,
        badUsage = 2,
        noSynth = 3, // none found after identification, or no synth of the number given
        synthsOwnedElsewhere = 4,
        stoppedByCtrlC = 130 // Ctrl+C, as shells count a process ended by SIGINT
    };

    // How long the synths have to answer their identification, beyond their
    // demo latency (a device that answers nothing, such as a keyboard, costs it all).
    static constexpr int identificationTimeoutMs = 3000;

    CommandLineJob (const CommandLineOptions& options, const juce::File& dataFolder);
    ~CommandLineJob() override;

    int run();

    // What a job says when another PeltoApp owns the synths (exit status 4).
    static juce::String otherInstanceText();

private:
    int list();
    int updateFirmware();
    int backUp();
    int sendBank();

    // The bank file of --send-bank, read before any synth is asked; false (with
    // the reader's message said) when it is no bank of 16 patches.
    bool readBankFile();

    // Backs up the synths of those identities at once, each on its own ports, and
    // waits for every one to end; empty when stopped by Ctrl+C (the backups ended).
    std::vector<SynthPresets::BackupOutcome> backUpSynths (const juce::StringArray& identities,
                                                           SynthBackupStore::Reason reason, SynthBackupStore* store);
    // The running exchanges of those synths, as one bar.
    void showTransfers (const juce::StringArray& identities, const juce::String& label);
    // Ends whatever those synths run (Ctrl+C), and lets the synths hear the end.
    void endExchanges (const juce::StringArray& identities);
    // After a failed backup: go on without one only when the user says so on the terminal.
    bool goOnWithoutBackup (const juce::String& failure);

    // Waits for the synths to answer their identification; false when none did.
    bool findSynths();
    // The synths found, numbered from 1 in the order of their port names, so a number means
    // the same synth from one run to the next.
    std::vector<ConnectedSynth*> numberedSynths() const;
    // The synth --synth names, or the only one; nullptr with exitCode set otherwise.
    ConnectedSynth* chooseOneSynth (int& exitCode);
    // Every synth, or the one --synth names; empty with exitCode set otherwise.
    std::vector<ConnectedSynth*> chooseSynths (int& exitCode);
    int numberOf (const ConnectedSynth& synth) const;
    juce::String describe (const ConnectedSynth& synth) const;
    juce::String outputPortOf (const ConnectedSynth& synth) const;
    PeltoSynthSimulator* simulatorFor (const ConnectedSynth& synth) const;

    // Runs the message loop until done() or the time limit (false then) or Ctrl+C (false).
    // (Every wait of a sequence that has time limits of its own.)
    static constexpr int noTimeLimit = -1;
    bool pumpUntil (const std::function<bool()>& done, int timeoutMs);
    void pumpFor (int ms);
    bool interrupted() const;
    void say (const juce::String& text) { progress.note (text); }
    bool confirm (const juce::String& question);

    // SynthRoster::Listener
    void synthAdded (ConnectedSynth&) override {}
    void synthRemoved (ConnectedSynth&) override {}
    void synthIdentified (ConnectedSynth& synth) override;
    void updateProgress (int percent) override;

    const CommandLineOptions options;
    const juce::File dataFolder;
    const int latencyMs;
    BankContent bank; // --send-bank's
    juce::String transfersLabel;
    int transfersShown = 0;
    struct QuietLog;
    std::unique_ptr<QuietLog> quietLog; // outlives the core, which logs as it goes
    std::unique_ptr<AppCore> core;
    JobProgress progress;
    FirmwareUpdateSequence* update = nullptr; // the update under way

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandLineJob)
};
