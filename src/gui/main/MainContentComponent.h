#pragma once

#include "device/DeviceEvents.h"
#include "device/DeviceUiTab.h"
#include "device/PeltoManager.h"
#include "gui/console/LoggerComponent.h"
#include "gui/main/HoverTooltips.h"
#include "gui/monitor/MidiMonitorWindow.h"
#include "gui/synth/ParameterMenu.h"
#include "gui/ui/PeltoButtonBar.h"
#include "gui/ui/PeltoImageButton.h"
#include "gui/ui/PeltoLookAndFeel.h"
#include "gui/ui/TabBarOwner.h"
#include "gui/update/PeltoAppVersionCheck.h"
#include "gui/update/PeltoUpdateSection.h"
#include "midilearn/MidiLearn.h"
#include "settings/ProgramSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class LocalPatchManager;

// The window's one content component. It owns the device manager, whose
// reports land here, and everything the user sees: one tab per identified
// synth under a strip of tab buttons, the logo, the connect caption and the
// console. A tab belongs to its synth's identity (its paired port names), so a
// rebuilt device list gives every synth its own tab back.
class MainContentComponent final : public juce::Component,
                                   public juce::Button::Listener,
                                   public DeviceEvents,
                                   public TabBarOwner,
                                   private ParameterMenu::Handler
{
public:
    using LoggerComponent = ::LoggerComponent;

    // The ports the device manager watches (the system's, or virtual ones in demo
    // mode and tests), the patch library the pages use and the firmware updater
    // (null: no firmware updates). All three outlive the component.
    MainContentComponent (MidiPortSystem& ports, LocalPatchManager& library, FirmwareService* firmware);
    ~MainContentComponent() override;

    PeltoManager& getManager() { return manager; }
    LocalPatchManager& getPatchLibrary() { return library; }

    //==============================================================================
    // DeviceEvents: the device manager's reports.
    void devicesRenumbered (const juce::Array<int>& deviceIndices) override;
    void deviceIdentified (const juce::Array<int>& deviceIndices, const juce::String& typeText) override;
    void deviceRemoved (int deviceIndex) override;
    void firmwareInfo (int deviceIndex, const juce::String& deviceVersion, const juce::String& latestVersion,
                       bool updateAvailable) override;
    void updateProgress (int percent) override;

    // TabBarOwner
    void showTabForDevice (int deviceIndex) override;
    void tabChosen (int deviceIndex) override;

    // The firmware update wizard over the tabs; the manager stays in update mode while it shows.
    void showUpdateWizard();
    void hideUpdateWizard();
    PeltoUpdateSection& getUpdateWizard() { return updateWizard; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    // Keys no control took (undo, redo) go to the tab in view.
    bool keyPressed (const juce::KeyPress& key) override;

    // A press on the logo held for more than five seconds shows or hides the console.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    static constexpr juce::uint32 consoleTogglePressMs = 5000;

    void toggleConsole();

    // The MIDI monitor's window (Ctrl+M, or the logo's menu); made when first
    // asked for. The link shows it its traffic only while the window is open.
    void showMidiMonitor();
    void midiMonitorClosed();
    MidiMonitorWindow* getMidiMonitorWindow() const { return monitorWindow.get(); }

    // MIDI learn: a controller's knobs drive the synths' parameters (the
    // controls' right-click menu); the mappings live in the settings file.
    MidiLearn& getMidiLearn() { return *midiLearn; }
    ProgramSettings& getSettings() { return *settings; }

    //==============================================================================
    // What tests look at.
    int getNumTabs() const { return (int)tabs.size(); }
    DeviceUiTab* getTab (int position) const;
    DeviceUiTab* findTabForDevice (int deviceIndex) const;
    LoggerComponent& getConsole() { return console; }
    PeltoButtonBar& getTabBar() { return tabBar; }
    PeltoImageButton& getLogoButton() { return logoButton; }
    juce::Label& getConnectCaption() { return connectCaption; }
    juce::Viewport& getTabStrip() { return tabStrip; }

private:
    juce::String portNameOf (int deviceIndex) const;
    void parameterMenuRequested (SynthModel& model, int controller, juce::Component& control) override;
    void askToMoveMapping (const MidiLearnMapping& existing, const MidiLearnMapping& wanted,
                           std::function<void (bool)> answer);

    // The application's look, the desktop's default for as long as it lives.
    struct DefaultLook final
    {
        DefaultLook() { juce::Desktop::getInstance().setDefaultLookAndFeel (&look); }
        ~DefaultLook() { juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr); }
        PeltoLookAndFeel look;
    };

    // Binds every tab to the index its synth has now, or to none while the
    // synth is being identified again; a tab whose synth is gone goes.
    void rebindTabs();
    void closeWizardAfterReboot();
    void removeTab (size_t position);
    // Every change of a tab's device index goes through here, so that a tab is found at once by its index.
    void bindTab (DeviceUiTab& tab, int index);
    size_t positionOf (const DeviceUiTab& tab) const;
    void updateTabBarIndices();

    // Members go in the reverse of this order: the console first, then the tabs
    // (which may still send as they go), the manager, and the look last.
    DefaultLook lookAndFeel;
    LocalPatchManager& library;
    PeltoManager manager;
    juce::Label connectCaption;
    std::vector<std::unique_ptr<DeviceUiTab>> tabs;
    // The tabs by device index (none while a synth is identified again) and by identity.
    std::vector<DeviceUiTab*> tabByDevice;
    std::map<juce::String, DeviceUiTab*> tabByIdentity;
    PeltoImageButton logoButton;
    PeltoButtonBar tabBar;
    PeltoUpdateSection updateWizard;
    juce::Viewport tabStrip;
    juce::Image logoImage;
    juce::uint32 mouseDownTime = 0;
    std::unique_ptr<PeltoAppVersionCheck> versionCheck;
    LoggerComponent console;
    HoverTooltips tooltips { *this };
    std::unique_ptr<ProgramSettings> settings;
    std::unique_ptr<MidiLearn> midiLearn;
    std::unique_ptr<MidiMonitor> midiMonitor;
    std::unique_ptr<MidiMonitorWindow> monitorWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
