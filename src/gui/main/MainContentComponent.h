#pragma once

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
#include "synth/SynthRoster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class LocalPatchManager;
class PeltoSynthSection;

// The window's one content component: everything the user sees of the synths
// the core's roster holds, one tab per synth under a strip of tab buttons, the
// logo, the connect caption and the console. A tab only shows its synth's
// object (ConnectedSynth), which lives in the core: a rebuilt device list
// changes nothing here but what the tabs show of the link.
class MainContentComponent final : public juce::Component,
                                   public juce::Button::Listener,
                                   public TabBarOwner,
                                   private SynthRoster::Listener,
                                   private ParameterMenu::Handler
{
public:
    using LoggerComponent = ::LoggerComponent;

    // The synths of the core, which outlive the component; the roster must keep a settings file.
    explicit MainContentComponent (SynthRoster& roster);

    // A roster of its own, on those ports, library and firmware updater (null: no
    // firmware updates), all of which outlive the component: for tests and tools.
    MainContentComponent (MidiPortSystem& ports, LocalPatchManager& library, FirmwareService* firmware);
    ~MainContentComponent() override;

    // The window lends the device link to the update wizard; pages and tabs never see it.
    PeltoManager& getManager() { return roster.getManager(); }
    SynthRoster& getRoster() { return roster; }
    LocalPatchManager& getPatchLibrary() { return roster.getLibrary(); }

    // TabBarOwner: tabs are known by their synth's key.
    void showTabForDevice (int synthKey) override;
    void tabChosen (int synthKey) override;
    // Asks for the synth's name; an empty one gives it the program's caption back.
    void tabRenameRequested (int synthKey) override;

    // The firmware update wizard over the tabs; the manager stays in update mode while it shows.
    // What the SETTINGS page's update button does: every synth is backed up
    // first, and a failed backup asks whether to go on without one.
    void backUpThenShowUpdateWizard();
    void showUpdateWizard();
    void hideUpdateWizard();
    bool isBackingUpForUpdate() const { return backingUpForUpdate; }
    // Asks whether to update without a backup; tests answer at once. The default asks in a dialog.
    std::function<void (const juce::String& question, std::function<void (bool)> answer)> askUpdateWithoutBackup;
    PeltoUpdateSection& getUpdateWizard() { return updateWizard; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    // Keys no control took (undo, redo) go to the tab in view; Ctrl+F finds a
    // sound from whichever page is in view.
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
    // The right-click menu of a synth's parameter control: LEARN, FORGET, its
    // modes, LOCK. Empty when the model is no tab's.
    juce::PopupMenu makeParameterMenu (SynthModel& model, int controller);
    ProgramSettings& getSettings() { return settings; }

    //==============================================================================
    // What tests look at.
    int getNumTabs() const { return (int)tabs.size(); }
    PeltoSynthSection* getTab (int position) const;
    PeltoSynthSection* findTabForDevice (int deviceIndex) const;
    PeltoSynthSection* findTabForSynth (const ConnectedSynth& synth) const;
    LoggerComponent& getConsole() { return console; }
    PeltoButtonBar& getTabBar() { return tabBar; }
    PeltoImageButton& getLogoButton() { return logoButton; }
    juce::Label& getConnectCaption() { return connectCaption; }
    juce::Viewport& getTabStrip() { return tabStrip; }

private:
    // Leaves SETTINGS or LIVE, brings the PRESET page forward and opens its library view and search.
    static void openSoundSearch (PeltoSynthSection& tab);
    // What a content component of its own holds (tests, tools): the settings file beside the library, and the synths.
    struct OwnedCore
    {
        OwnedCore (MidiPortSystem& ports, LocalPatchManager& library, FirmwareService* firmware);
        ProgramSettings settings;
        SynthBackupStore backups;
        SynthRoster roster;
    };
    MainContentComponent (std::unique_ptr<OwnedCore> owned, SynthRoster* borrowed);
    bool backingUpForUpdate = false;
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

    // SynthRoster::Listener
    void synthAdded (ConnectedSynth& synth) override;
    void synthRemoved (ConnectedSynth& synth) override;
    void synthIdentified (ConnectedSynth& synth) override;
    void updateProgress (int percent) override;

    void closeWizardAfterReboot();
    // The MIDI learn mappings that drive a synth, each with FORGET and its modes.
    void showMappings (const ConnectedSynth& synth, juce::Component& beside);
    void showTabDetails (PeltoSynthSection& tab);

    // Members go in the reverse of this order: the console first, then the tabs
    // (which may still send as they go), the roster, and the look last.
    DefaultLook lookAndFeel;
    std::unique_ptr<OwnedCore> owned;
    SynthRoster& roster;
    // The roster's: one file, however many parts keep settings in it.
    ProgramSettings& settings;
    juce::Label connectCaption;
    std::vector<std::unique_ptr<PeltoSynthSection>> tabs;
    PeltoImageButton logoButton;
    PeltoButtonBar tabBar;
    PeltoUpdateSection updateWizard;
    juce::Viewport tabStrip;
    juce::Image logoImage;
    juce::uint32 mouseDownTime = 0;
    std::unique_ptr<PeltoAppVersionCheck> versionCheck;
    LoggerComponent console;
    HoverTooltips tooltips { *this };
    std::unique_ptr<MidiLearn> midiLearn;
    std::unique_ptr<MidiMonitor> midiMonitor;
    std::unique_ptr<MidiMonitorWindow> monitorWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
