/*
 * Declares the window of the PRESET page: it takes the user's input through the JUCE button,
 * slider, label and mouse callbacks, and takes the synth's replies through handleDeviceMessage. It
 * owns the running PresetTransfer and the one before it. It also serves as their Host, so a
 * transfer reaches the synth, the library and the status line only through the private overrides
 * declared here. Selection, move-mode target and armed bank transfers are plain fields that both
 * the click handlers and the transfer callbacks read and change. The getters under the tests'
 * heading hand out the controls and that state directly.
 */
#pragma once

#include "device/UiSection.h"
#include "model/SynthModel.h"
#include "presets/PeltoSynthPresetListSection.h"
#include "presets/PresetTransfer.h"
#include "synth/ParameterBinding.h"
#include "synth/PresetSlotSelector.h"
#include "ui/PeltoBoxSlider.h"
#include "ui/PeltoImageButton.h"
#include "ui/PeltoPresetButton.h"
#include "ui/PeltoTouchPad.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Only references to these are kept, so the manager and the library must outlive the page.
class LocalPatchManager;
class PeltoManager;

// The "PRESET" page of a synth tab: where sounds are chosen, stored and moved
// between the synth's 16 slots (the PELTO list) and a bank of the library (the
// USER list). It shows the current sound in the preset display, steps, reloads,
// initialises and compares it, saves or moves it to any slot of either list,
// renames patches and banks, sends and receives whole banks, and plays a test
// note. The exchanges that wait for the synth are PresetTransfer objects, one
// at a time; the page stays usable whatever the synth does.
class PeltoSynthPresetSection final : public juce::Component,
                                      public juce::Button::Listener,
                                      public juce::Slider::Listener,
                                      public juce::Label::Listener,
                                      public UiSection,
                                      public PresetSlotSelector,
                                      public PeltoSynthPresetListSection::Owner,
                                      private PresetTransfer::Host
{
public:
    using Listener = PresetSlotSelector::Listener;

    // The page keeps references to manager, model and library, and stores deviceIndex as given.
    PeltoSynthPresetSection (PeltoManager& manager, SynthModel& model, LocalPatchManager& library, int deviceIndex);
    ~PeltoSynthPresetSection() override;

    // Only the stored index changes; nothing already shown or sent is redone here.
    void setDeviceIndex (int index) { deviceIndex = index; }
    int getDeviceIndex() const { return deviceIndex; }

    // PresetSlotSelector
    void addListener (Listener* listener) override;
    void removeListener (Listener* listener) override;
    void stepSlot (int delta) override;

    // Receives each message from the synth together with its byte count.
    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override;
    // Called back by either list (both are built with this page as their Owner); list tells which
    // one was clicked.
    void listItemSelected (int slot, const juce::String& name, PeltoSynthPresetListSection* list) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    // What tests look at.
    int getShownBank() const { return shownBank; }
    int getSelectedBank() const { return selectedBank; }
    int getSelectedSlot() const { return selectedSlot; }
    bool isSelectionLocal() const { return selectedIsLocal; }
    const juce::String& getSelectedName() const { return selectedName; }
    bool isInMoveMode() const { return moveMode; }
    int getOctaveValue() const { return octaveValue; }
    bool isNameListComplete() const { return nameListComplete; }
    // The running or last transfer, or nullptr.
    const PresetTransfer* getTransfer() const { return transfer.get(); }
    // A finished transfer stays in transfer, so a non-null pointer alone does not mean one runs;
    // isRunning decides.
    bool isTransferRunning() const { return transfer != nullptr && transfer->isRunning(); }
    juce::String getTransferStatus() const { return transferStatus; }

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

private:
    // Picks between the USER and the PELTO list, starting at none.
    enum class CompactChoice
    {
        none,
        userList,
        peltoList
    };

    // PresetTransfer::Host
    void sendToSynth (const juce::MidiMessage& message) override;
    // Host overrides: a transfer's only way to act on the synth, the library and this page.
    void sendLibraryPatch (int bank, int slot) override;
    LocalPatchManager& getLibrary() override { return library; }
    void setBankReceiver (BankReceiver* receiver) override;
    void deviceSlotNamed (int slot, const juce::String& name) override;
    void librarySlotStored (int bank, int slot) override;
    void transferProgress (PresetTransfer& transfer) override;
    void transferEnded (PresetTransfer& transfer) override;

    // Host is a private base, so this is how the class hands itself to the transfers it creates.
    PresetTransfer::Host& transferHost() { return *this; }
    // Takes ownership of the next transfer.
    void startTransfer (std::unique_ptr<PresetTransfer> next);
    bool soundIsHeld (const juce::String& action) const;
    void showTransferStatus (const juce::String& text);

    void sendPatchToDevice (int bank, int slot);
    void sendSoundChosen();
    void callListeners();
    void switchCompareOff();
    void chooseFromDeviceList (int slot, const juce::String& name);
    void chooseFromUserList (int slot, const juce::String& name);
    void chooseTarget (int slot, bool local);
    void showSelectionOnDisplay (int slot, const juce::String& name);
    void handlePatchName (const PeltoProtocol::DeviceSysEx& message);
    void handleDeviceReportedPatch (int slot, const juce::String& name);
    void stepOctave (int delta);

    void enterMoveMode();
    void save();
    void saveSinglePatch();
    void exitMoveMode();
    void leaveMoveMode();
    void armBankSend();
    void armBankReceive();
    void restoreSelection();
    void setShownBank (int bank);
    void refillUserList();
    void refreshUserSelection();

    // The library view is open exactly while the preset display's toggle is on; no separate flag
    // is kept.
    bool isLibraryView() const { return presetDisplay.getToggleState(); }
    void updateVisibility();
    void layOutNormal (int w, int h);
    void layOutCompact (int w, int h);

    PeltoManager& manager;
    SynthModel& model;
    LocalPatchManager& library;
    int deviceIndex;

    // State of the page.
    int shownBank = 0;
    // Starts as "BANK 0" to match shownBank 0.
    juce::String shownBankName { "BANK 0" };
    bool selectedIsLocal = false;
    // -1 while the selection names no library bank.
    int selectedBank = -1;
    int selectedSlot = 0;
    juce::String selectedName;
    bool moveMode = false;
    // Like selectedBank, but for the slot a SAVE in move mode would write to.
    int targetBank = -1;
    int targetSlot = 0;
    juce::String targetName;
    bool targetIsLocal = false;
    bool bankReceiveArmed = false;
    bool bankSendArmed = false;
    // One name per list row, sized by the list's rowCount.
    std::array<juce::String, PeltoSynthPresetListSection::rowCount> savedDeviceNames;
    bool nameListComplete = false;
    bool renaming = false;
    int octaveValue = 0;
    int testNote = 48;
    CompactChoice compactChoice = CompactChoice::none;
    bool beingDeleted = false;

    // The exchange with the synth in progress (or the last one), and the one before it,
    // kept until the next starts so that a transfer never goes while it is still calling out.
    std::unique_ptr<PresetTransfer> transfer, previousTransfer;
    juce::String transferStatus;

    // Raw pointers that are not owned: a listener must be removed before it is destroyed.
    juce::Array<Listener*> listeners;

    // Controls.
    juce::Label userTitle, peltoTitle, bankName, patchName;
    juce::TextButton slotUp { "+" }, slotDown { "-" }, bankUp { "+" }, bankDown { "-" };
    PeltoBoxSlider bankBox;
    juce::TextButton initButton { "INIT" }, reloadButton { "RELOAD" }, compareButton { "COMPARE" },
        saveMoveButton { "SAVE/MOVE" }, saveButton { "SAVE" }, exitButton { "EXIT" }, bankSendButton { "BANK >>" },
        bankReceiveButton { "<< BANK" }, renameButton { "RENAME" }, userListButton { "USER LIST" },
        peltoListButton { "PELTO LIST" };
    PeltoImageButton backButton;
    PeltoTouchPad testPad, octaveDownPad, octaveUpPad;
    PeltoPresetButton presetDisplay { "PATCH 0" };
    // Both lists get this page as their Owner, so their clicks come back through listItemSelected.
    PeltoSynthPresetListSection userList { *this }, peltoList { *this };
    // Declared after the lists, so the viewports are destroyed first and never hold a list that is
    // already gone.
    juce::Viewport userViewport, peltoViewport;

    // Members are built in declaration order, so model (declared earlier) is ready when the
    // binding is built; the binding keeps octaveValue in step with the model's octave value.
    ParameterBinding octaveBinding { model, SynthCC::octave, [this] (int value) { octaveValue = value; } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthPresetSection)
};
