#pragma once

#include "backup/SynthBackupStore.h"
#include "model/SoundHistory.h"
#include "model/SynthModel.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetTransfer.h"
#include "synth/PatchAudition.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

class LocalPatchManager;

// What the PRESET page decides for one synth, without a window: the browser's
// state (PresetBrowser) and the exchanges that wait for the synth (the name
// list, a patch write, a bank send or receive), one at a time. It lives as
// long as the synth's object, so a page that closes or a synth that is being
// identified again loses nothing: a running exchange pauses while the synth
// cannot be reached and goes on from the slot it reached once it answers.
// The page draws this state and forwards the user's clicks here.
//
// Message thread only.
class SynthPresets final : private PresetTransfer::Host,
                           private PresetBrowser::Synth,
                           private SynthModel::Listener,
                           private SynthModel::ReportListener
{
public:
    // What the page hears: something it draws changed, or the selected slot did.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetsChanged() {}
        virtual void selectedSlotChanged (int slot) {}
    };

    // identity names the synth's backups.
    SynthPresets (SynthModel& model, SoundHistory& history, LocalPatchManager& library,
                  const juce::String& identity = {});
    ~SynthPresets() override;

    void addListener (Listener& listener) { listeners.add (&listener); }
    void removeListener (Listener& listener) { listeners.remove (&listener); }

    // The browser's state, for drawing; the user's actions go to getBrowser()
    // and are followed by presetsChanged.
    PresetBrowser& getBrowser() { return browser; }
    const PresetBrowser& getBrowser() const { return browser; }
    LocalPatchManager& getLibrary() override { return library; }

    // Actions that are more than the browser's.
    void reload();
    void stepOctave (int delta);
    int getOctave() const;
    void playTestNote (bool on);
    // Something the user did: a finished exchange's last word goes.
    void userActed();

    // Plays the sound just chosen as the SETTINGS page's audition says; not in
    // SAVE/MOVE, and not while an exchange with the synth runs (false then).
    bool auditionChosenSound();
    // Ends the audition's notes (the page is left); exchanges and a synth that goes end them too.
    void stopAudition() { audition.stop(); }
    PatchAudition& getAudition() { return audition; }

    // The running or last exchange, or nullptr.
    const PresetTransfer* getTransfer() const { return transfer.get(); }
    bool isTransferRunning() const { return transfer != nullptr && transfer->isRunning(); }
    bool isNameListComplete() const { return nameListComplete; }
    // Why a file may not be imported now, or empty.
    juce::String whyNoImport() const;

    //==============================================================================
    // Backups of the synth's 16 slots. Every call ends with its callback, once,
    // also when the synth goes or the call is refused at once (then before it
    // returns); a command line job with no window needs nothing else.

    // The store this synth's backups go to (the roster gives every synth the app's); may be null.
    void setBackupStore (SynthBackupStore* store) { backupStore = store; }
    SynthBackupStore* getBackupStore() const { return backupStore; }
    const juce::String& getIdentity() const { return identity; }
    // This synth's backups in its store, newest first.
    std::vector<SynthBackupStore::Entry> listBackups() const;

    struct BackupOutcome
    {
        bool ok = false;
        juce::String message; // for the user: "SYNTH BACKED UP ..." or "SYNTH BACKUP FAILED: ..."
        juce::File file;      // the file kept, also an incomplete one; empty when none was
    };
    using BackupDone = std::function<void (const BackupOutcome&)>;
    using SendDone = std::function<void (bool ok, const juce::String& message)>;

    // Receives the synth's 16 patches and names and keeps them. store: another
    // store (the command line's DIR), or null for this synth's own. A name list
    // fetch that runs is let finish first; any other exchange refuses it.
    void backUp (SynthBackupStore::Reason reason, BackupDone done = {}, SynthBackupStore* store = nullptr);

    // Sends a bank of 16 patches (from a file, or a backup) to the synth's slots,
    // a backup first (reason BEFORE BANK SEND) unless withoutBackup (the user chose
    // to go on without one). When the backup fails the send waits for the choice below.
    // With no store at all (a program made without a backup folder) nothing is backed up.
    void sendBankContent (const BankContent& bank, const juce::String& what, SendDone done = {},
                          bool withoutBackup = false);
    // Sends a backup back to the synth, a backup first (reason BEFORE RESTORE);
    // an incomplete or damaged backup is refused and nothing is sent.
    void restoreBackup (const juce::File& backupFile, SendDone done = {});

    // After a failed backup, a bank send (or restore) waits for the user's choice.
    bool isWaitingForBackupChoice() const { return waitingForChoice; }
    // "SYNTH BACKUP FAILED: ... - BANK NOT SENT".
    const juce::String& getBackupFailure() const { return backupFailure; }
    void goOnWithoutBackup();
    void cancelAfterFailedBackup();

    // A backup, a bank send after one, or a choice waits: nothing else is started meanwhile.
    bool isBackupJobBusy() const { return runningBackup.has_value() || pendingSend.has_value() || sendDone != nullptr; }

    // Ends whatever runs (Ctrl+C on the command line): the synth left usable, a
    // partial backup kept only as incomplete, a waiting send dropped.
    void cancelRunning (const juce::String& reason);

    //==============================================================================
    // What the synth's object tells of its link.

    // The synth cannot be reached for a while (it is being identified again):
    // a running exchange waits, and no answer it waits for is taken as late.
    void linkLost();
    // It answers again: a paused exchange goes on from the slot it reached.
    void linkRestored();
    // It is gone, or did not come back: a running exchange ends.
    void synthGone (const juce::String& reason);
    bool isPaused() const { return paused; }

    // Where the synth's patches go while a bank is received (not while paused).
    BankReceiver* getBankReceiver() const { return paused ? nullptr : bankReceiver; }

    static constexpr int testNote = 48;

    // How long an exchange waits for an answer (the synth's object sets it from its transfer timing).
    std::function<int()> answerWait;

private:
    // SynthModel::ReportListener and Listener
    void patchNameReceived (int slot, const juce::String& name) override;
    void patchWriteAcknowledged() override;
    void compareModeChanged (bool on) override;
    void synthIdentified() override;

    // PresetTransfer::Host
    void sendToSynth (const juce::MidiMessage& message) override;
    void sendLibraryPatch (int bank, int slot) override;
    void sendPatch (const PatchContent& patch) override;
    int synthSlot() const override { return model.getPatchSlot(); }
    void playCurrentSound() override;
    void setBankReceiver (BankReceiver* receiver) override { bankReceiver = receiver; }
    void deviceSlotNamed (int slot, const juce::String& name) override;
    void librarySlotStored (int bank, int slot) override;
    void transferProgress (PresetTransfer& transfer) override;
    void transferEnded (PresetTransfer& transfer) override;
    int answerWaitMs() const override { return answerWait ? answerWait() : PresetTransfer::defaultAnswerTimeoutMs; }

    // PresetBrowser::Synth
    void selectedSlotChanged (int slot) override;
    void loadLibraryPatch (int bank, int slot) override { sendLibraryPatch (bank, slot); }
    void chooseSynthSlot (int slot) override;
    void soundChosen() override;
    void initialiseSound() override;
    void compareChanged (bool on, bool restoreSound) override;
    LocalPatchManager::PatchValues currentSound() const override;
    void writeSynthSlot (int slot, const juce::String& name) override;
    void sendBank (int bank) override;
    void receiveBank (int bank) override;
    juce::String transferInProgress (bool onlyHoldingTheSound) const override;

    struct PendingSend
    {
        std::optional<BankContent> content; // else the library bank
        int libraryBank = -1;
        juce::String what;
        SendDone done;
    };
    void sendAfterBackup (PendingSend send, SynthBackupStore::Reason reason, bool withoutBackup);
    void backupBeforeSendEnded (const BackupOutcome& outcome);
    void startPendingSend();
    void backupEnded (PresetTransfer& transfer);
    void finishBackup (const BackupOutcome& outcome, const BackupDone& done);
    void askForNamesAgain();
    // The exchange running other than a name list fetch (which a backup lets finish), or empty.
    juce::String otherExchangeRunning() const;
    void whenNameListEnded (std::function<void()> next);
    void endPendingSend (const juce::String& message);

    PresetTransfer::Host& transferHost() { return *this; }
    void startTransfer (std::unique_ptr<PresetTransfer> next);
    void fetchNameList();
    void holdTheSoundWhileItRuns();
    void changed();

    SynthModel& model;
    SoundHistory& history;
    LocalPatchManager& library;
    PresetBrowser browser { library, *this };
    PatchAudition audition { model };

    // The exchange in progress (or the last one), and the one before it, kept
    // until the next starts so that an exchange never goes while it is still calling out.
    std::unique_ptr<PresetTransfer> transfer, previousTransfer;
    BankReceiver* bankReceiver = nullptr;
    bool nameListComplete = false;
    bool paused = false;
    bool goingAway = false;
    juce::String heldBy; // the exchange that holds the sound, named for its undo step

    const juce::String identity;
    SynthBackupStore* backupStore = nullptr;
    struct RunningBackup
    {
        SynthBackupStore::Reason reason;
        SynthBackupStore* store;
        BackupDone done;
        PresetTransfer* transfer = nullptr; // null while a name list fetch is let finish first
    };
    std::optional<RunningBackup> runningBackup;
    BankContent backupContent;              // what the running backup received
    std::optional<PendingSend> pendingSend; // a send waiting for its backup, or for the user's choice
    SendDone sendDone;                      // the running send's
    bool waitingForChoice = false;
    juce::String backupFailure;
    std::function<void()> afterNameList; // what starts once the running name list fetch ended

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPresets)
};
