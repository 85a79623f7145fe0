/*
 * Drives the PRESET page. The browser member holds what the page should show, and showBrowser
 * copies it into the two lists, the display, the labels and the visibility of the buttons after
 * each user action. Buttons, the bank slider, labels and list rows call browser or SynthPresets
 * methods and then showBrowser. Keys step through rows and banks via listStepped and chooseRow.
 * Side panels (changes, history, sound maker, marks editor) open in CallOutBoxes placed in the
 * page. The search panel and the file actions reach the library through LocalPatchManager. The
 * timer only clears an ended transfer status.
 */
#include "gui/presets/PeltoSynthPresetSection.h"

#include "BinaryData.h"
#include "console/ConsoleLog.h"
#include "gui/presets/LibraryHistoryList.h"
#include "gui/presets/PatchMarksEditor.h"
#include "gui/presets/PatchMarksMenu.h"
#include "gui/presets/SoundChangesList.h"
#include "gui/presets/SoundMakerPanel.h"
#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PageLabels.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/TabGrid.h"
#include "model/SynthParameterMap.h"
#include "presets/LocalPatchManager.h"

namespace
{
constexpr int slotCount = PeltoProtocol::slotCount;
// The row a move started from is drawn darker than the other rows.
const juce::Colour moveSourceColour { PeltoColours::darkest };
const juce::Colour normalColour { PeltoColours::panel };

using SynthPageParts::area;

} // namespace

PeltoSynthPresetSection::PeltoSynthPresetSection (SynthPresets& presetsToUse, SynthModel& modelToUse,
                                                  LocalPatchManager& libraryToUse)
    : presets (presetsToUse)
    , model (modelToUse)
    , library (libraryToUse)
    , backButton (juce::ImageCache::getFromMemory (BinaryData::synth_png, BinaryData::synth_pngSize))
    , fileActions (library, { *this, userList, bankName, userTitle, userViewport },
                   { [this] { return browser.getShownBank(); }, [this] { return presets.whyNoImport(); },
                     [this] (int bank)
                     {
                         // When fileActions asks for a bank, the browser moves to it and the page
                         // is redrawn.
                         browser.showBank (bank);
                         showBrowser();
                     } })
{
    // The page itself lets clicks through to what lies under it; only its children take them.
    setInterceptsMouseClicks (false, true);

    PageLabels::setUpTitle (userTitle, "USER PRESETS", false);
    PageLabels::setUpTitle (peltoTitle, "PELTO PRESETS", false);
    PageLabels::setUpTitle (bankName, "BANK 0", true);
    PageLabels::setUpTitle (patchName, "PATCH 0", true);
    bankName.addListener (this);
    patchName.addListener (this);

    bankBox.titleLabel.setText ({}, juce::dontSendNotification); // the box shows the bank number alone
    bankBox.setRange (0, 31, 1);
    bankBox.setValueAndLabel (0, juce::dontSendNotification);
    bankBox.addListener (this);

    for (auto* button : { &slotUp, &slotDown, &bankUp, &bankDown, &initButton, &reloadButton, &compareButton,
                          &saveMoveButton, &saveButton, &exitButton, &bankSendButton, &bankReceiveButton, &renameButton,
                          &userListButton, &peltoListButton, &changesButton, &historyButton })
        button->addListener (this);
    changesButton.setTooltip ("What the edited sound changed against the stored one");
    historyButton.setTooltip ("The library's last changes and the synth's backups, each restorable");
    soundButton.setTooltip ("New sounds: MUTATE, RANDOM, and BLEND between two library patches");
    soundButton.onClick = [this] { showSoundMaker(); };
    // The default question is a modal OK/Cancel box; result 1 is the OK button, SEND WITHOUT
    // BACKUP, so only that button answers yes.
    askBackupChoice = [] (const juce::String& question, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::WarningIcon, "SYNTH BACKUP FAILED", question, "SEND WITHOUT BACKUP", "CANCEL",
            nullptr, juce::ModalCallbackFunction::create ([answer] (int result) { answer (result == 1); }));
    };
    // COMPARE toggles; buttonClicked passes its state to the browser, and showBrowser sets it back
    // from the browser each time.
    compareButton.setClickingTogglesState (true);

    backButton.setClickingTogglesState (true);
    backButton.setToggleState (true, juce::dontSendNotification);
    backButton.addListener (this);

    testPad.setCaption ("TEST");
    octaveDownPad.setCaption ("-");
    octaveUpPad.setCaption ("+");
    // The test pad is watched as a mouse listener, not a button listener, so press and release
    // reach mouseDown and mouseUp and the note sounds while the pad is held.
    testPad.addMouseListener (this, false);
    octaveDownPad.addListener (this);
    octaveUpPad.addListener (this);

    presetDisplay.setClickingTogglesState (true);
    presetDisplay.addListener (this);

    for (auto* viewport : { &userViewport, &peltoViewport })
    {
        viewport->setScrollBarsShown (true, false);
        // A plain track in the page's colour: the look's keyboard picture belongs under the keyboard.
        auto& bar = viewport->getVerticalScrollBar();
        bar.setColour (juce::ScrollBar::backgroundColourId, PeltoColours::panel);
        bar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    }
    // The viewports show the lists without owning them; the lists are members of the page.
    userViewport.setViewedComponent (&userList, false);
    peltoViewport.setViewedComponent (&peltoList, false);

    // Every child starts hidden; updateVisibility decides which ones show.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &userTitle,      &peltoTitle,      &bankName,       &patchName,         &slotUp,
             &slotDown,       &bankUp,          &bankDown,       &bankBox,           &initButton,
             &reloadButton,   &compareButton,   &changesButton,  &historyButton,     &saveMoveButton,
             &saveButton,     &exitButton,      &bankSendButton, &bankReceiveButton, &renameButton,
             &userListButton, &peltoListButton, &backButton,     &testPad,           &octaveDownPad,
             &octaveUpPad,    &userViewport,    &peltoViewport,  &presetDisplay })
        addChildComponent (child);
    addChildComponent (soundButton);

    presets.addListener (*this);

    findButton.onClick = [this] { openSearch(); };
    searchPanel.onChoose = [this] (int bank, int patch) { chooseFoundSound (bank, patch); };
    searchPanel.soundToMatch = [this]
    {
        SoundSearchPanel::SoundToMatch wanted;
        const auto playing = model.getPatch();
        for (size_t i = 0; i < playing.size(); ++i)
            wanted.sound[i] = (juce::uint16)juce::jlimit (0, 127, playing[i]);
        wanted.name = browser.getSelectedName();
        // The chosen place is left out of its own list while it holds what plays (not once it is edited).
        if (browser.isSelectionLocal() &&
            library.getPatchValues (browser.getSelectedBank(), browser.getSelectedSlot()) == wanted.sound)
        {
            // Only in this case do bank and patch name the place to leave out; otherwise they keep
            // SoundToMatch's defaults.
            wanted.bank = browser.getSelectedBank();
            wanted.patch = browser.getSelectedSlot();
        }
        return wanted;
    };
    addChildComponent (findButton);
    addChildComponent (searchPanel);

    // A USER list row's right click: its star, category and tags, the sounds
    // like it, and its file items, in one menu.
    fileActions.showPatchMenu = [this] (LibraryImport::Place place, juce::PopupMenu fileItems, juce::Component& target)
    {
        // place.patch is used as a USER list row, so the marks editor opens beside that row's
        // button.
        const int bank = place.bank, row = place.patch;
        auto& rowButton = userList.getButton (row);
        // The Actions, in order: changed redraws the page, edit opens the marks editor beside the
        // row, and similar opens search with this patch's values.
        PatchMarksMenu::show (
            library, bank, row, target,
            { [this] { showBrowser(); },
              [this, bank, row, &rowButton]
              {
                  auto editor = std::make_unique<PatchMarksEditor> (library, bank, row);
                  // A saved edit redraws the page, so the row's star and tags update.
                  editor->onSaved = [this] { showBrowser(); };
                  juce::CallOutBox::launchAsynchronously (std::move (editor),
                                                          getLocalArea (&rowButton, rowButton.getLocalBounds()), this);
              },
              [this, bank, row]
              {
                  openSearch();
                  // showSimilar runs after openSearch, which first switches to the library view if
                  // needed.
                  searchPanel.showSimilar (
                      { library.getPatchValues (bank, row), library.getPatchName (bank, row), bank, row });
              } },
            fileItems);
    };

    // Draws the browser's starting state and decides which children show.
    showBrowser();
}

PeltoSynthPresetSection::~PeltoSynthPresetSection()
{
    // The timer and any audition are stopped and the presets listener is removed first, so no
    // callback reaches a page that is being destroyed.
    stopTimer();
    presets.stopAudition();
    presets.removeListener (*this);
    testPad.removeMouseListener (this);
}

//==============================================================================
// Listeners

void PeltoSynthPresetSection::addListener (Listener* listener)
{
    // Null is ignored, and a listener is added only once.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PeltoSynthPresetSection::removeListener (Listener* listener) { listeners.removeAllInstancesOf (listener); }

void PeltoSynthPresetSection::selectedSlotChanged (int slot)
{
    // Counting down lets a listener remove itself during the call without another listener being
    // skipped.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->presetSlotChanged (slot);
}

void PeltoSynthPresetSection::stepSlot (int delta)
{
    browser.stepSlot (delta);
    showBrowser();
}

//==============================================================================
// Drawing the browser's state

void PeltoSynthPresetSection::showList (PeltoSynthPresetListSection& list, PresetBrowser::List which)
{
    const int source = browser.getMoveSourceRow (which);
    for (int i = 0; i < slotCount; ++i)
    {
        const auto& text = browser.getItemText (which, i);
        // Unchanged texts are not set again, which avoids needless repaints.
        if (list.getItemText (i) != text)
            list.setItemText (i, text);
        list.setItemColour (i, i == source ? moveSourceColour : normalColour);
    }

    // The library's marks of the shown bank; not while the rows show other names (a bank move).
    if (which == PresetBrowser::List::user)
        for (int i = 0; i < slotCount; ++i)
        {
            const auto marks =
                browser.isInMoveMode() ? PatchMarks {} : library.getPatchMarks (browser.getShownBank(), i);
            // A row's tags are shown as one caption, separated by spaces.
            list.setItemMarks (i, marks.favourite, marks.tags.joinIntoString (" "));
        }

    const int selected = browser.getSelectedRow (which);
    // The list is touched only when the selection differs: deselect when the browser has none,
    // otherwise select its row. Neither sends a notification, so listItemSelected is not called
    // back.
    if (selected < 0)
    {
        if (list.getSelectedRow() >= 0)
            list.deselectAll();
    }
    else if (list.getSelectedRow() != selected)
    {
        list.selectItem (selected);
    }
}

void PeltoSynthPresetSection::showDisplay()
{
    const auto& wanted = browser.getDisplay();
    // A negative slot leaves the display's slot and name as they were; shownDisplay still records
    // it, so a later valid slot is always sent.
    if (wanted.slot >= 0 && (wanted.slot != shownDisplay.slot || wanted.name != shownDisplay.name))
        presetDisplay.setSlotAndName (wanted.slot, wanted.name);
    if (wanted.bankName != shownDisplay.bankName)
        presetDisplay.setBankName (wanted.bankName);
    if (wanted.bankMode != shownDisplay.bankMode)
        presetDisplay.setBankMode (wanted.bankMode);
    if (wanted.moveMode != shownDisplay.moveMode)
        presetDisplay.setMoveMode (wanted.moveMode);
    // shownDisplay remembers what was sent, so each setter runs only when its part changed.
    shownDisplay = wanted;
}

void PeltoSynthPresetSection::showBrowser()
{
    showList (userList, PresetBrowser::List::user);
    showList (peltoList, PresetBrowser::List::pelto);
    showDisplay();

    // Only changed texts are set: setting a label's text closes an editor the user may have open.
    auto show = [] (juce::Label& label, const juce::String& text)
    {
        if (label.getText() != text)
            label.setText (text, juce::dontSendNotification);
    };
    show (bankName, browser.getShownBankName());
    show (patchName, browser.getPatchNameText());
    // Set without notification, so sliderValueChanged does not call back into the browser.
    if ((int)bankBox.getValue() != browser.getShownBank())
        bankBox.setValueAndLabel (browser.getShownBank(), juce::dontSendNotification);
    compareButton.setToggleState (browser.isComparing(), juce::dontSendNotification);

    const auto& status = browser.getTransferStatus();
    // The timer is restarted only when the status text changes, so repeated showBrowser calls do
    // not keep pushing the clearing back.
    if (status != shownStatus)
    {
        shownStatus = status;
        show (peltoTitle, status.isEmpty() ? juce::String ("PELTO PRESETS") : "PELTO PRESETS\n" + status);
        // The last word of a transfer goes after a while; progress stays while the transfer runs.
        if (browser.isShowingEndedStatus())
            startTimer (endedStatusShownMs);
        else
            stopTimer();
    }

    updateVisibility();
}

void PeltoSynthPresetSection::timerCallback()
{
    // One shot: the timer is stopped before the ended status is cleared.
    stopTimer();
    browser.clearEndedStatus();
    showBrowser();
}

//==============================================================================
// The user's actions

void PeltoSynthPresetSection::listItemSelected (int slot, const juce::String& name, PeltoSynthPresetListSection* list)
{
    // Any list other than the USER list counts as the PELTO list.
    browser.chooseFromList (list == &userList ? PresetBrowser::List::user : PresetBrowser::List::pelto, slot, name);
    presets.auditionChosenSound();
    showBrowser();
}

bool PeltoSynthPresetSection::listStepped (PeltoSynthPresetListSection* list, int rows, int banks)
{
    const bool user = list == &userList;
    if (!user && list != &peltoList)
        return false;
    if (!user && banks != 0)
        return false; // the synth's slots are one bank

    const int lastRow = PeltoSynthPresetListSection::rowCount - 1;
    const int lastBank = LocalPatchManager::numBanks - 1;
    const int selected = list->getSelectedRow();
    int bank = browser.getShownBank();
    // With nothing selected there is no step: Up starts at the last row, and Down or a page key
    // starts at row 0.
    int row = selected < 0 ? (rows < 0 ? lastRow : 0) : selected + rows;
    // Only a USER list with a selection crosses banks. In a bank below the last, Down from the
    // last row gives the next bank's row 0; in the last bank the row is clamped and stays last.
    if (selected >= 0 && user)
    {
        // Past the end of a bank, the next one's first patch; before its start, the previous one's last.
        if (row > lastRow && bank < lastBank)
        {
            ++bank;
            row = 0;
        }
        else if (row < 0 && bank > 0)
        {
            --bank;
            row = lastRow;
        }
    }
    // Page keys then move the bank and keep the row: Page Down from bank 0, row 5 gives bank 1,
    // row 5, clamped at both ends.
    bank = juce::jlimit (0, lastBank, bank + banks);
    row = juce::jlimit (0, lastRow, row);
    // A key at an end with nowhere to go still counts as handled, so the key goes no further.
    if (row == selected && bank == browser.getShownBank())
        return true;

    // The bank is shown before the row is chosen, so chooseRow reads the row's text from the new
    // bank.
    if (bank != browser.getShownBank())
    {
        browser.showBank (bank);
        showBrowser();
    }
    chooseRow (*list, row);
    return true;
}

void PeltoSynthPresetSection::chooseRow (PeltoSynthPresetListSection& list, int row)
{
    listItemSelected (row, list.getItemText (row), &list);
    // The focus follows, so that the next key steps on from here, and the row is scrolled into view.
    auto& button = list.getButton (row);
    if (button.isShowing())
        button.grabKeyboardFocus();
    auto& viewport = &list == &userList ? userViewport : peltoViewport;
    const auto rowArea = button.getBoundsInParent();
    const auto view = viewport.getViewArea();
    // Scrolls only as far as needed: a row above the view goes to the view's top, a row below it
    // to the view's bottom.
    if (rowArea.getY() < view.getY())
        viewport.setViewPosition (0, rowArea.getY());
    else if (rowArea.getBottom() > view.getBottom())
        viewport.setViewPosition (0, rowArea.getBottom() - view.getHeight());
}

void PeltoSynthPresetSection::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &bankBox)
        return;
    browser.showBank ((int)bankBox.getValue());
    showBrowser();
}

void PeltoSynthPresetSection::labelTextChanged (juce::Label* label)
{
    // A patch rename is taken only in move mode; the redraw afterwards puts whatever name the
    // browser holds back into the label.
    if (label == &bankName)
        browser.renameShownBank (bankName.getText());
    else if (label == &patchName && browser.isInMoveMode())
        browser.renameTarget (patchName.getText());
    showBrowser();
}

void PeltoSynthPresetSection::buttonClicked (juce::Button* button)
{
    // Each button maps to one browser or presets call; most branches then fall through to the
    // showBrowser at the end.
    if (button == &slotUp || button == &slotDown)
        browser.stepSlot (button == &slotUp ? 1 : -1);
    else if (button == &bankUp || button == &bankDown)
        browser.stepBank (button == &bankUp ? 1 : -1);
    else if (button == &initButton)
        browser.initialise();
    else if (button == &reloadButton)
        presets.reload();
    else if (button == &compareButton)
        browser.setComparing (compareButton.getToggleState());
    else if (button == &changesButton)
        showChanges();
    else if (button == &historyButton)
        showLibraryHistory();
    else if (button == &saveMoveButton)
        browser.enterMoveMode();
    else if (button == &saveButton)
        browser.save();
    else if (button == &exitButton)
        browser.exitMoveMode();
    else if (button == &bankSendButton)
        browser.armBankSend();
    else if (button == &bankReceiveButton)
        browser.armBankReceive();
    else if (button == &renameButton)
    {
        // Redrawing first makes patchName visible, so its editor can open.
        browser.startRenaming();
        showBrowser();
        if (browser.isRenaming() &&
            patchName.isShowing()) // the editor takes the keyboard focus, which only a component on screen can have
            patchName.showEditor();
        return;
    }
    else if (button == &presetDisplay)
    {
        // While the browser cannot leave the library view, a click that turned the display off is
        // undone.
        if (!browser.canLeaveLibraryView() && !presetDisplay.getToggleState())
            presetDisplay.setToggleState (true, juce::dontSendNotification);
        if (presetDisplay.getToggleState())
            browser.libraryViewOpened();
        else
            presets.stopAudition(); // the lists are left
        showBrowser();
        // resized lays the page out again and reapplies visibility for the view now chosen.
        resized();
        return;
    }
    else if (button == &userListButton)
        compactChoice = CompactChoice::userList;
    else if (button == &peltoListButton)
        compactChoice = CompactChoice::peltoList;
    else if (button == &backButton)
        compactChoice = CompactChoice::none;
    else if (button == &octaveUpPad || button == &octaveDownPad)
        presets.stepOctave (button == &octaveUpPad ? SynthParameterMap::octaveInterval
                                                   : -SynthParameterMap::octaveInterval);

    // The back button is on exactly when no compact list is chosen.
    if (button == &userListButton || button == &peltoListButton || button == &backButton)
        backButton.setToggleState (compactChoice == CompactChoice::none, juce::dontSendNotification);
    showBrowser();
}

void PeltoSynthPresetSection::mouseDown (const juce::MouseEvent& e)
{
    // Pressing the pad starts the test note, and mouseUp stops it.
    if (e.eventComponent == &testPad)
        presets.playTestNote (true);
}

void PeltoSynthPresetSection::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == &testPad)
        presets.playTestNote (false);
}

//==============================================================================
// Views and layout

void PeltoSynthPresetSection::updateVisibility()
{
    const bool library = isLibraryView();
    const bool compact = TabGrid::isSmallScreen();
    const bool comparing = browser.isComparing();
    const bool moveMode = browser.isInMoveMode();
    const bool renaming = browser.isRenaming();
    // On a small screen, compactChoice picks one of the two lists or the actions to show; on a
    // large screen the library view shows all three.
    const bool showUser = library && (!compact || compactChoice == CompactChoice::userList);
    const bool showPelto = library && (!compact || compactChoice == CompactChoice::peltoList);
    const bool showActions = library && (!compact || compactChoice == CompactChoice::none);

    presetDisplay.setVisible (!library || !compact || compactChoice == CompactChoice::none);
    slotUp.setVisible (!library);
    slotDown.setVisible (!library);

    for (auto* c : std::initializer_list<juce::Component*> { &initButton, &reloadButton, &compareButton, &changesButton,
                                                             &historyButton })
        c->setVisible (showActions && !moveMode);
    saveMoveButton.setVisible (showActions && !moveMode && !comparing);
    for (auto* c :
         std::initializer_list<juce::Component*> { &saveButton, &exitButton, &bankSendButton, &bankReceiveButton })
        c->setVisible (showActions && moveMode);
    // RENAME and the name field take turns: the field shows while renaming, the button otherwise.
    renameButton.setVisible (showActions && moveMode && !renaming);
    patchName.setVisible (showActions && moveMode && renaming);

    userTitle.setVisible (showUser);
    userViewport.setVisible (showUser);
    for (auto* c : std::initializer_list<juce::Component*> { &bankUp, &bankDown, &bankBox, &bankName })
        c->setVisible (showUser);
    peltoTitle.setVisible (showPelto);
    peltoViewport.setVisible (showPelto);

    for (auto* pad : { &testPad, &octaveDownPad, &octaveUpPad })
        pad->setVisible (library);

    for (auto* c : std::initializer_list<juce::Component*> { &userListButton, &peltoListButton, &backButton })
        c->setVisible (library && compact);

    findButton.setVisible (showUser);
    soundButton.setVisible (showUser);
    if (!library)
        searchPanel.close();

    repaint();
}

void PeltoSynthPresetSection::paint (juce::Graphics& g)
{
    if (!isLibraryView())
        return;

    const double W = getWidth(), H = getHeight();
    const bool landscape = H <= W;

    // Large screens use the tab grid: the panel fills from row 4 down, and the outlined column is
    // placed at 4.5u to 6.5u in landscape or 3u to 5u in portrait.
    if (!TabGrid::isSmallScreen())
    {
        const auto cells = TabGrid::cellsFor (getWidth(), getHeight());
        const double u = W / cells.columns, v = H / cells.rows;
        const auto below = area (0, 4 * v, W, H);
        const auto column = landscape ? area (4.5 * u, 4 * v, 6.5 * u, H) : area (3 * u, 4 * v, 5 * u, H);
        g.setColour (PeltoColours::panel);
        g.fillRect (below);
        g.setColour (PeltoColours::midBlue);
        g.drawRect (below, 1);
        g.drawRect (column, 1);
        return;
    }

    // Small screens fill the whole page and outline the pad area, taken as fractions of the width
    // and height in fourteenths in landscape and in twenty-sixths in portrait.
    const auto padArea =
        landscape ? area (8 * W / 14.0, 4 * H / 14.0, W, 11 * H / 14.0) : area (0, 17 * H / 26.0, W, 24 * H / 26.0);
    g.fillAll (PeltoColours::panel);
    g.setColour (PeltoColours::midBlue);
    g.drawRect (getLocalBounds(), 1);
    g.drawRect (padArea, 1);
}

void PeltoSynthPresetSection::resized()
{
    if (TabGrid::isSmallScreen())
        PresetPageLayout::layOutCompact (layoutParts, getWidth(), getHeight());
    else
        PresetPageLayout::layOutNormal (layoutParts, getWidth(), getHeight());
    // This must follow the layout, since it splits the COMPARE and RELOAD cells the layout has
    // just set; run again without a layout, it would split them a second time.
    placeListButtons();
    // FIND and SOUND sit at the ends of the USER list's title, clear of its centred text.
    findButton.setBounds (userTitle.getBounds().removeFromRight (userTitle.getHeight() * 2).reduced (2));
    soundButton.setBounds (userTitle.getBounds().removeFromLeft (userTitle.getHeight() * 5 / 2).reduced (2));
    // On a small screen the search covers the whole page; otherwise it covers the USER list and
    // its title.
    searchPanel.setBounds (TabGrid::isSmallScreen() ? getLocalBounds()
                                                    : userViewport.getBounds().getUnion (userTitle.getBounds()));
    updateVisibility();
}

void PeltoSynthPresetSection::placeListButtons()
{
    // CHANGES and HISTORY take the right of the COMPARE and RELOAD cells; move mode has the whole cells.
    auto compareCell = compareButton.getBounds();
    // For example, a 100-pixel COMPARE cell gives CHANGES the right 40 pixels and leaves COMPARE
    // the left 60.
    changesButton.setBounds (compareCell.removeFromRight (compareCell.getWidth() * 2 / 5));
    compareButton.setBounds (compareCell);
    auto reloadCell = reloadButton.getBounds();
    historyButton.setBounds (reloadCell.removeFromRight (reloadCell.getWidth() * 2 / 5));
    reloadButton.setBounds (reloadCell);
}

void PeltoSynthPresetSection::showBeside (std::unique_ptr<juce::Component> content, juce::Component& button)
{
    // A child of the page: it goes with the tab when the synth does.
    juce::CallOutBox::launchAsynchronously (std::move (content), button.getBounds(), this);
}

void PeltoSynthPresetSection::showSoundMaker()
{
    // Without a SoundMaker for this model, the SOUND button does nothing.
    auto* maker = SoundMaker::of (model);
    if (maker == nullptr)
        return;
    // BLEND starts from the chosen library patch to the one after it.
    const int bank = browser.isSelectionLocal() ? browser.getSelectedBank() : browser.getShownBank();
    // jmax turns a negative selected slot into 0; without a local selection, BLEND starts at patch
    // 0 of the shown bank.
    const int patch = browser.isSelectionLocal() ? juce::jmax (0, browser.getSelectedSlot()) : 0;
    const SoundMakerPanel::Place a { bank, patch };
    // The second place wraps around, so the bank's last patch pairs with its patch 0.
    const SoundMakerPanel::Place b { bank, (patch + 1) % LocalPatchManager::patchesPerBank };
    showBeside (std::make_unique<SoundMakerPanel> (*maker, library, a, b), soundButton);
}

void PeltoSynthPresetSection::showChanges() { showBeside (std::make_unique<SoundChangesList> (model), changesButton); }

namespace
{
// HISTORY shows the library's changes and, under them, the synth's own backups.
struct HistoryPanel final : juce::Component
{
    HistoryPanel (LocalPatchManager& library, SynthPresets& presets)
        : libraryHistory (library)
        , backups (presets)
    {
        addAndMakeVisible (libraryHistory);
        addAndMakeVisible (backups);
        // The panel's height is the two lists' heights added: 300 for the library history plus the
        // backups' own height.
        setSize (libraryHistory.getWidth(), libraryHistory.getHeight() + backups.getHeight());
    }

    void resized() override
    {
        auto area = getLocalBounds();
        // The library history gets five ninths of the height, and the backups get the rest.
        libraryHistory.setBounds (area.removeFromTop (getHeight() * 5 / 9));
        backups.setBounds (area);
    }

    LibraryHistoryList libraryHistory;
    SynthBackupList backups;
};
} // namespace

void PeltoSynthPresetSection::showLibraryHistory()
{
    auto panel = std::make_unique<HistoryPanel> (library, presets);
    // After a restore the library view is reopened, so the pages read the library again.
    panel->libraryHistory.onRestored = [this]
    {
        browser.libraryViewOpened();
        showBrowser();
    };
    showBeside (std::move (panel), historyButton);
}

void PeltoSynthPresetSection::askAboutFailedBackup()
{
    // Asked only of a page on the screen: another tab's synth waits (its status
    // says why) until its page is seen, and a page with no window asks nothing.
    if (askingAboutBackup || !presets.isWaitingForBackupChoice() || !isShowing())
        return;
    // The flag keeps a second question from opening while one is up; only the answer clears it.
    askingAboutBackup = true;
    // The answer may come after the page is deleted, and then it is dropped.
    const juce::Component::SafePointer<PeltoSynthPresetSection> self (this);
    askBackupChoice (presets.getBackupFailure() + ".\n\nSend the bank without a backup of what the synth holds now?",
                     [self] (bool goOn)
                     {
                         if (self == nullptr)
                             return;
                         self->askingAboutBackup = false;
                         if (goOn)
                             self->presets.goOnWithoutBackup();
                         else
                             self->presets.cancelAfterFailedBackup();
                     });
}

bool PeltoSynthPresetSection::isInterestedInFileDrag (const juce::StringArray& files) { return !files.isEmpty(); }

void PeltoSynthPresetSection::filesDropped (const juce::StringArray& files, int x, int y)
{
    const auto place = fileActions.placeAt ({ x, y });
    // Drops outside a list place are ignored; when several files are dropped, only the first is
    // imported and the console says so.
    if (files.isEmpty() || !PresetFileActions::isPlace (place))
        return;
    if (files.size() > 1)
        logToConsole ("Files dropped: only the first is imported, " + files[0]);
    fileActions.importFile (juce::File (files[0]), place);
}

bool PeltoSynthPresetSection::keyPressed (const juce::KeyPress& key)
{
    // Command-F opens the search; JUCE's commandModifier is Ctrl on Windows and Linux.
    if (key == juce::KeyPress ('f', juce::ModifierKeys::commandModifier, 0))
    {
        openSearch();
        return true;
    }
    return false;
}

void PeltoSynthPresetSection::openSearch()
{
    // Search needs the library view, so the display is switched on synchronously, which runs
    // buttonClicked before the panel opens.
    if (!isLibraryView())
        presetDisplay.setToggleState (true, juce::sendNotificationSync);
    searchPanel.open();
}

void PeltoSynthPresetSection::chooseFoundSound (int bank, int patch)
{
    // The bank is shown first, so the USER list holds that bank's names when the row is chosen.
    browser.showBank (bank);
    showBrowser();
    listItemSelected (patch, userList.getItemText (patch), &userList);
}
