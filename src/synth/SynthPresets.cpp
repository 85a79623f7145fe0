#include "synth/SynthPresets.h"

#include "console/ConsoleLog.h"
#include "model/SynthParameterMap.h"
#include "presets/BankReceiveTransfer.h"
#include "presets/BankSendTransfer.h"
#include "presets/LocalPatchManager.h"
#include "presets/NameListFetch.h"
#include "presets/PatchWriteTransfer.h"

SynthPresets::SynthPresets (SynthModel& modelToUse, SoundHistory& historyToUse, LocalPatchManager& libraryToUse)
    : model (modelToUse)
    , history (historyToUse)
    , library (libraryToUse)
{
    model.addListener (*this);
    model.addReportListener (*this);
}

SynthPresets::~SynthPresets()
{
    goingAway = true;
    if (transfer != nullptr)
        transfer->abort ("the synth's object went");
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

juce::String SynthPresets::whyNoImport() const
{
    if (isTransferRunning())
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

void SynthPresets::sendBank (int bank) { startTransfer (std::make_unique<BankSendTransfer> (transferHost(), bank)); }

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
        return;
    }

    // The selection is given back before the hold ends, so that the whole
    // exchange, and what it did to the sound, is one undo step.
    if (dynamic_cast<BankReceiveTransfer*> (&t) != nullptr || dynamic_cast<BankSendTransfer*> (&t) != nullptr)
        browser.restoreSelection();
    holdTheSoundWhileItRuns();
    changed();

    // After a failure the synth's names may be anything: they are asked for again, once.
    if (failed)
    {
        nameListComplete = false;
        if (!paused)
            fetchNameList();
    }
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
    if (transfer != nullptr)
        transfer->abort (reason);
}
