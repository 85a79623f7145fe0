/*
 * Drives PresetBrowser with no window, through a RecordingSynth that turns each call the browser
 * makes to the synth or page into one text line. Each test acts on the browser, then compares the
 * lines taken since the last take() against an exact list, so both which calls were made and their
 * order are checked. Selection, display and list texts are read back through the browser's
 * getters. The library is a LocalPatchManager in a scratch folder made fresh for each test, so
 * names and values start the same every time.
 */
#include "presets/PresetBrowser.h"

#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The PRESET page's decisions, without a window: what is selected and shown,
// and what goes to the synth in which order.

namespace
{
using List = PresetBrowser::List;
using Calls = std::vector<std::string>;

// Stands in for the synth and the page around the browser: every call is one line.
struct RecordingSynth final : PresetBrowser::Synth
{
    // Each override formats its arguments into one line. For example, loadLibraryPatch (3, 5)
    // records "load 3.5" and chooseSynthSlot (9) records "pc 9", so an expected list reads as the
    // sequence the synth would see.
    void selectedSlotChanged (int slot) override { add ("slot " + juce::String (slot)); }
    void loadLibraryPatch (int bank, int slot) override
    {
        add ("load " + juce::String (bank) + "." + juce::String (slot));
    }
    void chooseSynthSlot (int slot) override { add ("pc " + juce::String (slot)); }
    void soundChosen() override { add ("chosen"); }
    void initialiseSound() override { add ("init"); }
    void compareChanged (bool on, bool restoreSound) override
    {
        // "compare on" or "compare off", with " restore" only when restoreSound is true;
        // setComparing (true) therefore records "compare on restore".
        add (juce::String ("compare ") + (on ? "on" : "off") + (restoreSound ? " restore" : ""));
    }
    LocalPatchManager::PatchValues currentSound() const override { return sound; }
    void writeSynthSlot (int slot, const juce::String& name) override
    {
        add ("write " + juce::String (slot) + " " + name);
    }
    void sendBank (int bank) override { add ("send " + juce::String (bank)); }
    void receiveBank (int bank) override { add ("receive " + juce::String (bank)); }
    // An empty string means no transfer. When the browser asks only about transfers that hold the
    // sound and runningHoldsTheSound is false, the running transfer is hidden. This is how a
    // name-list download can be running yet not block choosing a sound.
    juce::String transferInProgress (bool onlyHoldingTheSound) const override
    {
        return onlyHoldingTheSound && !runningHoldsTheSound ? juce::String() : running;
    }

    void add (const juce::String& line) { calls.push_back (line.toStdString()); }
    // Returns the recorded lines and leaves the list empty, so each expectation sees only the
    // calls since the previous take(); tests also call it just to drop the calls their setup
    // caused.
    Calls take() { return std::exchange (calls, {}); }

    Calls calls;
    // Name of the transfer the browser sees as running; empty by default, which means none is
    // running.
    juce::String running;
    // Whether the running transfer counts when the browser asks only about transfers holding the
    // sound.
    bool runningHoldsTheSound = true;
    // Values reported as the synth's current sound, which a save into the library stores.
    LocalPatchManager::PatchValues sound {};
};

// Each test gets its own scratch folder, library, recording synth and browser, and the folder is
// deleted afterwards.
struct Browser : ::testing::Test
{
    // Members are built in declaration order (folder, library, synth, browser); this order is
    // needed because the library opens the folder and the browser keeps the library and synth.
    Browser()
        : folder (testing_support::makeScratchFolder ("pelto-browser"))
        , library (folder)
        , browser (library, synth)
    {
        // Every synth slot is named "SYNTH i" before a test starts, which is what synthNames()
        // rebuilds for whole-list comparisons.
        for (int i = 0; i < 16; ++i)
            browser.synthSlotNamed (i, "SYNTH " + juce::String (i));
    }
    ~Browser() override { folder.deleteRecursively(); }

    // All 16 row texts of one list, so a test can compare a whole list at once.
    std::vector<juce::String> texts (List list) const
    {
        std::vector<juce::String> all;
        for (int i = 0; i < 16; ++i)
            all.push_back (browser.getItemText (list, i));
        return all;
    }
    std::vector<juce::String> libraryNames (int bank) const
    {
        std::vector<juce::String> all;
        for (int i = 0; i < 16; ++i)
            all.push_back (library.getPatchName (bank, i));
        return all;
    }
    // Built on its own rather than read from the browser, so it still holds the names the
    // constructor gave after the browser's lists have changed.
    std::vector<juce::String> synthNames() const
    {
        std::vector<juce::String> all;
        for (int i = 0; i < 16; ++i)
            all.push_back ("SYNTH " + juce::String (i));
        return all;
    }

    juce::File folder;
    LocalPatchManager library;
    RecordingSynth synth;
    PresetBrowser browser;
};
} // namespace

//==============================================================================
TEST_F (Browser, ChoosingASoundSendsItInThePagesOrderAndShowsItInItsListOnly)
{
    // A patch reported by the synth only selects the PELTO row and tells the page the slot;
    // nothing is sent back to the synth.
    browser.synthReportedPatch (2, "SYNTH 2");
    EXPECT_EQ (synth.take(), (Calls { "slot 2" }));
    EXPECT_EQ (browser.getSelectedRow (List::pelto), 2);

    browser.showBank (3);
    browser.chooseFromList (List::user, 5, library.getPatchName (3, 5));
    // Choosing a library patch tells the page the slot first, then loads it, then reports the
    // choice. The selection moves to the USER list and the PELTO row is cleared.
    EXPECT_EQ (synth.take(), (Calls { "slot 5", "load 3.5", "chosen" }));
    EXPECT_TRUE (browser.isSelectionLocal());
    EXPECT_EQ (browser.getSelectedBank(), 3);
    EXPECT_EQ (browser.getSelectedRow (List::user), 5);
    EXPECT_EQ (browser.getSelectedRow (List::pelto), -1);
    // A library selection puts the display in bank mode, showing the bank's name.
    EXPECT_TRUE (browser.getDisplay().bankMode);
    EXPECT_EQ (browser.getDisplay().bankName, library.getBankName (3));
    EXPECT_EQ (browser.getPatchNameText(), library.getPatchName (3, 5));

    // Browsing another bank hides the selection in the USER list; coming back shows it.
    browser.stepBank (1);
    // The selection is remembered as bank 3, slot 5, so it is only drawn while bank 3 is the bank
    // shown.
    EXPECT_EQ (browser.getSelectedRow (List::user), -1);
    browser.stepBank (-1);
    EXPECT_EQ (browser.getSelectedRow (List::user), 5);

    browser.chooseFromList (List::pelto, 9, "SYNTH 9");
    // A synth slot is chosen by program change instead of a load, and the library selection is
    // dropped: the selected bank becomes -1.
    EXPECT_EQ (synth.take(), (Calls { "slot 9", "pc 9", "chosen" }));
    EXPECT_EQ (browser.getSelectedBank(), -1);
    EXPECT_EQ (browser.getSelectedRow (List::user), -1);
    EXPECT_EQ (browser.getSelectedRow (List::pelto), 9);
    EXPECT_FALSE (browser.getDisplay().bankMode);
    EXPECT_EQ (browser.getDisplay().slot, 9);
}

TEST_F (Browser, SteppingReloadingAndInitialisingFollowWhereTheSoundCameFrom)
{
    struct Case
    {
        const char* what;
        std::function<void (PresetBrowser&)> action;
        Calls expected;
    };
    // From the library, bank 4 slot 15, while bank 0 is browsed.
    const std::vector<Case> local {
        { "step up wraps", [] (PresetBrowser& b) { b.stepSlot (1); }, { "load 4.0", "slot 0" } },
        { "step down", [] (PresetBrowser& b) { b.stepSlot (-1); }, { "load 4.14", "slot 14" } },
        { "reload", [] (PresetBrowser& b) { b.reload(); }, { "load 4.15", "chosen" } },
        { "init", [] (PresetBrowser& b) { b.initialise(); }, { "init", "chosen" } },
    };
    // Each case starts from the same state, with bank 4 slot 15 chosen while bank 0 is shown.
    // Stepping and reloading therefore use the selection's bank, not the shown one. Stepping up
    // from 15 wraps to 0, giving "load 4.0" then "slot 0"; stepping reports no "chosen", while
    // reload and init do.
    for (const auto& c : local)
    {
        browser.showBank (4);
        browser.chooseFromList (List::user, 15, "X");
        browser.showBank (0);
        // The setup's own calls are discarded so that only the action's calls are compared.
        synth.take();
        c.action (browser);
        EXPECT_EQ (synth.take(), c.expected) << c.what;
    }

    // From a synth slot.
    const std::vector<Case> fromSynth {
        { "step up wraps", [] (PresetBrowser& b) { b.stepSlot (1); }, { "slot 0", "pc 0", "chosen" } },
        { "step down", [] (PresetBrowser& b) { b.stepSlot (-1); }, { "slot 14", "pc 14", "chosen" } },
        { "reload", [] (PresetBrowser& b) { b.reload(); }, { "slot 15", "pc 15", "chosen" } },
    };
    // From synth slot 15, stepping up wraps to slot 0, stepping down goes to 14, and reload
    // repeats 15. Each case tells the page the slot, then sends a program change, then reports the
    // choice.
    for (const auto& c : fromSynth)
    {
        browser.synthReportedPatch (15, "SYNTH 15");
        synth.take();
        c.action (browser);
        EXPECT_EQ (synth.take(), c.expected) << c.what;
        // The PELTO row highlighted must follow the slot stepped to.
        EXPECT_EQ (browser.getSelectedRow (List::pelto), browser.getSelectedSlot()) << c.what;
    }
}

TEST_F (Browser, CompareEndsWhenASoundIsChosenOrReloadedWithoutPlayingTheEditedSoundAgain)
{
    browser.setComparing (true);
    // Switching compare on from the page asks the synth to restore the sound when compare ends.
    EXPECT_EQ (synth.take(), (Calls { "compare on restore" }));
    browser.chooseFromList (List::pelto, 1, "SYNTH 1");
    // Choosing a sound ends compare first, and without restore, so the edited sound is not sent
    // again before the new one.
    EXPECT_EQ (synth.take(), (Calls { "compare off", "slot 1", "pc 1", "chosen" }));
    EXPECT_FALSE (browser.isComparing());

    browser.setComparing (true);
    browser.setComparing (false);
    // Switching compare off by the user restores the edited sound.
    EXPECT_EQ (synth.take(), (Calls { "compare on restore", "compare off restore" }));

    // Switched on the model by undo or redo: the browser follows.
    browser.setComparing (true);
    synth.take();
    // followCompare only mirrors a state that is already on the model, so the synth is not called.
    browser.followCompare (false);
    EXPECT_FALSE (browser.isComparing());
    EXPECT_TRUE (synth.take().empty()) << "following sends nothing";
}

TEST_F (Browser, WhileATransferHoldsTheSoundTheUsersChoicesSendNothingAndChangeNothing)
{
    // Synth slot 3 is selected, then a transfer that holds the sound is marked as running.
    browser.synthReportedPatch (3, "SYNTH 3");
    synth.running = "Bank send";
    synth.take();

    const std::vector<std::pair<const char*, std::function<void()>>> actions {
        { "a PELTO list click", [&] { browser.chooseFromList (List::pelto, 7, "SYNTH 7"); } },
        { "a USER list click", [&] { browser.chooseFromList (List::user, 7, "X"); } },
        { "slot stepping", [&] { browser.stepSlot (1); } },
        { "RELOAD", [&] { browser.reload(); } },
        { "INIT", [&] { browser.initialise(); } },
        { "COMPARE", [&] { browser.setComparing (true); } },
        { "SAVE/MOVE", [&] { browser.enterMoveMode(); } },
    };
    // Each user action must send nothing and leave slot 3 selected, with compare and move mode
    // both off. For a PELTO click, the row the user clicked is switched back to 3.
    for (const auto& [what, action] : actions)
    {
        action();
        EXPECT_TRUE (synth.take().empty()) << what;
        EXPECT_EQ (browser.getSelectedSlot(), 3) << what;
        EXPECT_EQ (browser.getSelectedRow (List::pelto), 3) << what << ": the click is undone";
        EXPECT_EQ (browser.getSelectedRow (List::user), -1) << what;
        EXPECT_FALSE (browser.isComparing()) << what;
        EXPECT_FALSE (browser.isInMoveMode()) << what;
    }

    // The name list does not hold the sound.
    synth.runningHoldsTheSound = false;
    browser.chooseFromList (List::pelto, 7, "SYNTH 7");
    EXPECT_EQ (synth.take(), (Calls { "slot 7", "pc 7", "chosen" }));
}

TEST_F (Browser, MoveModeChoosesATargetWithoutSoundAndSaveStoresThere)
{
    browser.synthReportedPatch (3, "SYNTH 3");
    synth.take();
    // Entering move mode marks the sound's origin, synth slot 3, as the move source in the PELTO
    // list only.
    browser.enterMoveMode();
    EXPECT_TRUE (browser.getDisplay().moveMode);
    EXPECT_EQ (browser.getMoveSourceRow (List::pelto), 3);
    EXPECT_EQ (browser.getMoveSourceRow (List::user), -1);

    // A library slot first, then a synth slot: only the last is the target.
    browser.showBank (6);
    browser.chooseFromList (List::user, 9, "X");
    EXPECT_EQ (browser.getSelectedRow (List::user), 9);
    EXPECT_EQ (browser.getSelectedRow (List::pelto), -1);
    EXPECT_TRUE (browser.getDisplay().bankMode);
    browser.chooseFromList (List::pelto, 5, "SYNTH 5");
    EXPECT_EQ (browser.getSelectedRow (List::user), -1);
    EXPECT_EQ (browser.getSelectedRow (List::pelto), 5);
    EXPECT_EQ (browser.getDisplay().slot, 5);
    EXPECT_TRUE (synth.take().empty()) << "choosing a target sends nothing";

    browser.startRenaming();
    EXPECT_TRUE (browser.isRenaming());
    // The name given is longer than the synth takes; renameTarget also ends the rename state.
    browser.renameTarget ("BRIGHT BASS ~ WITH A LONG NAME");
    EXPECT_FALSE (browser.isRenaming());
    browser.save();
    // "BRIGHT BASS ~ WI" is the first 16 characters of the name given, so the write is cut to 16
    // characters and the PELTO row shows the cut name.
    EXPECT_EQ (synth.take(), (Calls { "write 5 BRIGHT BASS ~ WI" })) << "16 characters reach the synth";
    EXPECT_EQ (browser.getItemText (List::pelto, 5), "BRIGHT BASS ~ WI");
    EXPECT_FALSE (browser.isInMoveMode());
    EXPECT_EQ (browser.getSelectedRow (List::pelto), 5);
    EXPECT_EQ (browser.getMoveSourceRow (List::pelto), -1);

    // Into the library: the synth's current values under the target's name, in the target's bank.
    synth.sound.fill (77);
    browser.enterMoveMode();
    browser.showBank (12);
    browser.chooseFromList (List::user, 0, "X");
    // The target stays bank 12 slot 0 even while another bank is shown and its row is hidden.
    browser.showBank (2);
    EXPECT_EQ (browser.getSelectedRow (List::user), -1);
    browser.save();
    EXPECT_TRUE (synth.take().empty());
    EXPECT_EQ (library.getPatchName (12, 0), browser.getSelectedName());
    EXPECT_TRUE (library.getPatchName (12, 0).startsWith ("BRIGHT BASS"));
    EXPECT_EQ (library.getPatchValues (12, 0)[3], 77);
    // After storing, the page jumps to the target's bank, so the new patch is visible and
    // selected.
    EXPECT_EQ (browser.getShownBank(), 12) << "the bank of the stored patch is shown";
    EXPECT_EQ (browser.getItemText (List::user, 0), library.getPatchName (12, 0));
    EXPECT_EQ (browser.getSelectedRow (List::user), 0);
}

TEST_F (Browser, ExitGoesBackToTheSelectionAndTheNamesAsTheyWere)
{
    browser.showBank (1);
    browser.chooseFromList (List::user, 4, library.getPatchName (1, 4));
    synth.take();

    browser.enterMoveMode();
    // The move source is the USER row the sound came from, bank 1 slot 4.
    EXPECT_EQ (browser.getMoveSourceRow (List::user), 4);
    browser.showBank (5);
    EXPECT_EQ (browser.getMoveSourceRow (List::user), -1) << "the source is in another bank";
    browser.chooseFromList (List::pelto, 8, "SYNTH 8");
    browser.exitMoveMode();
    EXPECT_TRUE (synth.take().empty());
    EXPECT_FALSE (browser.isInMoveMode());
    EXPECT_EQ (browser.getShownBank(), 1);
    EXPECT_EQ (browser.getSelectedRow (List::user), 4);
    EXPECT_EQ (browser.getSelectedRow (List::pelto), -1);
    EXPECT_EQ (browser.getDisplay().slot, 4);
    EXPECT_TRUE (browser.getDisplay().bankMode);

    // Armed transfers show the names as they will be; EXIT puts back what was there.
    struct Case
    {
        const char* what;
        std::vector<std::function<void()>> presses;
    };
    // The press sequences test arming twice and arming one direction after the other. The test
    // asks the browser which direction ended up armed rather than fixing it here, then checks that
    // the lists match that state.
    const std::vector<Case> cases {
        { "BANK >>", { [&] { browser.armBankSend(); } } },
        { "BANK >> twice", { [&] { browser.armBankSend(); }, [&] { browser.armBankSend(); } } },
        { "<< BANK", { [&] { browser.armBankReceive(); } } },
        { "<< BANK, BANK >>", { [&] { browser.armBankReceive(); }, [&] { browser.armBankSend(); } } },
        { "BANK >>, << BANK", { [&] { browser.armBankSend(); }, [&] { browser.armBankReceive(); } } },
    };
    for (const auto& c : cases)
    {
        browser.enterMoveMode();
        for (const auto& press : c.presses)
            press();
        // With BANK >> armed, both lists preview library bank 1, the bank about to be sent.
        // Otherwise, both show the synth's names.
        if (browser.isBankSendArmed())
        {
            EXPECT_EQ (texts (List::pelto), libraryNames (1)) << c.what;
            EXPECT_EQ (texts (List::user), libraryNames (1)) << c.what;
        }
        else
        {
            EXPECT_EQ (texts (List::user), synthNames()) << c.what;
            EXPECT_EQ (texts (List::pelto), synthNames()) << c.what;
        }
        // Previewing a transfer hides the move source row.
        EXPECT_EQ (browser.getMoveSourceRow (List::user), -1) << c.what;
        // After EXIT, the PELTO list shows the synth's names again and the USER list shows bank 1.
        browser.exitMoveMode();
        EXPECT_EQ (texts (List::pelto), synthNames()) << c.what;
        EXPECT_EQ (texts (List::user), libraryNames (1)) << c.what;
    }
    EXPECT_TRUE (synth.take().empty());
}

TEST_F (Browser, SaveStartsTheArmedBankTransferForTheBankShownThen)
{
    // Receive is armed first and then send; only the last armed direction runs on SAVE, for bank
    // 2, which was shown when it started.
    browser.showBank (2);
    browser.enterMoveMode();
    browser.armBankReceive();
    browser.armBankSend();
    browser.save();
    EXPECT_EQ (synth.take(), (Calls { "send 2" }));
    EXPECT_FALSE (browser.isInMoveMode());
    EXPECT_EQ (texts (List::user), libraryNames (2)) << "the USER list shows the library after a send";
    EXPECT_EQ (texts (List::pelto), libraryNames (2));

    // The synth's echoes name its slots as they are written.
    browser.synthSlotNamed (0, "WRITTEN");
    EXPECT_EQ (browser.getItemText (List::pelto, 0), "WRITTEN");

    browser.enterMoveMode();
    browser.armBankSend();
    browser.armBankReceive();
    // With the order reversed, the receive runs, and the armed state does not outlast the SAVE.
    browser.save();
    EXPECT_EQ (synth.take(), (Calls { "receive 2" }));
    EXPECT_FALSE (browser.isBankReceiveArmed());

    // A later SAVE/MOVE and SAVE stores one patch.
    browser.enterMoveMode();
    // With nothing armed, SAVE from move mode makes exactly one call, a single patch write, so no
    // earlier arming is carried over.
    browser.save();
    EXPECT_EQ (synth.take().size(), 1u);
}

TEST_F (Browser, NamesTheSynthReportsWhileBankSendIsArmedAreKeptForExit)
{
    browser.enterMoveMode();
    browser.armBankSend();
    browser.synthSlotNamed (6, "LATE NAME");
    // While BANK >> is armed, the PELTO row keeps previewing the library name, and the reported
    // name is held back until EXIT.
    EXPECT_EQ (browser.getItemText (List::pelto, 6), library.getPatchName (0, 6));
    browser.exitMoveMode();
    EXPECT_EQ (browser.getItemText (List::pelto, 6), "LATE NAME");
}

TEST_F (Browser, SaveWhileTheNameListArrivesSaysSoAndLeavesMoveMode)
{
    browser.synthReportedPatch (3, "SYNTH 3");
    synth.take();
    // This transfer does not hold the sound, so move-mode choices are still accepted, but a SAVE
    // is refused.
    synth.running = "Name list";
    synth.runningHoldsTheSound = false;

    browser.enterMoveMode();
    browser.chooseFromList (List::pelto, 9, "SYNTH 9");
    browser.armBankSend();
    // The refused SAVE writes nothing, leaves move mode, disarms BANK >>, and puts the selection
    // and display back on slot 3. The reason is kept as an ended status.
    browser.save();
    EXPECT_TRUE (synth.take().empty()) << "nothing is written";
    EXPECT_FALSE (browser.isInMoveMode());
    EXPECT_FALSE (browser.isBankSendArmed());
    EXPECT_FALSE (browser.getDisplay().moveMode);
    EXPECT_EQ (texts (List::pelto), synthNames());
    EXPECT_EQ (browser.getSelectedRow (List::pelto), 3);
    EXPECT_EQ (browser.getDisplay().slot, 3) << "the display shows the selection again";
    EXPECT_EQ (browser.getTransferStatus(), "NOT SAVED: NAME LIST IN PROGRESS");
    EXPECT_TRUE (browser.isShowingEndedStatus());

    // Changing the shown bank does not count as an action, so the ended status stays; reload does
    // count, and it clears the status.
    browser.stepBank (1);
    EXPECT_EQ (browser.getTransferStatus(), "NOT SAVED: NAME LIST IN PROGRESS") << "browsing is not acting";
    browser.reload();
    EXPECT_EQ (browser.getTransferStatus(), "") << "the next action takes it away";
}

TEST_F (Browser, ATransfersProgressStaysWhileItRunsAndItsLastWordUntilTheUserActs)
{
    // A progress text is not an ended status, so neither browsing nor clearEndedStatus removes it.
    browser.showTransferProgress ("SENDING SLOT 3 - 4/16");
    browser.stepBank (1);
    browser.clearEndedStatus();
    EXPECT_EQ (browser.getTransferStatus(), "SENDING SLOT 3 - 4/16");

    browser.showTransferEnd ("BANK SENT");
    EXPECT_EQ (browser.getTransferStatus(), "BANK SENT");
    // A user action clears an ended status.
    browser.chooseFromList (List::pelto, 1, "SYNTH 1");
    EXPECT_EQ (browser.getTransferStatus(), "");

    browser.showTransferEnd ("BANK SEND FAILED");
    // The page's timer can also clear an ended status without any action.
    browser.clearEndedStatus(); // the page's timer
    EXPECT_EQ (browser.getTransferStatus(), "");
}

TEST_F (Browser, AfterABankTransferTheSelectedSoundIsGivenBack)
{
    browser.showBank (7);
    browser.chooseFromList (List::user, 2, "X");
    browser.showBank (0);
    synth.take();
    // A library selection is given back by loading it and telling the page the slot, with no
    // "chosen"; bank 7 is shown again so that its row is visible.
    browser.restoreSelection();
    EXPECT_EQ (synth.take(), (Calls { "load 7.2", "slot 2" }));
    EXPECT_EQ (browser.getShownBank(), 7);
    EXPECT_EQ (browser.getSelectedRow (List::user), 2);

    browser.synthReportedPatch (11, "SYNTH 11");
    synth.take();
    browser.restoreSelection();
    // A synth-slot selection is given back by a program change alone.
    EXPECT_EQ (synth.take(), (Calls { "pc 11" }));
    EXPECT_EQ (browser.getSelectedRow (List::pelto), 11);
}

TEST_F (Browser, BanksStayWithinTheLibraryAndRenamingShowsTheStoredName)
{
    browser.showBank (31);
    // Banks do not wrap: stepping past 31 or below 0 stays put, and showBank clamps 99 to 31.
    browser.stepBank (1);
    EXPECT_EQ (browser.getShownBank(), 31);
    browser.showBank (0);
    browser.stepBank (-1);
    EXPECT_EQ (browser.getShownBank(), 0);
    browser.showBank (99);
    EXPECT_EQ (browser.getShownBank(), 31);

    browser.chooseFromList (List::user, 1, "X");
    browser.renameShownBank ("pads");
    // The display and getter show the name the library stored, which the test reads back rather
    // than assuming it stays "pads".
    EXPECT_EQ (browser.getShownBankName(), library.getBankName (31));
    EXPECT_EQ (browser.getDisplay().bankName, browser.getShownBankName());

    // Nothing outside the 16 slots is chosen or named.
    synth.take();
    // Slot 16 and slot -1 are outside 0..15; choosing or naming them must call nothing and change
    // no row text.
    browser.chooseFromList (List::pelto, 16, "X");
    browser.synthReportedPatch (-1, "X");
    browser.synthSlotNamed (16, "X");
    EXPECT_TRUE (synth.take().empty());
    EXPECT_EQ (browser.getItemText (List::pelto, 16), "");
}
