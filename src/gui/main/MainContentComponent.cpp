#include "gui/main/MainContentComponent.h"

#include "BinaryData.h"
#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/TabGrid.h"
#include "presets/LocalPatchManager.h"

#include <algorithm>

MainContentComponent::MainContentComponent (MidiPortSystem& ports, LocalPatchManager& libraryToUse,
                                            FirmwareService* firmware)
    : library (libraryToUse)
    , manager (ports, *this, firmware)
    , logoButton (juce::ImageCache::getFromMemory (BinaryData::peltoIconLow_png, BinaryData::peltoIconLow_pngSize))
    , tabBar (*this)
    , updateWizard (manager, firmware, [this] { hideUpdateWizard(); })
{
    ConsoleLog::setTarget (&console);
    addChildComponent (console);
    console.setAlwaysOnTop (true);
    logToConsole ("Welcome to PeltoApp Console!");
    logToConsole ("PeltoApp Version: " + juce::String (JUCE_APPLICATION_VERSION_STRING));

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
    logoImage = juce::ImageCache::getFromMemory (BinaryData::peltoIcon_png, BinaryData::peltoIcon_pngSize);

    addAndMakeVisible (tabStrip);
    addAndMakeVisible (tabBar);
    tabBar.setAlwaysOnTop (true);
    tabStrip.setViewedComponent (&tabBar, false);
    tabStrip.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    tabStrip.setScrollBarsShown (false, false, true, true);
    tabStrip.setAlwaysOnTop (true);

    addChildComponent (updateWizard);

    logoButton.setAlwaysOnTop (true);

    versionCheck = std::make_unique<PeltoAppVersionCheck>();

    settings = std::make_unique<ProgramSettings> (library.getFile().getParentDirectory());
    midiLearn = std::make_unique<MidiLearn> (
        [this] (const juce::String& identity) -> SynthModel*
        {
            const auto found = tabByIdentity.find (identity);
            return found != tabByIdentity.end() && found->second->deviceIndex >= 0 ? &found->second->getModel()
                                                                                   : nullptr;
        });
    midiLearn->setMappings (settings->getMappings());
    midiLearn->onChange = [this] { settings->setMappings (midiLearn->getMappings()); };
    midiLearn->setMoveQuestion ([this] (const auto& existing, const auto& wanted, auto answer)
                                { askToMoveMapping (existing, wanted, std::move (answer)); });
    manager.setForeignControlListener (midiLearn.get());
    ParameterMenu::setHandler (this);

    setSize (1092, 780);
    logoButton.addMouseListener (this, true);
    setInterceptsMouseClicks (false, true);
}

MainContentComponent::~MainContentComponent()
{
    logToConsole ("~MainContentComponent");
    manager.setTrafficTap (nullptr);
    manager.setForeignControlListener (nullptr);
    if (ParameterMenu::getHandler() == this)
        ParameterMenu::setHandler (nullptr);

    // The tabs go while the ports are still open, so that the notes a tab
    // still holds are released on its synth.
    tabs.clear();
    logoButton.removeMouseListener (this);
}

//==============================================================================
void MainContentComponent::devicesRenumbered (const juce::Array<int>&) { rebindTabs(); }

void MainContentComponent::deviceIdentified (const juce::Array<int>& deviceIndices, const juce::String& typeText)
{
    const int index = deviceIndices.getLast();
    const auto* device = manager.getDevice (index);
    if (device == nullptr)
        return;

    // A synth that comes back after the device list was rebuilt finds the tab of
    // its own ports, whichever synth answered first.
    const auto identity = device->getIdentity();
    if (const auto found = tabByIdentity.find (identity); found != tabByIdentity.end())
    {
        logToConsole ("Updating device indicies: " + juce::String ((int)positionOf (*found->second)) + " to " +
                      juce::String (index));
        bindTab (*found->second, index);
        updateTabBarIndices();
        closeWizardAfterReboot();
        return;
    }

    logToConsole ("Adding tab new with index: " + juce::String (index));
    tabBar.addDeviceButton (typeText, index);
    tabBar.setDeviceDetails (index, portNameOf (index), {});
    auto tab = std::make_unique<PeltoSynthSection> (manager, library, index);
    tab->onUpdateWizardRequested = [this] { showUpdateWizard(); };
    addAndMakeVisible (tab->component);
    tab->deviceIdentity = identity;
    tabByIdentity[identity] = tab.get();
    bindTab (*tab, index);
    tabs.push_back (std::move (tab));
    updateTabBarIndices();
    connectCaption.setVisible (false);
    resized();
    closeWizardAfterReboot();
}

void MainContentComponent::closeWizardAfterReboot()
{
    // A synth identified while the wizard shows is the one that rebooted after its update.
    if (updateWizard.isVisible())
    {
        hideUpdateWizard();
        updateWizard.deviceRebooted();
    }
}

void MainContentComponent::deviceRemoved (int deviceIndex)
{
    logToConsole ("[MainContentComponent] Removed device: Removing tab for device " + juce::String (deviceIndex));

    if (auto* tab = findTabForDevice (deviceIndex))
        removeTab (positionOf (*tab));
}

size_t MainContentComponent::positionOf (const DeviceUiTab& tab) const
{
    return (size_t)(std::find_if (tabs.begin(), tabs.end(), [&] (const auto& t) { return t.get() == &tab; }) -
                    tabs.begin());
}

void MainContentComponent::bindTab (DeviceUiTab& tab, int index)
{
    if (juce::isPositiveAndBelow (tab.deviceIndex, (int)tabByDevice.size()) &&
        tabByDevice[(size_t)tab.deviceIndex] == &tab)
        tabByDevice[(size_t)tab.deviceIndex] = nullptr;
    tab.deviceIndex = index;
    tab.setDeviceIndex (index);
    // What the synth sends goes straight into the tab's model from now on.
    manager.attachModel (tab.getModel(), index);
    if (index < 0)
        return;
    if ((size_t)index >= tabByDevice.size())
        tabByDevice.resize ((size_t)index + 1, nullptr);
    tabByDevice[(size_t)index] = &tab;
}

void MainContentComponent::removeTab (size_t position)
{
    auto& tab = *tabs[position];
    bindTab (tab, -1);
    tabByIdentity.erase (tab.deviceIdentity);
    tabBar.removeButtonAt ((int)position);
    logToConsole ("[MainContentComponent] Removing tab index " + juce::String ((int)position));
    removeChildComponent (tab.component);
    tabs.erase (tabs.begin() + (std::ptrdiff_t)position);

    // The tabs cover the caption; it is hidden while there is any, so that no
    // gap in a tab's pages ever shows it.
    connectCaption.setVisible (tabs.empty());
    resized();
}

void MainContentComponent::rebindTabs()
{
    for (size_t position = 0; position < tabs.size();)
    {
        auto& tab = *tabs[position];
        if (!manager.hasDeviceWithIdentity (tab.deviceIdentity))
        {
            // Its synth went while the list was rebuilt: nothing will answer for it.
            removeTab (position);
            continue;
        }

        const int index = manager.findIdentifiedDevice (tab.deviceIdentity);
        if (index != tab.deviceIndex)
            bindTab (tab, index);
        ++position;
    }
    updateTabBarIndices();
}

void MainContentComponent::updateTabBarIndices()
{
    juce::Array<int> indices;
    for (const auto& tab : tabs)
        indices.add (tab->deviceIndex);
    tabBar.setDeviceIndices (indices);
}

void MainContentComponent::firmwareInfo (int deviceIndex, const juce::String& deviceVersion,
                                         const juce::String& latestVersion, bool updateAvailable)
{
    if (auto* tab = findTabForDevice (deviceIndex))
        tab->deliverFirmwareInfo (deviceVersion, latestVersion, updateAvailable);
    tabBar.setDeviceDetails (deviceIndex, portNameOf (deviceIndex), deviceVersion);
}

juce::String MainContentComponent::portNameOf (int deviceIndex) const
{
    const auto* device = manager.getDevice (deviceIndex);
    return device != nullptr ? device->inputName : juce::String();
}

void MainContentComponent::updateProgress (int percent) { updateWizard.setProgress (percent); }

void MainContentComponent::showUpdateWizard()
{
    manager.enterUpdateMode();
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

DeviceUiTab* MainContentComponent::getTab (int position) const
{
    return juce::isPositiveAndBelow (position, (int)tabs.size()) ? tabs[(size_t)position].get() : nullptr;
}

DeviceUiTab* MainContentComponent::findTabForDevice (int deviceIndex) const
{
    return juce::isPositiveAndBelow (deviceIndex, (int)tabByDevice.size()) ? tabByDevice[(size_t)deviceIndex] : nullptr;
}

bool MainContentComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0))
    {
        showMidiMonitor();
        return true;
    }
    if (key == juce::KeyPress::escapeKey && midiLearn->isLearning())
    {
        midiLearn->cancelLearning();
        return true;
    }
    for (const auto& tab : tabs)
        if (tab->component->isVisible() && !updateWizard.isVisible())
            return tab->component->keyPressed (key);
    return false;
}

void MainContentComponent::tabChosen (int deviceIndex)
{
    if (auto* tab = findTabForDevice (deviceIndex))
        tab->getModel().sendToSynth (PeltoProtocol::tabSelected());
    showTabForDevice (deviceIndex);
}

void MainContentComponent::showTabForDevice (int deviceIndex)
{
    // A tab whose synth is being identified again has no index to be found by.
    if (deviceIndex < 0)
        return;

    for (const auto& tab : tabs)
        tab->component->setVisible (tab->deviceIndex == deviceIndex);
}

//==============================================================================
void MainContentComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &logoButton || logoButton.isParentOf (e.eventComponent))
        mouseDownTime = (juce::uint32)e.eventTime.toMilliseconds();
}

void MainContentComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != &logoButton && !logoButton.isParentOf (e.eventComponent))
        return;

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

    const auto held = (juce::uint32)e.eventTime.toMilliseconds() - mouseDownTime;
    logToConsole (juce::String (held));
    if (held > consoleTogglePressMs)
        toggleConsole();
}

void MainContentComponent::toggleConsole() { console.setVisible (!console.isVisible()); }

void MainContentComponent::showMidiMonitor()
{
    if (midiMonitor == nullptr)
        midiMonitor = std::make_unique<MidiMonitor>();
    if (monitorWindow == nullptr)
    {
        MidiMonitorComponent::Services services;
        services.synths = [this]
        {
            std::vector<MidiMonitorComponent::Synth> synths;
            for (size_t i = 0; i < tabs.size(); ++i)
                synths.push_back ({ "SYNTH " + juce::String ((int)i + 1), tabs[i]->deviceIdentity });
            return synths;
        };
        services.send = [this] (const juce::String& identity, const juce::MidiMessage& message)
        {
            const int index = manager.findIdentifiedDevice (identity);
            if (index < 0)
                return false;
            manager.sendToDevice (index, message);
            return true;
        };
        monitorWindow =
            std::make_unique<MidiMonitorWindow> (*midiMonitor, std::move (services), [this] { midiMonitorClosed(); });
    }
    manager.setTrafficTap (midiMonitor.get());
    monitorWindow->setVisible (true);
    monitorWindow->toFront (true);
}

void MidiMonitorComponent_unused();

void MainContentComponent::midiMonitorClosed() { manager.setTrafficTap (nullptr); }

//==============================================================================
void MainContentComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto strip = TabGrid::stripHeight (w, h, TabGrid::isSmallScreen());

    g.fillAll (PeltoColours::greyDark);
    g.setColour (PeltoColours::greyLight);
    g.drawRect (0, 0, w, strip, 1);
    g.drawRect (0, strip, w, h - strip, 1);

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
    tabBar.setSize (juce::roundToInt (tabBar.getNumButtons() * 2.0 * w / divisors.logo), strip);

    for (const auto& tab : tabs)
        tab->component->setBounds (0, 0, w, h);

    connectCaption.setBounds (0, juce::roundToInt (0.55 * h), w, juce::roundToInt (0.2 * h));
    const auto captionHeight = (float)(h / divisors.height * 0.5);
    if (connectCaption.getFont().getHeight() != captionHeight)
        connectCaption.setFont (connectCaption.getFont().withHeight (captionHeight));

    updateWizard.setBounds (0, 0, w, h);

    console.setBounds (0, (int)std::floor (0.5 * h), w, (int)std::floor (0.5 * h));
}

//==============================================================================
void MainContentComponent::parameterMenuRequested (SynthModel& model, int controller, juce::Component& control)
{
    const auto tab = std::find_if (tabs.begin(), tabs.end(), [&] (const auto& t) { return &t->getModel() == &model; });
    if (tab == tabs.end())
        return;
    const auto identity = (*tab)->deviceIdentity;
    const auto* mapping = midiLearn->findMapping (identity, controller);

    juce::PopupMenu menu;
    const auto name = SynthParameterMap::displayName (controller);
    menu.addSectionHeader (name + (mapping != nullptr ? " <- CC " + juce::String (mapping->controller) + " OF " +
                                                            mapping->port.toUpperCase()
                                                      : juce::String()));
    menu.addItem ("LEARN", [this, identity, controller] { midiLearn->startLearning (identity, controller); });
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
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control));
}

void MainContentComponent::askToMoveMapping (const MidiLearnMapping& existing, const MidiLearnMapping& wanted,
                                             std::function<void (bool)> answer)
{
    const auto text = "CC " + juce::String (existing.controller) + " OF " + existing.port.toUpperCase() +
                      " ALREADY DRIVES " + SynthParameterMap::displayName (existing.parameter) + ". MOVE IT TO " +
                      SynthParameterMap::displayName (wanted.parameter) + "?";
    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, "MIDI LEARN", text, "MOVE", "KEEP", nullptr,
        juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
}
