#include "synth/SynthPresets.h"

#include "console/ConsoleLog.h"
#include "model/SynthParameterMap.h"
#include "presets/BankReceiveTransfer.h"
#include "presets/BankSendTransfer.h"
#include "presets/LocalPatchManager.h"
#include "presets/NameListFetch.h"
#include "presets/PatchWriteTransfer.h"

SynthPresets::SynthPresets (SynthModel& modelToUse, SoundHistory& historyToUse, LocalPatchManager& libraryToUse,
                            const juce::String& identityToUse)
    : model (modelToUse)
    , history (historyToUse)
    , library (libraryToUse)
    , identity (identityToUse)
{
    model.addListener (*this);
    model.addReportListener (*this);
}

SynthPresets::~SynthPresets()
{
    goingAway = true;
    audition.stop();
    if (transfer != nullptr)
        transfer->abort ("the synth's object went");
    // Whoever waits hears the end, once; nothing here is touched again.
    const juce::String gone ("THE SYNTH'S OBJECT WENT");
    if (auto running = std::move (runningBackup); running.has_value() && running->done)
        running->done ({ false, "SYNTH BACKUP FAILED: " + gone, {} });
    if (auto pending = std::move (pendingSend); pending.has_value() && pending->done)
        pending->done (false, "BANK NOT SENT: " + gone);
    if (auto done = std::move (sendDone))
        done (false, "BANK SEND FAILED: " + gone);
    model.removeReportListener (*this);
    model.removeListener (*this);
}

void SynthPresets::changed()
{
    listeners.call ([] (Listener& l) { l.presetsChanged(); });
}

//==============================================================================
// Actions

void SynthPresets::reload()
{
    // One step however it goes: back from COMPARE, then the stored sound again.
    const SynthModel::ScopedStep step (model, "RELOAD");
    browser.reload();
    changed();
}

int SynthPresets::getOctave() const { return model.get (SynthCC::octave); }

void SynthPresets::stepOctave (int delta)
{
    userActed();
    // On the grid the OCTAVE control shows, so that the synth and the display agree.
    const int next = SynthParameterMap::snapOctave (getOctave()) + delta;
    if (next < 0 || next > 127)
        return;
    model.set (SynthCC::octave, SynthParameterMap::snapOctave (next), SynthModel::fromProgram);
}

void SynthPresets::playTestNote (bool on)
{
    if (on)
        userActed();
    model.playNote (testNote, 127, on, SynthModel::fromProgram);
}

void SynthPresets::userActed()
{
    browser.clearEndedStatus();
    changed();
}

bool SynthPresets::auditionChosenSound()
{
    // A name list fetch lets the user choose and hear sounds; what steps the synth through its slots does not.
    if (browser.isInMoveMode() || transferInProgress (true).isNotEmpty() || isBackupJobBusy())
        return false;
    audition.play();
    return true;
}

juce::String SynthPresets::whyNoImport() const
{
    if (isTransferRunning() || isBackupJobBusy())
        return "WAIT UNTIL THE EXCHANGE WITH THE SYNTH HAS ENDED";
    return browser.isInMoveMode() ? juce::String ("LEAVE SAVE/MOVE FIRST (EXIT)") : juce::String();
}

//==============================================================================
// The synth's side. Everything sent and everything the synth says passes here.

void SynthPresets::sendToSynth (const juce::MidiMessage& message)
{
    // What the synth's model holds goes through it, so that every page shows it.
    if (message.isController())
        model.set (message.getControllerNumber(), message.getControllerValue(), SynthModel::fromProgram);
    else if (message.isNoteOnOrOff())
        model.playNote (message.getNoteNumber(), message.getVelocity(), message.isNoteOn(), SynthModel::fromProgram);
    else
        model.sendToSynth (message);
}

void SynthPresets::sendLibraryPatch (int bank, int slot)
{
    const auto values = library.getPatchValues (bank, slot);
    SynthModel::PatchValues sound {};
    for (size_t i = 0; i < values.size(); ++i)
        sound[i] = juce::jlimit (0, 127, (int)values[i]); // the library reads values within 0..127; never sent as more
    const SynthModel::ScopedStep step (model, "LOAD " + library.getBankName (bank) + " / " +
                                                  library.getPatchName (bank, slot));
    model.loadPatch (sound, true, SynthModel::fromProgram);
}

void SynthPresets::sendPatch (const PatchContent& patch)
{
    SynthModel::PatchValues sound {};
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = juce::jlimit (0, 127, (int)patch.values[i]);
    const SynthModel::ScopedStep step (model, "LOAD " + patch.name);
    model.loadPatch (sound, true, SynthModel::fromProgram);
}

void SynthPresets::playCurrentSound()
{
    // The model's own values, unchanged: nothing is recorded and no page moves.
    for (const int controller : PatchParameters::patchParameterList)
        model.sendToSynth (juce::MidiMessage::controllerEvent (1, controller, model.get (controller)));
}

void SynthPresets::selectedSlotChanged (int slot)
{
    listeners.call ([slot] (Listener& l) { l.selectedSlotChanged (slot); });
}

void SynthPresets::chooseSynthSlot (int slot) { sendToSynth (PeltoProtocol::programChange (slot)); }

void SynthPresets::soundChosen() { sendToSynth (PeltoProtocol::soundChosen()); }

void SynthPresets::initialiseSound()
{
    const SynthModel::ScopedStep step (model, "INIT");
    model.loadPatch (PatchParameters::initialPatchValues, false, SynthModel::fromProgram);
}

void SynthPresets::compareChanged (bool on, bool restoreSound)
{
    if (!restoreSound)
    {
        // A new sound is chosen next: nothing goes back to the synth meanwhile.
        if (!on)
            model.stopComparing (SynthModel::fromProgram);
        return;
    }
    model.setCompareMode (on, SynthModel::fromProgram);
}

void SynthPresets::compareModeChanged (bool on)
{
    // COMPARE switched by anyone else (undo, redo): the browser, its button and
    // SAVE follow the model, so that SAVE stores what the user edited.
    browser.followCompare (on);
    changed();
}

void SynthPresets::synthIdentified()
{
    // The synth may hold other names now (after an update, say): they are asked for again.
    if (!isTransferRunning())
        nameListComplete = false;
}

LocalPatchManager::PatchValues SynthPresets::currentSound() const
{
    LocalPatchManager::PatchValues values {};
    const auto edited = model.getEditedPatch();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::uint16)edited[i];
    return values;
}

void SynthPresets::writeSynthSlot (int slot, const juce::String& name)
{
    startTransfer (std::make_unique<PatchWriteTransfer> (transferHost(), slot, name));
}

void SynthPresets::sendBank (int bank)
{
    PendingSend send;
    send.libraryBank = bank;
    send.what = "bank " + juce::String (bank);
    sendAfterBackup (std::move (send), SynthBackupStore::Reason::beforeBankSend, false);
}

void SynthPresets::receiveBank (int bank)
{
    startTransfer (std::make_unique<BankReceiveTransfer> (transferHost(), bank));
}

void SynthPresets::patchWriteAcknowledged()
{
    if (transfer != nullptr && transfer->writeAcknowledged())
        return;

    // No bank send waits for it: a single write ended, also one whose wait timed out,
    // and a synth that stored the patch late still hears that it was acknowledged.
    logToConsole ("[PresetSection] A patch write acknowledgement came with no bank send running: "
                  "the single write is ended");
    sendToSynth (PeltoProtocol::singleWriteAcknowledged());
}

void SynthPresets::patchNameReceived (int slot, const juce::String& name)
{
    if (transfer != nullptr && transfer->patchNamed (slot, name))
        return;

    if (!PeltoProtocol::isValidSlot (slot))
    {
        logToConsole ("[PresetSection] Ignored the name of slot " + juce::String (slot) + ": slots are 0 to 15");
        return;
    }

    browser.synthReportedPatch (slot, name);
    changed();

    if (!nameListComplete && !paused && !isTransferRunning())
        fetchNameList();
}

void SynthPresets::deviceSlotNamed (int slot, const juce::String& name)
{
    browser.synthSlotNamed (slot, name);
    changed();
}

void SynthPresets::librarySlotStored (int bank, int slot)
{
    browser.librarySlotStored (bank, slot);
    changed();
}

//==============================================================================
// Exchanges

void SynthPresets::fetchNameList() { startTransfer (std::make_unique<NameListFetch> (transferHost())); }

void SynthPresets::startTransfer (std::unique_ptr<PresetTransfer> next)
{
    previousTransfer = std::move (transfer);
    transfer = std::move (next);
    // Held before the first patch goes through the sound: the whole exchange is one step.
    if (transfer->holdsTheSound())
    {
        audition.stop(); // the exchange's own messages go to a silent synth
        heldBy = transfer->getName().toUpperCase();
        history.setBlocked (true, heldBy);
    }
    transfer->start();
    holdTheSoundWhileItRuns();
    if (paused)
        transfer->pause();
}

void SynthPresets::holdTheSoundWhileItRuns()
{
    const auto holder = transferInProgress (true);
    if (holder.isNotEmpty())
        heldBy = holder.toUpperCase();
    history.setBlocked (holder.isNotEmpty(), heldBy);
}

juce::String SynthPresets::transferInProgress (bool onlyHoldingTheSound) const
{
    if (transfer == nullptr || !transfer->isRunning() || (onlyHoldingTheSound && !transfer->holdsTheSound()))
        return {};
    return transfer->getName();
}

void SynthPresets::transferProgress (PresetTransfer& t)
{
    browser.showTransferProgress (t.getStatusText());
    logToConsole ("[PresetSection] " + t.getName() + ": " + t.getStatusText().toLowerCase());
    changed();
}

void SynthPresets::transferEnded (PresetTransfer& t)
{
    if (goingAway)
        return;

    // Quiet transfers (the name list, a single write) leave an earlier message in place unless they fail.
    if (t.getStatusText().isNotEmpty())
        browser.showTransferEnd (t.getStatusText());
    const bool failed = t.getState() == PresetTransfer::State::failed;

    if (dynamic_cast<NameListFetch*> (&t) != nullptr)
    {
        nameListComplete = !failed;
        holdTheSoundWhileItRuns();
        changed();
        if (auto next = std::move (afterNameList))
        {
            afterNameList = nullptr;
            next();
        }
        return;
    }

    if (runningBackup.has_value() && runningBackup->transfer == &t)
    {
        holdTheSoundWhileItRuns();
        changed();
        backupEnded (t);
        return;
    }

    // A receive gives the synth its slot and sound back itself; after a send the
    // selection is given back before the hold ends, so that the whole exchange,
    // and what it did to the sound, is one undo step.
    const bool wasSend = dynamic_cast<BankSendTransfer*> (&t) != nullptr;
    if (wasSend)
        browser.restoreSelection();
    holdTheSoundWhileItRuns();
    changed();

    if (wasSend)
        if (auto done = std::move (sendDone))
        {
            sendDone = nullptr;
            done (!failed, t.getStatusText());
        }

    // After a failure the synth's names may be anything: they are asked for again, once.
    if (failed)
        askForNamesAgain();
}

void SynthPresets::askForNamesAgain()
{
    nameListComplete = false;
    if (!paused && !isTransferRunning() && !waitingForChoice)
        fetchNameList();
}

//==============================================================================
// Backups

std::vector<SynthBackupStore::Entry> SynthPresets::listBackups() const
{
    return backupStore != nullptr ? backupStore->list (identity) : std::vector<SynthBackupStore::Entry> {};
}

juce::String SynthPresets::otherExchangeRunning() const
{
    if (transfer == nullptr || !transfer->isRunning() || dynamic_cast<NameListFetch*> (transfer.get()) != nullptr)
        return {};
    return transfer->getName();
}

void SynthPresets::whenNameListEnded (std::function<void()> next)
{
    if (transfer != nullptr && transfer->isRunning() && dynamic_cast<NameListFetch*> (transfer.get()) != nullptr)
        afterNameList = std::move (next);
    else
        next();
}

void SynthPresets::backUp (SynthBackupStore::Reason reason, BackupDone done, SynthBackupStore* store)
{
    auto* target = store != nullptr ? store : backupStore;
    auto refuse = [&] (const juce::String& why)
    {
        const BackupOutcome outcome { false, "SYNTH BACKUP FAILED: " + why, {} };
        logToConsole ("[Backups] " + outcome.message);
        browser.showTransferEnd (outcome.message);
        changed();
        if (done)
            done (outcome);
    };

    if (runningBackup.has_value())
        return refuse ("ANOTHER BACKUP OF THIS SYNTH IS IN PROGRESS");
    if (target == nullptr)
        return refuse ("NO FOLDER FOR BACKUPS");
    if (const auto other = otherExchangeRunning(); other.isNotEmpty())
        return refuse (("WAIT UNTIL THE " + other + " HAS ENDED").toUpperCase());
    if (const auto writable = target->checkWritable (identity); writable.failed())
        return refuse (writable.getErrorMessage());

    runningBackup = RunningBackup { reason, target, std::move (done), nullptr };
    logToConsole ("[Backups] Backing up synth " + identity + " (" + SynthBackupStore::describe (reason).toLowerCase() +
                  ")");
    whenNameListEnded (
        [this]
        {
            auto receive = std::make_unique<BankReceiveTransfer> (transferHost(), backupContent, "Synth backup");
            runningBackup->transfer = receive.get();
            startTransfer (std::move (receive));
        });
}

void SynthPresets::backupEnded (PresetTransfer& t)
{
    auto running = std::move (*runningBackup);
    runningBackup.reset();
    const bool complete = t.getState() == PresetTransfer::State::done;

    BackupOutcome outcome;
    // A backup that got no slot at all keeps nothing; a partial one is kept, marked incomplete.
    if (!backupContent.patches.empty())
    {
        backupContent.name = "SYNTH BACKUP";
        const auto saved = running.store->save (identity, backupContent, running.reason, complete, &outcome.file);
        if (saved.failed())
        {
            outcome.message = "SYNTH BACKUP FAILED: " + saved.getErrorMessage();
            finishBackup (outcome, running.done);
            return;
        }
    }

    if (complete)
    {
        outcome.ok = true;
        outcome.message = "SYNTH BACKED UP: " + SynthBackupStore::describeFile (outcome.file).caption();
    }
    else
    {
        outcome.message = t.getStatusText().replace ("SYNTH BACKUP FAILED: ", "");
        outcome.message =
            "SYNTH BACKUP FAILED: " + outcome.message + (outcome.file != juce::File() ? " (KEPT AS INCOMPLETE)" : "");
    }
    finishBackup (outcome, running.done);
}

void SynthPresets::finishBackup (const BackupOutcome& outcome, const BackupDone& done)
{
    logToConsole ("[Backups] " + outcome.message);
    browser.showTransferEnd (outcome.message);
    changed();
    if (done)
        done (outcome);
    // After a failure the synth's names may be anything: asked for again, unless a send waits for the user.
    if (!outcome.ok)
        askForNamesAgain();
}

void SynthPresets::sendBankContent (const BankContent& bank, const juce::String& what, SendDone done,
                                    bool withoutBackup)
{
    PendingSend send;
    send.content = bank;
    send.what = what;
    send.done = std::move (done);
    sendAfterBackup (std::move (send), SynthBackupStore::Reason::beforeBankSend, withoutBackup);
}

void SynthPresets::restoreBackup (const juce::File& backupFile, SendDone done)
{
    const auto loaded = SynthBackupStore::load (backupFile);
    if (loaded.getKind() != SoundFileImport::Kind::bank)
    {
        const auto message = ("NOT RESTORED: " + loaded.getProblem()).toUpperCase();
        logToConsole ("[Backups] " + backupFile.getFullPathName() + " not restored: " + loaded.getProblem());
        browser.showTransferEnd (message);
        changed();
        if (done)
            done (false, message);
        return;
    }
    PendingSend send;
    send.content = loaded.getBank();
    send.what = "backup " + backupFile.getFileName();
    send.done = std::move (done);
    sendAfterBackup (std::move (send), SynthBackupStore::Reason::beforeRestore, false);
}

void SynthPresets::sendAfterBackup (PendingSend send, SynthBackupStore::Reason reason, bool withoutBackup)
{
    auto refuse = [&] (const juce::String& why)
    {
        const auto message = "BANK NOT SENT: " + why;
        logToConsole ("[Backups] " + message);
        browser.showTransferEnd (message);
        changed();
        if (send.done)
            send.done (false, message);
    };

    if (isBackupJobBusy())
        return refuse ("A SYNTH BACKUP OR BANK SEND IS IN PROGRESS");
    if (const auto other = otherExchangeRunning(); other.isNotEmpty())
        return refuse ((other + " in progress").toUpperCase());
    if (send.content.has_value() && send.content->patches.size() != (size_t)PeltoProtocol::slotCount)
        return refuse ("THE BANK HOLDS " + juce::String ((int)send.content->patches.size()) + " PATCHES, NOT 16");

    pendingSend = std::move (send);
    // Only a program made without a backup folder (tests of other parts, fuzzers) has no store: the app always gives
    // one.
    if (withoutBackup || backupStore == nullptr)
    {
        logToConsole ("[Backups] " + pendingSend->what + " goes to synth " + identity + " without a backup" +
                      (withoutBackup ? juce::String() : juce::String (" (no backup folder)")));
        whenNameListEnded ([this] { startPendingSend(); });
        return;
    }
    backUp (reason, [this] (const BackupOutcome& outcome) { backupBeforeSendEnded (outcome); });
}

void SynthPresets::backupBeforeSendEnded (const BackupOutcome& outcome)
{
    if (!pendingSend.has_value())
        return;
    if (outcome.ok)
    {
        startPendingSend();
        return;
    }
    // Nothing is overwritten without a backup unless the user says so.
    waitingForChoice = true;
    backupFailure = outcome.message + " - BANK NOT SENT";
    browser.showTransferEnd (backupFailure);
    changed();
}

void SynthPresets::goOnWithoutBackup()
{
    if (!waitingForChoice || !pendingSend.has_value())
        return;
    waitingForChoice = false;
    logToConsole ("[Backups] The user chose to send " + pendingSend->what + " without a backup");
    whenNameListEnded ([this] { startPendingSend(); });
}

void SynthPresets::cancelAfterFailedBackup()
{
    if (!waitingForChoice)
        return;
    endPendingSend (backupFailure);
}

void SynthPresets::endPendingSend (const juce::String& message)
{
    waitingForChoice = false;
    auto pending = std::move (pendingSend);
    pendingSend.reset();
    browser.showTransferEnd (message);
    changed();
    // The PELTO list may show what was to be sent: the synth's own names are asked for again.
    askForNamesAgain();
    if (pending.has_value() && pending->done)
        pending->done (false, message);
}

void SynthPresets::startPendingSend()
{
    if (!pendingSend.has_value())
        return;
    auto send = std::move (*pendingSend);
    pendingSend.reset();
    sendDone = std::move (send.done);
    if (send.content.has_value())
        startTransfer (std::make_unique<BankSendTransfer> (transferHost(), std::move (*send.content), send.what));
    else
        startTransfer (std::make_unique<BankSendTransfer> (transferHost(), send.libraryBank));
}

void SynthPresets::cancelRunning (const juce::String& reason)
{
    afterNameList = nullptr;
    auto pending = std::move (pendingSend);
    pendingSend.reset();
    waitingForChoice = false;

    if (runningBackup.has_value() && runningBackup->transfer == nullptr)
    {
        auto running = std::move (*runningBackup);
        runningBackup.reset();
        finishBackup ({ false, ("SYNTH BACKUP FAILED: " + reason).toUpperCase(), {} }, running.done);
    }
    // A backup ends kept as incomplete (its callback says so), a send ends where it got.
    if (isTransferRunning())
        transfer->cancel (reason);
    if (pending.has_value() && pending->done)
        pending->done (false, ("BANK NOT SENT: " + reason).toUpperCase());
}

//==============================================================================
// The link

void SynthPresets::linkLost()
{
    paused = true;
    if (transfer != nullptr)
        transfer->pause();
}

void SynthPresets::linkRestored()
{
    if (!paused)
        return;
    paused = false;
    if (transfer != nullptr && transfer->isPaused())
        transfer->resume();
    else if (!nameListComplete && !isTransferRunning())
        fetchNameList();
    changed();
}

void SynthPresets::synthGone (const juce::String& reason)
{
    // Still paused: nothing is asked of it again until it answers.
    audition.stop();
    afterNameList = nullptr;
    if (runningBackup.has_value() && runningBackup->transfer == nullptr)
    {
        auto running = std::move (*runningBackup);
        runningBackup.reset();
        finishBackup ({ false, ("SYNTH BACKUP FAILED: " + reason).toUpperCase(), {} }, running.done);
    }
    if (transfer != nullptr)
        transfer->abort (reason);
    // No choice is left to make for a synth that went.
    if (pendingSend.has_value())
        endPendingSend (("BANK NOT SENT: " + reason).toUpperCase());
}
