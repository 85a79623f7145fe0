#pragma once

#include "gui/presets/PeltoSynthPresetListSection.h"
#include "gui/presets/PresetFileActions.h"
#include "gui/presets/PresetPageLayout.h"
#include "gui/presets/SoundSearchPanel.h"
#include "gui/presets/SynthBackupList.h"
#include "gui/synth/ParameterBinding.h"
#include "gui/synth/PresetSlotSelector.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoImageButton.h"
#include "gui/ui/PeltoPresetButton.h"
#include "gui/ui/PeltoTouchPad.h"
#include "model/SynthModel.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetTransfer.h"
#include "synth/SynthPresets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <array>
#include <memory>

class LocalPatchManager;

// The "PRESET" page of a synth tab: where sounds are chosen, stored and moved
// between the synth's 16 slots (the PELTO list) and a bank of the library (the
// USER list). It shows the current sound in the preset display, steps, reloads,
// initialises and compares it, saves or moves it to any slot of either list,
// renames patches and banks, sends and receives whole banks, and plays a test
// note. Everything is decided by the synth's SynthPresets in the core (the
// browser's state and the exchanges that wait for the synth); the page lays
// out, draws that state and forwards the user's actions to it.
class PeltoSynthPresetSection final : public juce::Component,
                                      public juce::Button::Listener,
                                      public juce::Slider::Listener,
                                      public juce::Label::Listener,
                                      public PresetSlotSelector,
                                      public PeltoSynthPresetListSection::Owner,
                                      public juce::FileDragAndDropTarget,
                                      private SynthPresets::Listener,
                                      private juce::Timer
{
public:
    // How long the last word of a transfer stays in the PELTO title when the user does nothing.
    static constexpr int endedStatusShownMs = 5000;
    using Listener = PresetSlotSelector::Listener;

    PeltoSynthPresetSection (SynthPresets& presets, SynthModel& model, LocalPatchManager& library);
    ~PeltoSynthPresetSection() override;

    // PresetSlotSelector
    void addListener (Listener* listener) override;
    void removeListener (Listener* listener) override;
    void stepSlot (int delta) override;

    void listItemSelected (int slot, const juce::String& name, PeltoSynthPresetListSection* list) override;
    // Up/Down choose the next or previous row as a click does (the USER list goes on
    // into the next or previous bank); Page Up/Down show the next or previous bank and
    // choose its patch in the same row.
    bool listStepped (PeltoSynthPresetListSection* list, int rows, int banks) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Files dropped onto a USER list row, the bank name or the list are imported there.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    // Ctrl+F finds a sound.
    bool keyPressed (const juce::KeyPress& key) override;
    void openSearch();

    //==============================================================================
    // What tests look at.
    int getShownBank() const { return browser.getShownBank(); }
    int getSelectedBank() const { return browser.getSelectedBank(); }
    int getSelectedSlot() const { return browser.getSelectedSlot(); }
    bool isSelectionLocal() const { return browser.isSelectionLocal(); }
    const juce::String& getSelectedName() const { return browser.getSelectedName(); }
    bool isInMoveMode() const { return browser.isInMoveMode(); }
    int getOctaveValue() const { return presets.getOctave(); }
    bool isNameListComplete() const { return presets.isNameListComplete(); }
    const PresetBrowser& getBrowser() const { return browser; }
    // The running or last transfer, or nullptr.
    const PresetTransfer* getTransfer() const { return presets.getTransfer(); }
    bool isTransferRunning() const { return presets.isTransferRunning(); }
    juce::String getTransferStatus() const { return browser.getTransferStatus(); }

    PeltoSynthPresetListSection& getUserList() { return userList; }
    PeltoSynthPresetListSection& getPeltoList() { return peltoList; }
    juce::Viewport& getUserViewport() { return userViewport; }
    juce::Viewport& getPeltoViewport() { return peltoViewport; }
    juce::Label& getUserTitle() { return userTitle; }
    juce::Label& getPeltoTitle() { return peltoTitle; }
    juce::Label& getBankNameLabel() { return bankName; }
    juce::Label& getPatchNameLabel() { return patchName; }
    juce::TextButton& getSlotUpButton() { return slotUp; }
    juce::TextButton& getSlotDownButton() { return slotDown; }
    juce::TextButton& getBankUpButton() { return bankUp; }
    juce::TextButton& getBankDownButton() { return bankDown; }
    PeltoBoxSlider& getBankBox() { return bankBox; }
    juce::TextButton& getInitButton() { return initButton; }
    juce::TextButton& getReloadButton() { return reloadButton; }
    juce::TextButton& getCompareButton() { return compareButton; }
    juce::TextButton& getChangesButton() { return changesButton; }
    juce::TextButton& getHistoryButton() { return historyButton; }
    juce::TextButton& getSoundButton() { return soundButton; }
    // After a failed backup a bank send waits: asks whether to go on without one.
    // Tests answer at once; the default asks in a dialog.
    std::function<void (const juce::String& question, std::function<void (bool)> answer)> askBackupChoice;

    // Opens the list of what the edited sound changed, or the library's history
    // with the synth's backups under it, beside its button.
    void showChanges();
    void showLibraryHistory();
    juce::TextButton& getSaveMoveButton() { return saveMoveButton; }
    juce::TextButton& getSaveButton() { return saveButton; }
    juce::TextButton& getExitButton() { return exitButton; }
    juce::TextButton& getBankSendButton() { return bankSendButton; }
    juce::TextButton& getBankReceiveButton() { return bankReceiveButton; }
    juce::TextButton& getRenameButton() { return renameButton; }
    juce::TextButton& getUserListButton() { return userListButton; }
    juce::TextButton& getPeltoListButton() { return peltoListButton; }
    PeltoImageButton& getBackButton() { return backButton; }
    PeltoTouchPad& getTestPad() { return testPad; }
    PeltoTouchPad& getOctaveUpPad() { return octaveUpPad; }
    PeltoTouchPad& getOctaveDownPad() { return octaveDownPad; }
    PeltoPresetButton& getPresetDisplay() { return presetDisplay; }
    PresetFileActions& getFileActions() { return fileActions; }
    SoundSearchPanel& getSearchPanel() { return searchPanel; }
    juce::TextButton& getFindButton() { return findButton; }

private:
    enum class CompactChoice
    {
        none,
        userList,
        peltoList
    };

    // SynthPresets::Listener
    void presetsChanged() override
    {
        showBrowser();
        askAboutFailedBackup();
    }
    void askAboutFailedBackup();
    bool askingAboutBackup = false;
    void selectedSlotChanged (int slot) override;

    //==============================================================================
    // Drawing the browser's state.
    void showBrowser();
    void showList (PeltoSynthPresetListSection& list, PresetBrowser::List which);
    void showDisplay();
    void timerCallback() override;

    bool isLibraryView() const { return presetDisplay.getToggleState(); }
    void updateVisibility();
    void placeListButtons();
    void showSoundMaker();
    void showBeside (std::unique_ptr<juce::Component> content, juce::Component& button);

    SynthPresets& presets;
    SynthModel& model;
    LocalPatchManager& library;
    PresetBrowser& browser { presets.getBrowser() };

    CompactChoice compactChoice = CompactChoice::none;
    PresetBrowser::Display shownDisplay;
    juce::String shownStatus;

    juce::Array<Listener*> listeners;

    // Controls.
    juce::Label userTitle, peltoTitle, bankName, patchName;
    juce::TextButton slotUp { "+" }, slotDown { "-" }, bankUp { "+" }, bankDown { "-" };
    PeltoBoxSlider bankBox;
    juce::TextButton initButton { "INIT" }, reloadButton { "RELOAD" }, compareButton { "COMPARE" },
        saveMoveButton { "SAVE/MOVE" }, saveButton { "SAVE" }, exitButton { "EXIT" }, bankSendButton { "BANK >>" },
        bankReceiveButton { "<< BANK" }, renameButton { "RENAME" }, userListButton { "USER LIST" },
        peltoListButton { "PELTO LIST" }, changesButton { "CHANGES" }, historyButton { "HISTORY" };
    // MUTATE, RANDOM and BLEND, in a callout beside it.
    juce::TextButton soundButton { "SOUND" };
    PeltoImageButton backButton;
    PeltoTouchPad testPad, octaveDownPad, octaveUpPad;
    PeltoPresetButton presetDisplay { "PATCH 0" };
    PeltoSynthPresetListSection userList { *this }, peltoList { *this };
    juce::Viewport userViewport, peltoViewport;

    // Files in and out, and finding a sound.
    PresetFileActions fileActions;
    SoundSearchPanel searchPanel { library };
    PresetPageLayout::Parts layoutParts {
        userTitle,    peltoTitle,     bankName,          patchName,     slotUp,         slotDown,        bankUp,
        bankDown,     bankBox,        initButton,        reloadButton,  compareButton,  saveMoveButton,  saveButton,
        exitButton,   bankSendButton, bankReceiveButton, renameButton,  userListButton, peltoListButton, backButton,
        testPad,      octaveDownPad,  octaveUpPad,       presetDisplay, userList,       peltoList,       userViewport,
        peltoViewport
    };
    juce::TextButton findButton { "FIND" };
    void chooseFoundSound (int bank, int patch);
    void chooseRow (PeltoSynthPresetListSection& list, int row);

    // Leaving the page (its tab or a page over it hidden, the window closed) ends an audition.
    struct LeaveWatcher final : juce::ComponentMovementWatcher
    {
        explicit LeaveWatcher (PeltoSynthPresetSection& p)
            : juce::ComponentMovementWatcher (&p)
            , page (p)
        {
        }
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override
        {
            if (page.getPeer() == nullptr)
                page.presets.stopAudition();
        }
        void componentVisibilityChanged() override
        {
            if (!page.isShowing())
                page.presets.stopAudition();
            else
                page.askAboutFailedBackup(); // a question that waited for the page to be seen
        }
        PeltoSynthPresetSection& page;
    };
    LeaveWatcher leaveWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthPresetSection)
};
