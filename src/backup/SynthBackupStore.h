#pragma once

#include "presets/SoundFileImport.h"

#include <juce_core/juce_core.h>

#include <vector>

// Keeps what a synth's 16 slots held, before anything overwrites them: one
// folder per synth identity under the root, one bank file of ours per backup,
// named by the time it was taken, the newest keptPerSynth of each synth kept.
// A backup file is an ordinary bank file (any bank reader takes it) whose root
// also says whose it is, when and why it was taken, and whether all 16 slots came.
//
// The identity comes from the device: it only ever forms a folder name of safe
// characters and a hash, never a path of its own. Files only, no window.
class SynthBackupStore final
{
public:
    static constexpr int keptPerSynth = 50;

    enum class Reason
    {
        onDemand,
        beforeBankSend,
        beforeFirmwareUpdate,
        beforeRestore
    };

    // "ON DEMAND", "BEFORE BANK SEND", "BEFORE FIRMWARE UPDATE", "BEFORE RESTORE".
    static juce::String describe (Reason reason);

    struct Entry
    {
        juce::File file;
        juce::Time time;
        Reason reason = Reason::onDemand;
        bool complete = false;
        bool damaged = false; // unreadable as a backup: never offered for restore
        juce::String problem; // why it is damaged, for the log

        // "SYNTH BACKUP 2026-12-14 22:50:01 BEFORE BANK SEND", with INCOMPLETE or DAMAGED after it when so.
        juce::String caption() const;
        bool isRestorable() const { return complete && !damaged; }
    };

    // The app uses <data folder>/Backups.
    explicit SynthBackupStore (const juce::File& rootFolder);

    const juce::File& getRootFolder() const noexcept { return root; }

    // The synth's backups, newest first.
    std::vector<Entry> list (const juce::String& synthIdentity) const;

    // One folder per identity, named safely whatever the identity holds.
    juce::File folderFor (const juce::String& synthIdentity) const;
    static juce::String folderNameFor (const juce::String& synthIdentity);

    // Whether a backup could be written now: the folder made and writable. The
    // message says why not ("THE BACKUP FOLDER ... CANNOT BE WRITTEN").
    juce::Result checkWritable (const juce::String& synthIdentity) const;

    // Writes atomically (a temporary file renamed over), then keeps the newest
    // keptPerSynth; an incomplete bank has its missing slots filled so that the
    // file stays a bank, and is marked so. The message of a failure is for the user.
    juce::Result save (const juce::String& synthIdentity, const BankContent& bank, Reason reason, bool complete,
                       juce::File* written = nullptr, juce::Time when = juce::Time::getCurrentTime());

    // A restorable backup's bank, or the reason it cannot be restored.
    static SoundFileImport load (const juce::File& file);

    // What one file holds: read whole, and damaged (with the problem) when it is
    // not a readable backup of ours. content, when given, gets its bank.
    static Entry describeFile (const juce::File& file, SoundFileImport* content = nullptr);

private:
    void keepNewest (const juce::File& folder) const;

    juce::File root;
};
