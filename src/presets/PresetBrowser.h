#pragma once

#include "device/PeltoProtocol.h"
#include "presets/LocalPatchManager.h"

#include <juce_core/juce_core.h>

#include <array>

// What the PRESET page knows and decides, without a window: the library bank
// being browsed, the sound that is selected and where it came from, move mode
// with its target, armed bank transfers, COMPARE, and what the two lists, the
// preset display and the labels show. The page draws this state and routes
// the user's actions here; everything that reaches the synth goes out through
// Synth, in the order the page has always sent it.
class PresetBrowser final
{
public:
    static constexpr int slotCount = PeltoProtocol::slotCount;
    using Texts = std::array<juce::String, (size_t)slotCount>;

    enum class List
    {
        user,
        pelto
    };

    // What the browser needs of the synth and of the page around it.
    class Synth
    {
    public:
        virtual ~Synth() = default;
        // The selected slot changed (the page's listeners hear it).
        virtual void selectedSlotChanged (int slot) = 0;
        virtual void loadLibraryPatch (int bank, int slot) = 0;
        virtual void chooseSynthSlot (int slot) = 0;
        // Tells the synth a sound was chosen.
        virtual void soundChosen() = 0;
        virtual void initialiseSound() = 0;
        // restoreSound: the synth and the pages get the compared (or the edited) values.
        virtual void compareChanged (bool on, bool restoreSound) = 0;
        // The values the synth plays now.
        virtual LocalPatchManager::PatchValues currentSound() const = 0;
        virtual void writeSynthSlot (int slot, const juce::String& name) = 0;
        virtual void sendBank (int bank) = 0;
        virtual void receiveBank (int bank) = 0;
        // The name of the exchange with the synth that is running ("Bank send"), or empty;
        // onlyHoldingTheSound: only one during which the sound is to stay as it is.
        virtual juce::String transferInProgress (bool onlyHoldingTheSound) const = 0;
    };

    // What the preset display shows; slot is -1 until something was shown.
    struct Display
    {
        int slot = -1;
        juce::String name;
        bool bankMode = false;
        juce::String bankName;
        bool moveMode = false;
    };

    PresetBrowser (LocalPatchManager& library, Synth& synth);

    //==============================================================================
    // The user's actions. A refused action changes nothing and sends nothing.
    void chooseFromList (List list, int slot, const juce::String& name);
    void stepSlot (int delta);
    void reload();
    void initialise();
    void setComparing (bool on);
    void enterMoveMode();
    void save();
    void exitMoveMode();
    void armBankSend();
    void armBankReceive();
    void startRenaming();
    void renameTarget (const juce::String& name);
    void showBank (int bank);
    void stepBank (int delta);
    void renameShownBank (const juce::String& name);
    // The library view opened: the USER list and the bank name are read again.
    void libraryViewOpened();
    // Whether the library view may close (not in move mode).
    bool canLeaveLibraryView() const noexcept { return !moveMode; }

    //==============================================================================
    // What the synth and the transfers report.
    // The synth's own current sound: one of its slots, not a library patch.
    void synthReportedPatch (int slot, const juce::String& name);
    void synthSlotNamed (int slot, const juce::String& name);
    void librarySlotStored (int bank, int slot);
    // A bank send or receive ended: the selected sound is given back to the synth.
    void restoreSelection();
    // COMPARE was switched on the synth's model by someone else (undo, redo).
    void followCompare (bool on);

    // The status line of the transfers. A transfer's last word stays until the
    // user next acts on a sound (browsing banks is not that) or clearEndedStatus
    // is called; progress stays while it runs.
    void showTransferProgress (const juce::String& text);
    void showTransferEnd (const juce::String& text);
    void clearEndedStatus();
    const juce::String& getTransferStatus() const noexcept { return status; }
    bool isShowingEndedStatus() const noexcept { return statusEnded && status.isNotEmpty(); }

    //==============================================================================
    int getShownBank() const noexcept { return shownBank; }
    const juce::String& getShownBankName() const noexcept { return shownBankName; }
    bool isSelectionLocal() const noexcept { return selectedIsLocal; }
    int getSelectedBank() const noexcept { return selectedBank; }
    int getSelectedSlot() const noexcept { return selectedSlot; }
    const juce::String& getSelectedName() const noexcept { return selectedName; }
    bool isInMoveMode() const noexcept { return moveMode; }
    bool isTargetLocal() const noexcept { return targetIsLocal; }
    int getTargetBank() const noexcept { return targetBank; }
    int getTargetSlot() const noexcept { return targetSlot; }
    const juce::String& getTargetName() const noexcept { return targetName; }
    bool isRenaming() const noexcept { return renaming; }
    bool isComparing() const noexcept { return comparing; }
    bool isBankSendArmed() const noexcept { return bankSendArmed; }
    bool isBankReceiveArmed() const noexcept { return bankReceiveArmed; }

    const juce::String& getItemText (List list, int row) const;
    // The row shown selected, or -1.
    int getSelectedRow (List list) const;
    // The row shown as the source of a pending move, or -1.
    int getMoveSourceRow (List list) const;
    const Display& getDisplay() const noexcept { return display; }
    const juce::String& getPatchNameText() const noexcept { return patchNameText; }

private:
    bool refused (const juce::String& action) const;
    void userActs();
    void switchCompareOff();
    void chooseFromSynthList (int slot, const juce::String& name);
    void chooseFromUserList (int slot, const juce::String& name);
    void chooseTarget (int slot, bool local);
    void showSelection (int slot, const juce::String& name);
    void showSlotAndName (int slot, const juce::String& name);
    void saveSinglePatch();
    void leaveMoveMode();
    void refillUserList();
    // The user did not ask for it: a status line stays.
    void showBankQuietly (int bank);
    static bool isBank (int bank) noexcept { return juce::isPositiveAndBelow (bank, LocalPatchManager::numBanks); }
    Texts& texts (List list) noexcept { return list == List::user ? userTexts : peltoTexts; }

    LocalPatchManager& library;
    Synth& synth;

    int shownBank = 0;
    juce::String shownBankName { "BANK 0" };
    bool hasSelection = false;
    bool selectedIsLocal = false;
    int selectedBank = -1;
    int selectedSlot = 0;
    juce::String selectedName;
    bool moveMode = false;
    int targetBank = -1;
    int targetSlot = 0;
    juce::String targetName;
    bool targetIsLocal = false;
    bool renaming = false;
    bool comparing = false;
    bool bankReceiveArmed = false;
    bool bankSendArmed = false;

    Texts userTexts, peltoTexts;
    // The synth's names while BANK >> shows the library bank in their place.
    Texts savedSynthNames;
    Display display;
    juce::String patchNameText { "PATCH 0" };
    juce::String status;
    bool statusEnded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
