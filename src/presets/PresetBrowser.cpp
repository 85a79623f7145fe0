/*
 * Carries out the PRESET page's decisions as plain state changes plus calls on the Synth
 * interface, so the same steps run without a window. A user action first drops an ended status
 * line, may then be refused while the synth holds a transfer, and updates the selection, the
 * move-mode target or an armed bank transfer along with the texts the lists, display and labels
 * show. Reports from the synth and the transfers come back through synthReportedPatch,
 * synthSlotNamed, librarySlotStored and restoreSelection; the last also sends the selected sound
 * again. Move mode copies the selection into a target that SAVE turns into a written synth slot, a
 * stored library patch or a bank transfer, and that EXIT drops.
 */
#include "presets/PresetBrowser.h"

#include "console/ConsoleLog.h"
#include "presets/PresetTransfer.h"

namespace
{
// The double modulo keeps negative sums in range: with a count of 16, -1 gives -1 % 16 = -1, +16 =
// 15, and 15 % 16 = 15; 16 gives 0.
int wrapSlot (int slot)
{
    constexpr int count = PresetBrowser::slotCount;
    return ((slot % count) + count) % count;
}
} // namespace

PresetBrowser::PresetBrowser (LocalPatchManager& libraryToUse, Synth& synthToUse)
    : library (libraryToUse)
    , synth (synthToUse)
{
    for (int i = 0; i < slotCount; ++i)
        peltoTexts[(size_t)i] = "USER " + juce::String (i);
    // Fills the USER list from bank 0, the initial shown bank.
    refillUserList();
}

//==============================================================================
// What is shown

const juce::String& PresetBrowser::getItemText (List list, int row) const
{
    // A static empty string, so a reference can be returned for any row out of range.
    static const juce::String none;
    if (!juce::isPositiveAndBelow (row, slotCount))
        return none;
    return (list == List::user ? userTexts : peltoTexts)[(size_t)row];
}

int PresetBrowser::getSelectedRow (List list) const
{
    // Nothing highlighted before the first choice, unless a move is under way.
    if (!hasSelection && !moveMode)
        return -1;
    // In move mode the target is highlighted, not the selection.
    const bool local = moveMode ? targetIsLocal : selectedIsLocal;
    const int bank = moveMode ? targetBank : selectedBank;
    const int slot = moveMode ? targetSlot : selectedSlot;
    if (list == List::pelto)
        return local ? -1 : slot;
    // A library sound is highlighted only in the bank it came from: selectedBank 2 while bank 3 is
    // browsed gives -1.
    return local && bank == shownBank ? slot : -1;
}

int PresetBrowser::getMoveSourceRow (List list) const
{
    // An armed bank transfer moves a whole bank, so no single row is the source.
    if (!moveMode || bankSendArmed || bankReceiveArmed)
        return -1;
    if (list == List::pelto)
        return selectedIsLocal ? -1 : selectedSlot;
    return selectedIsLocal && selectedBank == shownBank ? selectedSlot : -1;
}

void PresetBrowser::showSlotAndName (int slot, const juce::String& name)
{
    display.slot = slot;
    display.name = name;
}

// Unlike showSlotAndName, this also sets the patch name label.
void PresetBrowser::showSelection (int slot, const juce::String& name)
{
    showSlotAndName (slot, name);
    patchNameText = name;
}

void PresetBrowser::refillUserList()
{
    // Reads the shown bank again, which drops any texts copied in by arming a bank transfer.
    const auto names = library.getPatchNames (shownBank);
    for (int i = 0; i < slotCount; ++i)
        userTexts[(size_t)i] = names[i];
}

//==============================================================================
// Status of the transfers

void PresetBrowser::showTransferProgress (const juce::String& text)
{
    status = text;
    statusEnded = false;
}

void PresetBrowser::showTransferEnd (const juce::String& text)
{
    status = text;
    statusEnded = true;
}

void PresetBrowser::clearEndedStatus()
{
    // A running transfer's progress stays; only a last word is cleared.
    if (statusEnded)
        status = {};
}

// Browsing the library is not acting on the synth's slots: the status stays over them.
void PresetBrowser::userActs() { clearEndedStatus(); }

bool PresetBrowser::refused (const juce::String& action) const
{
    // true: only a transfer during which the sound must stay as it is refuses the action; an empty
    // name means none runs.
    const auto running = synth.transferInProgress (true);
    if (running.isEmpty())
        return false;
    logToConsole ("[PresetSection] " + running + " in progress: " + action + " ignored");
    return true;
}

//==============================================================================
// Choosing a sound

void PresetBrowser::switchCompareOff()
{
    if (!comparing)
        return;
    comparing = false;
    // Passes false for restoreSound, unlike setComparing, because the caller goes on to choose or
    // reload a sound.
    synth.compareChanged (false, false);
}

void PresetBrowser::chooseFromList (List list, int slot, const juce::String& name)
{
    // The ended status is cleared even if the click is then ignored or refused.
    userActs();
    if (!PeltoProtocol::isValidSlot (slot))
        return;

    // In move mode a click only picks the target: nothing is sent, so a running transfer does not
    // refuse it.
    if (moveMode)
    {
        chooseTarget (slot, list == List::user);
        return;
    }

    // A refused click only puts the lists back as they were.
    if (refused ("choosing a sound"))
        return;

    // COMPARE goes off before the new sound arrives.
    switchCompareOff();
    if (list == List::pelto)
        chooseFromSynthList (slot, name);
    else
        chooseFromUserList (slot, name);

    showSelection (slot, name);
    // Sent after both the selection and the display are updated.
    synth.soundChosen();
}

void PresetBrowser::chooseFromSynthList (int slot, const juce::String& name)
{
    hasSelection = true;
    selectedSlot = slot;
    selectedName = name;
    // -1 marks the selection as one of the synth's slots.
    selectedBank = -1;
    synth.selectedSlotChanged (selectedSlot);
    selectedIsLocal = false;
    display.bankMode = false;
    synth.chooseSynthSlot (slot);
}

void PresetBrowser::chooseFromUserList (int slot, const juce::String& name)
{
    hasSelection = true;
    // The bank is remembered, so stepping later stays in it even after another bank is browsed.
    selectedBank = shownBank;
    selectedSlot = slot;
    selectedName = name;
    synth.selectedSlotChanged (selectedSlot);
    selectedIsLocal = true;
    display.bankMode = true;
    synth.loadLibraryPatch (shownBank, slot);
    display.bankName = shownBankName;
}

void PresetBrowser::stepSlot (int delta)
{
    userActs();
    if (refused ("slot stepping"))
        return;

    // Wrapping keeps every Program Change within the synth's 16 slots.
    hasSelection = true;
    // Only the sign of delta counts: +5 steps one slot up, 15 +1 wraps to 0, and 0 -1 wraps to 15.
    selectedSlot = wrapSlot (selectedSlot + (delta >= 0 ? 1 : -1));
    // Shown at once with the old name; for a library sound the name is replaced just below, while
    // for a synth slot it stays until the synth reports.
    showSlotAndName (selectedSlot, selectedName);

    if (selectedIsLocal)
    {
        // From the bank the sound came from, whichever bank is being browsed.
        synth.loadLibraryPatch (selectedBank, selectedSlot);
        selectedName = library.getPatchName (selectedBank, selectedSlot);
        showSlotAndName (selectedSlot, selectedName);
        synth.selectedSlotChanged (selectedSlot);
    }
    else
    {
        synth.selectedSlotChanged (selectedSlot);
        synth.chooseSynthSlot (selectedSlot);
        synth.soundChosen();
    }
}

void PresetBrowser::reload()
{
    userActs();
    if (refused ("RELOAD"))
        return;
    switchCompareOff();
    // isBank rules out selectedBank -1 or out of range, which falls back to the synth's slot.
    if (selectedIsLocal && isBank (selectedBank))
        synth.loadLibraryPatch (selectedBank, selectedSlot);
    else
    {
        synth.selectedSlotChanged (selectedSlot);
        synth.chooseSynthSlot (selectedSlot);
    }
    synth.soundChosen();
}

void PresetBrowser::initialise()
{
    userActs();
    if (refused ("INIT"))
        return;
    synth.initialiseSound();
    synth.soundChosen();
}

void PresetBrowser::setComparing (bool on)
{
    userActs();
    // Asking for the state already in force changes nothing, sends nothing and logs no refusal.
    if (on == comparing || refused ("COMPARE"))
        return;
    comparing = on;
    // true: the synth and the pages get the compared or the edited values back.
    synth.compareChanged (on, true);
}

//==============================================================================
// What the synth reports

void PresetBrowser::synthReportedPatch (int slot, const juce::String& name)
{
    // The synth's own report overrides any library selection: bank -1, not local, and the labels
    // follow.
    if (!PeltoProtocol::isValidSlot (slot))
        return;
    synthSlotNamed (slot, name);
    hasSelection = true;
    selectedSlot = slot;
    selectedBank = -1;
    selectedName = name;
    selectedIsLocal = false;
    display.bankMode = false;
    showSlotAndName (slot, name);
    synth.selectedSlotChanged (slot);
    patchNameText = name;
}

void PresetBrowser::synthSlotNamed (int slot, const juce::String& name)
{
    if (!PeltoProtocol::isValidSlot (slot))
        return;
    // While BANK >> shows the library bank in their place, the synth's names are kept for EXIT.
    (bankSendArmed ? savedSynthNames : peltoTexts)[(size_t)slot] = name;
}

void PresetBrowser::librarySlotStored (int bank, int slot)
{
    // Only the shown bank's text is updated; other banks are read whenever they are shown.
    if (bank == shownBank && PeltoProtocol::isValidSlot (slot))
        userTexts[(size_t)slot] = library.getPatchName (bank, slot);
}

// Sets only the flag: the model has already changed, so nothing is sent to the synth.
void PresetBrowser::followCompare (bool on) { comparing = on; }

void PresetBrowser::restoreSelection()
{
    if (selectedIsLocal && isBank (selectedBank))
    {
        synth.loadLibraryPatch (selectedBank, selectedSlot);
        synth.selectedSlotChanged (selectedSlot);
        // The browsed bank jumps back to the selection's bank.
        showBankQuietly (selectedBank);
        display.bankName = shownBankName;
    }
    else
    {
        // For a synth slot only the slot is chosen again; selectedSlotChanged is not called.
        synth.chooseSynthSlot (selectedSlot);
    }
}

//==============================================================================
// Move mode

void PresetBrowser::enterMoveMode()
{
    userActs();
    if (refused ("SAVE/MOVE"))
        return;
    moveMode = true;
    renaming = false;
    display.moveMode = true;
    // The target starts as the selection, so SAVE without a click writes back where the sound came
    // from.
    targetBank = selectedBank;
    targetSlot = selectedSlot;
    targetName = selectedName;
    targetIsLocal = selectedIsLocal;
}

void PresetBrowser::chooseTarget (int slot, bool local)
{
    // A library target always lies in the browsed bank; a synth target has bank -1.
    targetBank = local ? shownBank : -1;
    targetIsLocal = local;
    targetSlot = slot;
    display.bankMode = targetIsLocal;
    if (targetIsLocal)
        display.bankName = library.getBankName (targetBank);
    showSlotAndName (targetSlot, selectedName);
}

void PresetBrowser::startRenaming()
{
    userActs();
    // Ignored outside move mode.
    if (moveMode)
        renaming = true;
}

void PresetBrowser::renameTarget (const juce::String& name)
{
    userActs();
    if (!moveMode)
        return;
    targetName = name;
    patchNameText = name;
    renaming = false;
    showSlotAndName (targetSlot, targetName);
}

void PresetBrowser::armBankSend()
{
    userActs();
    if (!moveMode)
        return;
    // What the synth will hold: the library bank, also after << BANK showed the synth's names there.
    if (bankReceiveArmed)
        refillUserList();
    // The synth's names are saved only on first arming, so arming twice never saves library texts
    // over them.
    if (!bankSendArmed)
        savedSynthNames = peltoTexts;
    bankSendArmed = true;
    bankReceiveArmed = false;
    // The PELTO list shows what the synth will hold after the send.
    peltoTexts = userTexts;
}

void PresetBrowser::armBankReceive()
{
    userActs();
    if (!moveMode)
        return;
    // The synth's real names come back first, so the USER list copies them and not the library's.
    if (bankSendArmed)
        peltoTexts = savedSynthNames;
    bankSendArmed = false;
    bankReceiveArmed = true;
    userTexts = peltoTexts;
}

void PresetBrowser::save()
{
    userActs();
    if (!moveMode)
        return;

    // false: any running transfer blocks SAVE, not only one that holds the sound.
    if (const auto running = synth.transferInProgress (false); running.isNotEmpty())
    {
        // Nothing is stored; move mode ends as with EXIT, and the user is told why.
        logToConsole ("[PresetSection] " + running + " in progress: SAVE ignored");
        // Must come before showTransferEnd: exitMoveMode calls userActs, which would clear the
        // message.
        exitMoveMode();
        showTransferEnd ("NOT SAVED: " + (running + " in progress").toUpperCase());
        return;
    }

    // The bank is the one chosen now, whatever is browsed while the transfer runs.
    if (bankReceiveArmed)
    {
        // The armed flag and move mode end before the transfer starts, so it starts from a page
        // out of move mode.
        bankReceiveArmed = false;
        leaveMoveMode();
        synth.receiveBank (shownBank);
        return;
    }
    if (bankSendArmed)
    {
        bankSendArmed = false;
        leaveMoveMode();
        synth.sendBank (shownBank);
        return;
    }

    saveSinglePatch();
    leaveMoveMode();
}

void PresetBrowser::saveSinglePatch()
{
    // A local target in a bank that does not exist stores nothing; save still ends move mode.
    if (targetIsLocal && !isBank (targetBank))
    {
        logToConsole ("[PresetSection] Not saved: library bank " + juce::String (targetBank) + " does not exist");
        return;
    }

    hasSelection = true;
    selectedBank = targetBank;
    selectedSlot = targetSlot;
    selectedName = targetName;
    selectedIsLocal = targetIsLocal;

    if (!selectedIsLocal)
    {
        // The list shows the name in the form it is written to the synth, before the synth
        // answers.
        const auto written = PresetTransfer::deviceName (selectedName);
        peltoTexts[(size_t)selectedSlot] = written;
        synth.writeSynthSlot (selectedSlot, written);
    }
    else
    {
        library.storePatch (selectedBank, selectedSlot, synth.currentSound(), selectedName);
        // Read back from the library, so the selection and the list show the name as it was kept.
        selectedName = library.getPatchName (selectedBank, selectedSlot);
        if (shownBank == selectedBank)
            userTexts[(size_t)selectedSlot] = selectedName;
    }

    showSelection (selectedSlot, selectedName);
    if (selectedIsLocal)
        showBankQuietly (selectedBank);
}

void PresetBrowser::exitMoveMode()
{
    userActs();
    if (!moveMode)
        return;
    moveMode = false;
    // Drops the synth's names that << BANK copied into the USER list.
    refillUserList();

    if (bankReceiveArmed)
    {
        bankReceiveArmed = false;
    }
    else if (bankSendArmed)
    {
        bankSendArmed = false;
        peltoTexts = savedSynthNames;
    }
    else if (selectedIsLocal && isBank (selectedBank))
    {
        showBankQuietly (selectedBank);
    }
    // The display goes back to the selection, as the lists do.
    display.bankMode = selectedIsLocal;
    showSelection (selectedSlot, selectedName);
    leaveMoveMode();
}

void PresetBrowser::leaveMoveMode()
{
    moveMode = false;
    renaming = false;
    display.moveMode = false;
}

//==============================================================================
// Banks

void PresetBrowser::showBank (int bank) { showBankQuietly (bank); }

void PresetBrowser::showBankQuietly (int bank)
{
    // Clamped rather than wrapped: bank -1 shows bank 0, and a bank past the last shows the last.
    shownBank = juce::jlimit (0, LocalPatchManager::numBanks - 1, bank);
    shownBankName = library.getBankName (shownBank);
    refillUserList();
}

// Only the sign of delta counts; stepping past either end stays there.
void PresetBrowser::stepBank (int delta) { showBank (shownBank + (delta >= 0 ? 1 : -1)); }

void PresetBrowser::renameShownBank (const juce::String& name)
{
    library.setBankName (shownBank, name);
    // Read back from the library, so the label shows the bank name as it was kept.
    shownBankName = library.getBankName (shownBank);
    // The display follows only if the selected sound comes from this bank.
    if (selectedIsLocal && selectedBank == shownBank)
        display.bankName = shownBankName;
}

void PresetBrowser::libraryViewOpened()
{
    // The bank name and the USER list are read again in case the library changed while the view
    // was closed.
    shownBankName = library.getBankName (shownBank);
    refillUserList();
}
