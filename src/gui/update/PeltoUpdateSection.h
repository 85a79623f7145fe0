#pragma once

#include "gui/ui/PeltoGlobalLookAndFeel.h"
#include "gui/ui/PeltoTouchPad.h"
#include "gui/ui/PeltoUpdateProgressBar.h"
#include "gui/ui/Ticker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <mutex>
#include <vector>

class FirmwareService;
class UpdateModeControl;

// The firmware update wizard, over the whole window: the user unplugs every
// Pelto synth (step 1), plugs the one to update back in its update mode (2),
// picks its port (3), confirms (4) and watches the transfer and the reboot.
// It drives the device link's update mode, lends the chosen port to the
// firmware service for the transfer and reads the latest version there; the
// window it covers takes it away through `hide`.
class PeltoUpdateSection final : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    static constexpr int tickMs = 250;
    static constexpr int versionPollMs = 500;
    // Ticks a device must be seen before it counts as found (about three seconds),
    // ticks of the reboot animation's start, and ticks to wait for the reboot.
    static constexpr int detectionTicks = 12;
    static constexpr int rebootTicks = 60;

    // firmware may be null (no updates: the wizard finds no version to offer).
    PeltoUpdateSection (UpdateModeControl& devices, FirmwareService* firmware, std::function<void()> hide);
    ~PeltoUpdateSection() override;

    // Shown: the caption for the latest version.
    void setModelAndRefresh();

    // Transfer progress, 1..100 or -1; called on the updater thread.
    void setProgress (int percent);

    // A synth was identified while the wizard showed: the update is over.
    void deviceRebooted();

    // Back to step 1, nothing chosen.
    void resetWizard();

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The instruction of a step (1..4), with the chosen port and version filled in.
    juce::String instructionFor (int stepNumber) const;

    //==============================================================================
    // What tests look at.
    int getStep() const { return step; }
    bool isInstalling() const { return installing; }
    int getRebootWait() const { return rebootWait; }
    juce::Label& getCaption() { return caption; }
    juce::TextButton& getExitButton() { return exitButton; }
    PeltoTouchPad& getNextButton1() { return nextButton1; }
    PeltoTouchPad& getNextButton2() { return nextButton2; }
    PeltoTouchPad& getInstallButton() { return installButton; }
    juce::ComboBox& getDeviceList() { return deviceList; }
    PeltoUpdateProgressBar& getProgressBar() { return progressBar; }
    Ticker& getTicker() { return ticker; }
    // Every progress value received since the wizard was created, in order.
    std::vector<int> getProgressReceived() const;

private:
    void refreshCaption();
    void setCaption (const juce::String& text);
    void tick();
    void exitClicked();
    void nextClicked (PeltoTouchPad& button);
    void installClicked();
    void failInstall (const juce::String& logLine, const juce::String& captionText);
    void leave();
    juce::String latestVersion() const;

    UpdateModeControl& devices;
    FirmwareService* const firmware;
    std::function<void()> hide;

    PeltoGlobalLookAndFeel lookAndFeel;
    juce::TextButton exitButton { "EXIT" };
    juce::Label caption { "UPDATE TO VERSION 1.0" };
    PeltoUpdateProgressBar progressBar;

    int selectedDevice = -1;
    juce::String selectedName;
    int step = 1;
    bool busy = false;
    bool installing = false;
    bool installPressed = false;
    bool transferStarted = false;
    bool waitingForVersion = false;
    int tickCount = 0;
    int rebootWait = 0;

    juce::ComboBox deviceList;
    PeltoTouchPad nextButton1;
    PeltoTouchPad nextButton2;
    PeltoTouchPad installButton;

    Ticker ticker { [this] { tick(); } };

    mutable std::mutex progressMutex;
    std::vector<int> progressReceived;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoUpdateSection)
};
