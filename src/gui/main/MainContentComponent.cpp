/*
 * Shows the synths of a roster as tabs and handles everything around them: the tab strip, the
 * console, the firmware update flow, MIDI learn menus and the MIDI monitor. The public
 * constructors both hand off to one private constructor, which either keeps its own core
 * (settings, backups, roster) or borrows a roster. The roster's listener calls then add and remove
 * the tabs. Tabs and tab bar buttons are added together in synthAdded and removed together in
 * synthRemoved, so a tab's place in the vector is its button's place in the bar. Callbacks that
 * may run after the component is gone hold a SafePointer and check it first.
 */
#include "gui/main/MainContentComponent.h"

#include "BinaryData.h"
#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/TabGrid.h"
#include "gui/ui/UiScale.h"
#include "presets/LocalPatchManager.h"

#include <algorithm>

// No core of its own: the roster is borrowed, and getSettings() must not be null, because the
// settings reference is bound through it.
MainContentComponent::MainContentComponent (SynthRoster& rosterToUse)
    : MainContentComponent (nullptr, &rosterToUse)
{
}

// The component owns this roster and the settings and backups it uses; the ports, library and
// firmware service are only referred to.
MainContentComponent::MainContentComponent (MidiPortSystem& ports, LocalPatchManager& library,
                                            FirmwareService* firmware)
    : MainContentComponent (std::make_unique<OwnedCore> (ports, library, firmware), nullptr)
{
}

// The settings file and the Backups folder sit in the library file's folder. Settings must be
// declared before the roster in OwnedCore, because the roster is given its address during
// construction.
MainContentComponent::OwnedCore::OwnedCore (MidiPortSystem& ports, LocalPatchManager& library,
                                            FirmwareService* firmware)
    : settings (library.getFile().getParentDirectory())
    , backups (library.getFile().getParentDirectory().getChildFile ("Backups"))
    , roster (ports, library, firmware, &settings)
{
    // backUpAll, used before a firmware update, writes into this store.
    roster.setBackupStore (&backups);
}

// roster is bound to owned->roster when there is a core, else to *borrowed. This works only
// because owned is declared before roster, so it is already set when roster is bound. updateWizard
// is declared after roster for the same reason.
MainContentComponent::MainContentComponent (std::unique_ptr<OwnedCore> ownedCore, SynthRoster* borrowed)
    : owned (std::move (ownedCore))
    , roster (owned != nullptr ? owned->roster : *borrowed)
    , settings (*roster.getSettings())
    , logoButton (juce::ImageCache::getFromMemory (BinaryData::peltoIconLow_png, BinaryData::peltoIconLow_pngSize))
    , tabBar (*this)
    , updateWizard (roster.getManager(), roster.getManager().getFirmwareService(), [this] { hideUpdateWizard(); })
{
    // The console is registered as the log sink before anything is logged, so the welcome lines
    // below reach it. It starts hidden: it is added as a child but not made visible until
    // toggleConsole.
    ConsoleLog::setTarget (&console);
    addChildComponent (console);
    console.setAlwaysOnTop (true);
    logToConsole ("Welcome to PeltoApp Console!");
    logToConsole ("PeltoApp Version: " + juce::String (JUCE_APPLICATION_VERSION_STRING));

    // Visible only while there are no tabs; synthAdded hides it and synthRemoved shows it again
    // when the last tab goes.
    connectCaption.setText ("PLEASE CONNECT PELTO DEVICE...", juce::dontSendNotification);
    connectCaption.setFont (juce::Font (15.0f));
    connectCaption.setJustificationType (juce::Justification::centred);
    connectCaption.setEditable (false);
    connectCaption.setColour (juce::Label::textColourId, PeltoColours::text);
    addAndMakeVisible (connectCaption);

    addAndMakeVisible (logoButton);
    logoButton.addListener (this);
    logoButton.setColours (StateColours::from (PeltoColours::greyDark, PeltoColours::greyMid, PeltoColours::greyMid,
                                               PeltoColours::text, PeltoColours::text, PeltoColours::text,
                                               PeltoColours::greyLight));
    // The larger icon, painted in the middle of the empty window; the button uses the
    // low-resolution one.
    logoImage = juce::ImageCache::getFromMemory (BinaryData::peltoIcon_png, BinaryData::peltoIcon_pngSize);

    addAndMakeVisible (tabStrip);
    addAndMakeVisible (tabBar);
    tabBar.setAlwaysOnTop (true);
    // The viewport only shows the tab bar and does not own it; tabBar is a member.
    tabStrip.setViewedComponent (&tabBar, false);
    tabStrip.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    // Neither scroll bar is shown, but scrolling in both directions is still allowed, so a long
    // row of tab buttons scrolls by dragging or the wheel.
    tabStrip.setScrollBarsShown (false, false, true, true);
    tabStrip.setAlwaysOnTop (true);

    addChildComponent (updateWizard);
    // Result 1 is the first button, "UPDATE WITHOUT BACKUP". Cancel or dismissing the box gives 0,
    // which answers false.
    askUpdateWithoutBackup = [] (const juce::String& question, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::WarningIcon, "SYNTH BACKUP FAILED", question, "UPDATE WITHOUT BACKUP", "CANCEL",
            nullptr, juce::ModalCallbackFunction::create ([answer] (int result) { answer (result == 1); }));
    };

    logoButton.setAlwaysOnTop (true);

    versionCheck = std::make_unique<PeltoAppVersionCheck>();

    // MIDI learn refers to synths by identity; each lookup goes through the roster at that moment,
    // so a synth that has gone gives nullptr.
    midiLearn = std::make_unique<MidiLearn> (
        [this] (const juce::String& identity) -> SynthModel*
        {
            // While the synth is identified again, what is learnt waits for it in its object.
            auto* synth = roster.findByIdentity (identity);
            return synth != nullptr ? &synth->getModel() : nullptr;
        });
    // The mappings are loaded from the settings once, and every change is written back through
    // onChange.
    midiLearn->setMappings (settings.getMappings());
    midiLearn->onChange = [this] { settings.setMappings (midiLearn->getMappings()); };
    midiLearn->setMoveQuestion ([this] (const auto& existing, const auto& wanted, auto answer)
                                { askToMoveMapping (existing, wanted, std::move (answer)); });
    // Controller messages from foreign devices reach MIDI learn. The destructor clears this before
    // midiLearn, a later member, is destroyed.
    roster.getManager().setForeignControlListener (midiLearn.get());
    // One handler for the whole program; the destructor clears it only if it still points here.
    ParameterMenu::setHandler (this);

    setSize (1092, 780);
    // Presses on the logo and its children are timed here (mouseDown/mouseUp). This component
    // takes no clicks itself, only its children do.
    logoButton.addMouseListener (this, true);
    setInterceptsMouseClicks (false, true);

    // Synths the core found before the window opened get their tabs at once.
    roster.addListener (*this);
    // Each synth already in the roster goes through the same path as one added later.
    for (int i = 0; i < roster.size(); ++i)
        synthAdded (*roster.getSynth (i));
}

MainContentComponent::~MainContentComponent()
{
    logToConsole ("~MainContentComponent");
    // The tap points at midiMonitor, which is destroyed after this body ends, so the link must
    // stop using it first.
    roster.getManager().setTrafficTap (nullptr);
    roster.getManager().setForeignControlListener (nullptr);
    if (ParameterMenu::getHandler() == this)
        ParameterMenu::setHandler (nullptr);

    // The tabs go while the ports are still open, so that the notes a tab
    // still holds are released on its synth.
    roster.removeListener (*this);
    tabs.clear();
    logoButton.removeMouseListener (this);
}

//==============================================================================
void MainContentComponent::synthAdded (ConnectedSynth& synth)
{
    // Each tab's callbacks lead back here: the update button, a change of caption, and the
    // mappings menu placed beside a control.
    logToConsole ("Adding tab new with index: " + juce::String (synth.getDeviceIndex()));
    auto tab = std::make_unique<PeltoSynthSection> (synth);
    tab->onUpdateWizardRequested = [this] { backUpThenShowUpdateWizard(); };
    // Captures the tab object itself, not the unique_ptr. The object stays at the same address
    // while the vector owns it.
    tab->onDetailsChanged = [this, &tab = *tab] { showTabDetails (tab); };
    tab->onMappingsRequested = [this, &synth] (juce::Component& beside) { showMappings (synth, beside); };
    addAndMakeVisible (*tab);
    tabBar.addDeviceButton (synth.getName(), synth.getKey());
    showTabDetails (*tab);
    // The new tab is not in the vector yet, so this loop only hides the other tabs. The new tab
    // stays visible because addAndMakeVisible showed it.
    showTabForDevice (synth.getKey());
    tabs.push_back (std::move (tab));
    connectCaption.setVisible (false);
    resized();
}

// Every identification goes through closeWizardAfterReboot, which does nothing unless the wizard
// is showing.
void MainContentComponent::synthIdentified (ConnectedSynth&) { closeWizardAfterReboot(); }

void MainContentComponent::closeWizardAfterReboot()
{
    // A synth identified while the wizard shows is the one that rebooted after its update.
    if (updateWizard.isVisible())
    {
        hideUpdateWizard();
        updateWizard.deviceRebooted();
    }
}

void MainContentComponent::synthRemoved (ConnectedSynth& synth)
{
    // Matched by object address, not by key or index, so the match is the exact ConnectedSynth the
    // roster is removing.
    const auto found =
        std::find_if (tabs.begin(), tabs.end(), [&] (const auto& tab) { return &tab->getSynth() == &synth; });
    // A synth that never got a tab is ignored.
    if (found == tabs.end())
        return;

    const auto position = (int)(found - tabs.begin());
    logToConsole ("[MainContentComponent] Removed device: Removing tab for device " +
                  juce::String (synth.getDeviceIndex()));
    logToConsole ("[MainContentComponent] Removing tab index " + juce::String (position));
    // The same position in the bar and in the vector, because both grow and shrink together.
    tabBar.removeButtonAt (position);
    removeChildComponent (found->get());
    tabs.erase (found);

    // The tabs cover the caption; it is hidden while there is any, so that no
    // gap in a tab's pages ever shows it.
    connectCaption.setVisible (tabs.empty());
    resized();
}

// The button is found by the synth's key. The details show the port and the model's firmware
// version.
void MainContentComponent::showTabDetails (PeltoSynthSection& tab)
{
    auto& synth = tab.getSynth();
    tabBar.setDeviceCaption (synth.getKey(), synth.getName());
    tabBar.setDeviceDetails (synth.getKey(), synth.getPortName(), synth.getModel().getFirmwareVersion());
}

void MainContentComponent::updateProgress (int percent) { updateWizard.setProgress (percent); }

void MainContentComponent::backUpThenShowUpdateWizard()
{
    // The synth to update is chosen later in the wizard, and an update may clear
    // its slots: every synth is backed up before the wizard takes them.
    if (backingUpForUpdate || updateWizard.isVisible())
        return;
    backingUpForUpdate = true;
    logToConsole ("[MainContentComponent] Backing up every synth before the firmware update");
    // The backup ends asynchronously, so the callback checks that the component still exists.
    const juce::Component::SafePointer<MainContentComponent> self (this);
    roster.backUpAll (SynthBackupStore::Reason::beforeFirmwareUpdate,
                      [self] (const std::vector<SynthRoster::BackupResult>& results)
                      {
                          if (self == nullptr)
                              return;
                          self->backingUpForUpdate = false;
                          juce::StringArray failures;
                          for (const auto& result : results)
                              if (!result.outcome.ok)
                                  failures.add (result.synthName + ": " + result.outcome.message);
                          // No failures, including an empty result list, goes straight to the
                          // wizard.
                          if (failures.isEmpty())
                          {
                              self->showUpdateWizard();
                              return;
                          }
                          // For example, two failed synths give "A: msg\nB: msg\n\nUpdate the
                          // firmware without a backup?".
                          self->askUpdateWithoutBackup (
                              failures.joinIntoString ("\n") + "\n\nUpdate the firmware without a backup?",
                              [self] (bool goOn)
                              {
                                  if (self != nullptr && goOn)
                                      self->showUpdateWizard();
                                  else
                                      logToConsole ("[MainContentComponent] Firmware update not started: the "
                                                    "synth backup failed");
                              });
                      });
}

void MainContentComponent::showUpdateWizard()
{
    // The manager enters update mode first, then the wizard shows. The tab bar is hidden so no
    // other tab can be chosen meanwhile.
    roster.getManager().enterUpdateMode();
    updateWizard.setVisible (true);
    updateWizard.toFront (true);
    updateWizard.setModelAndRefresh();
    tabBar.setVisible (false);
    repaint();
}

void MainContentComponent::hideUpdateWizard()
{
    updateWizard.setVisible (false);
    tabBar.setVisible (true);
}

PeltoSynthSection* MainContentComponent::getTab (int position) const
{
    // isPositiveAndBelow rejects negatives as well as positions at or past the end, so -1 or 3
    // with three tabs gives nullptr.
    return juce::isPositiveAndBelow (position, (int)tabs.size()) ? tabs[(size_t)position].get() : nullptr;
}

PeltoSynthSection* MainContentComponent::findTabForSynth (const ConnectedSynth& synth) const
{
    for (const auto& tab : tabs)
        if (&tab->getSynth() == &synth)
            return tab.get();
    return nullptr;
}

PeltoSynthSection* MainContentComponent::findTabForDevice (int deviceIndex) const
{
    const auto* synth = roster.findByDeviceIndex (deviceIndex);
    // The roster's answer counts only if its device index is exactly the one asked for; otherwise
    // the result is nullptr.
    return synth != nullptr && synth->getDeviceIndex() == deviceIndex ? findTabForSynth (*synth) : nullptr;
}

// Checked in order: Ctrl+M, the UI scale keys, then Escape (only while learning), then the visible
// tab. The loop decides on the first visible tab. While the wizard shows, no tab gets the key and
// the result is false.
bool MainContentComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0))
    {
        showMidiMonitor();
        return true;
    }
    if (UiScale::handleKey (key))
        return true;
    if (key == juce::KeyPress::escapeKey && midiLearn->isLearning())
    {
        midiLearn->cancelLearning();
        return true;
    }
    for (const auto& tab : tabs)
        if (tab->isVisible() && !updateWizard.isVisible())
        {
            if (key == juce::KeyPress ('f', juce::ModifierKeys::commandModifier, 0))
            {
                openSoundSearch (*tab);
                return true;
            }
            return tab->keyPressed (key);
        }
    return false;
}

void MainContentComponent::openSoundSearch (PeltoSynthSection& tab)
{
    // Only a tab that has a PRESET page can search.
    auto* preset = tab.getPage<PeltoSynthPresetSection> (PeltoSynthSection::presetSlot);
    if (preset == nullptr)
        return;
    // SETTINGS and LIVE lie over the PRESET page: the search would open unseen behind them.
    if (tab.getSetupButton().getToggleState())
        tab.getSetupButton().setToggleState (false, juce::sendNotificationSync);
    if (auto* live = tab.getPageComponent (PeltoSynthSection::liveSlot); live != nullptr && live->isVisible())
        tab.closeLivePage();
    // On a small screen the pages take turns; the PRESET page's button brings it.
    if (TabGrid::isSmallScreen())
        tab.getPageButton (PeltoSynthSection::presetSlot).setToggleState (true, juce::sendNotificationSync);
    preset->openSearch();
}

void MainContentComponent::tabChosen (int synthKey)
{
    // The synth is told a tab was chosen. The tabs switch even if no synth has this key; then all
    // of them are hidden.
    if (auto* synth = roster.findByKey (synthKey))
        synth->getModel().sendToSynth (PeltoProtocol::tabSelected());
    showTabForDevice (synthKey);
}

void MainContentComponent::tabRenameRequested (int synthKey)
{
    auto* synth = roster.findByKey (synthKey);
    if (synth == nullptr)
        return;
    // Made with new. enterModalState's last argument makes the window delete itself once it is
    // dismissed and its callback has run, so reading the editor inside the callback is in time.
    auto* dialog = new juce::AlertWindow ("NAME THIS SYNTH", "PORT: " + synth->getPortName(),
                                          juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", synth->getUserName());
    dialog->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::Component::SafePointer<MainContentComponent> self (this);
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [self, synthKey, dialog] (int result)
                                 {
                                     // Only OK (1) renames; CANCEL and Escape give 0.
                                     if (result != 1 || self == nullptr)
                                         return;
                                     // The synth may have gone while the question was open.
                                     if (auto* named = self->roster.findByKey (synthKey))
                                         named->setUserName (dialog->getTextEditorContents ("name"));
                                 }),
                             true);
}

// Exactly the tab with this key is shown; a key that no tab has hides them all.
void MainContentComponent::showTabForDevice (int synthKey)
{
    for (const auto& tab : tabs)
        tab->setVisible (tab->getSynth().getKey() == synthKey);
}

//==============================================================================
void MainContentComponent::mouseDown (const juce::MouseEvent& e)
{
    // Records when the logo, or any child of it, is pressed; mouseUp measures from here.
    if (e.eventComponent == &logoButton || logoButton.isParentOf (e.eventComponent))
        mouseDownTime = (juce::uint32)e.eventTime.toMilliseconds();
}

void MainContentComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != &logoButton && !logoButton.isParentOf (e.eventComponent))
        return;

    // A right-click opens the menu and never counts as a press toward the console.
    if (e.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        menu.addItem ("MIDI MONITOR (CTRL+M)",
                      [safe = juce::Component::SafePointer<MainContentComponent> (this)]
                      {
                          if (safe != nullptr)
                              safe->showMidiMonitor();
                      });
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&logoButton));
        return;
    }

    // Unsigned subtraction still gives the right difference if the millisecond count wraps.
    // Example: pressed at 1000, released at 6200: held is 5200, which is over 5000, so the console
    // toggles. Exactly 5000 does not.
    const auto held = (juce::uint32)e.eventTime.toMilliseconds() - mouseDownTime;
    logToConsole (juce::String (held));
    if (held > consoleTogglePressMs)
        toggleConsole();
}

void MainContentComponent::toggleConsole() { console.setVisible (!console.isVisible()); }

void MainContentComponent::showMidiMonitor()
{
    // The monitor and its window are made on first use and kept; closing only cuts the traffic
    // tap, so reopening reuses them.
    if (midiMonitor == nullptr)
        midiMonitor = std::make_unique<MidiMonitor>();
    if (monitorWindow == nullptr)
    {
        MidiMonitorComponent::Services services;
        // Read at each call, so the list follows the tabs as they are now.
        services.synths = [this]
        {
            std::vector<MidiMonitorComponent::Synth> synths;
            for (size_t i = 0; i < tabs.size(); ++i)
                synths.push_back ({ tabs[i]->getSynth().getName(), tabs[i]->getSynth().getIdentity() });
            return synths;
        };
        services.send = [this] (const juce::String& identity, const juce::MidiMessage& message)
        {
            auto* synth = roster.findByIdentity (identity);
            // A synth that is unknown or not bound returns false, and nothing is sent.
            if (synth == nullptr || !synth->isBound())
                return false;
            synth->getModel().sendToSynth (message);
            return true;
        };
        monitorWindow =
            std::make_unique<MidiMonitorWindow> (*midiMonitor, std::move (services), [this] { midiMonitorClosed(); });
    }
    // Set on every show, because midiMonitorClosed cleared it.
    roster.getManager().setTrafficTap (midiMonitor.get());
    monitorWindow->setVisible (true);
    monitorWindow->toFront (true);
}

void MainContentComponent::midiMonitorClosed() { roster.getManager().setTrafficTap (nullptr); }

//==============================================================================
void MainContentComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The same strip height that resized uses, so the frame lines line up with the strip.
    const auto strip = TabGrid::stripHeight (w, h, TabGrid::isSmallScreen());

    g.fillAll (PeltoColours::greyDark);
    g.setColour (PeltoColours::greyLight);
    g.drawRect (0, 0, w, strip, 1);
    g.drawRect (0, strip, w, h - strip, 1);

    // The logo sits centred in the middle fifth in each direction: at 1092x780 that box is at
    // (437, 312), 218 by 156.
    g.drawImageWithin (logoImage, juce::roundToInt (0.4 * w), juce::roundToInt (0.4 * h), juce::roundToInt (0.2 * w),
                       juce::roundToInt (0.2 * h), juce::RectanglePlacement::centred, true);
}

void MainContentComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const bool small = TabGrid::isSmallScreen();
    const auto divisors = TabGrid::stripDivisors (w, h, small);
    const auto strip = TabGrid::stripHeight (w, h, small);
    const auto logo = TabGrid::logoWidth (w, h, small);

    logoButton.setBounds (0, 0, logo, strip);
    tabStrip.setBounds (logo, 0, TabGrid::historyControlsArea (w, h, small).getX() - logo, strip);
    // The bar's width grows with its button count, so the viewport can scroll it once it is wider
    // than the strip.
    tabBar.setSize (juce::roundToInt (tabBar.getNumButtons() * 2.0 * w / divisors.logo), strip);

    // Every tab covers the whole component; only the visible one shows.
    for (const auto& tab : tabs)
        tab->setBounds (0, 0, w, h);

    connectCaption.setBounds (0, juce::roundToInt (0.55 * h), w, juce::roundToInt (0.2 * h));
    // The font is replaced only when the height actually changes.
    const auto captionHeight = (float)(h / divisors.height * 0.5);
    if (connectCaption.getFont().getHeight() != captionHeight)
        connectCaption.setFont (connectCaption.getFont().withHeight (captionHeight));

    updateWizard.setBounds (0, 0, w, h);

    // The console covers the lower half: at a height of 780 it starts at 390 and is 390 tall.
    console.setBounds (0, (int)std::floor (0.5 * h), w, (int)std::floor (0.5 * h));
}

//==============================================================================
void MainContentComponent::parameterMenuRequested (SynthModel& model, int controller, juce::Component& control)
{
    auto menu = makeParameterMenu (model, controller);
    // A model that belongs to no tab gives an empty menu, and nothing is shown.
    if (menu.getNumItems() > 0)
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control));
}

juce::PopupMenu MainContentComponent::makeParameterMenu (SynthModel& model, int controller)
{
    // The tab is found by model address; the mapping is looked up by the synth's identity and the
    // control's controller number.
    const auto tab = std::find_if (tabs.begin(), tabs.end(), [&] (const auto& t) { return &t->getModel() == &model; });
    if (tab == tabs.end())
        return {};
    const auto identity = (*tab)->getSynth().getIdentity();
    const auto* mapping = midiLearn->findMapping (identity, controller);

    juce::PopupMenu menu;
    const auto name = SynthParameterMap::displayName (controller);
    // The header reads, for example, "NAME <- CC 74 OF PORT" when mapped, and just the name
    // otherwise.
    menu.addSectionHeader (name + (mapping != nullptr ? " <- CC " + juce::String (mapping->controller) + " OF " +
                                                            mapping->port.toUpperCase()
                                                      : juce::String()));
    menu.addItem ("LEARN", [this, identity, controller] { midiLearn->startLearning (identity, controller); });
    // FORGET is greyed out when there is no mapping. With a mapping, each mode item is ticked only
    // if it is the current mode.
    menu.addItem ("FORGET", mapping != nullptr, false,
                  [this, identity, controller] { midiLearn->forget (identity, controller); });
    if (mapping != nullptr)
    {
        menu.addSeparator();
        for (auto mode : { MidiLearnMapping::Mode::absolute, MidiLearnMapping::Mode::relativeTwosComplement,
                           MidiLearnMapping::Mode::relativeBinaryOffset })
            menu.addItem (MidiLearnMapping::modeName (mode), true, mapping->mode == mode,
                          [this, identity, controller, mode] { midiLearn->setMode (identity, controller, mode); });
    }
    // LOCK is offered only for controllers that have a position among the patch parameters.
    if (PatchParameters::positionOf (controller) >= 0)
    {
        // Ticked while locked: choosing it again unlocks. Found again by identity, as the synth may have gone.
        const bool locked = (*tab)->getSynth().getSoundMaker().getLocks().isLocked (controller);
        menu.addSeparator();
        menu.addItem ("LOCK", true, locked,
                      [this, identity, controller, locked]
                      {
                          for (auto& t : tabs)
                              if (t->getSynth().getIdentity() == identity)
                                  t->getSynth().getSoundMaker().getLocks().setLocked (controller, !locked);
                      });
    }
    return menu;
}

void MainContentComponent::showMappings (const ConnectedSynth& synth, juce::Component& beside)
{
    // Only this synth's mappings are listed, each as a submenu named by parameter, CC and port.
    const auto identity = synth.getIdentity();
    juce::PopupMenu menu;
    menu.addSectionHeader ("MIDI LEARN MAPPINGS OF " + synth.getName());
    int shown = 0;
    for (const auto& mapping : midiLearn->getMappings())
    {
        if (mapping.synth != identity)
            continue;
        ++shown;
        const int parameter = mapping.parameter;
        juce::PopupMenu item;
        item.addItem ("FORGET", [this, identity, parameter] { midiLearn->forget (identity, parameter); });
        item.addSeparator();
        for (auto mode : { MidiLearnMapping::Mode::absolute, MidiLearnMapping::Mode::relativeTwosComplement,
                           MidiLearnMapping::Mode::relativeBinaryOffset })
            item.addItem (MidiLearnMapping::modeName (mode), true, mapping.mode == mode,
                          [this, identity, parameter, mode] { midiLearn->setMode (identity, parameter, mode); });
        menu.addSubMenu (SynthParameterMap::displayName (parameter) + " <- CC " + juce::String (mapping.controller) +
                             " OF " + mapping.port.toUpperCase(),
                         item);
    }
    // A disabled hint stands in when the synth has no mappings.
    if (shown == 0)
        menu.addItem ("NONE: RIGHT-CLICK A CONTROL, LEARN", false, false, [] {});
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&beside));
}

void MainContentComponent::askToMoveMapping (const MidiLearnMapping& existing, const MidiLearnMapping& wanted,
                                             std::function<void (bool)> answer)
{
    // For example: "CC 74 OF PORT ALREADY DRIVES CUTOFF. MOVE IT TO RESONANCE?".
    const auto text = "CC " + juce::String (existing.controller) + " OF " + existing.port.toUpperCase() +
                      " ALREADY DRIVES " + SynthParameterMap::displayName (existing.parameter) + ". MOVE IT TO " +
                      SynthParameterMap::displayName (wanted.parameter) + "?";
    // MOVE gives 1, so the answer is true; KEEP or dismissing the box gives 0, so it is false.
    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, "MIDI LEARN", text, "MOVE", "KEEP", nullptr,
        juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
}
