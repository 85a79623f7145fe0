#pragma once

#include <functional>

#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/Ticker.h"
#include "gui/ui/UiScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class DeviceChannelControl;
class SynthFirmwareCheck;
class SynthTransferTiming;
class PatchAudition;

// The overlay that the tab's SETUP button opens: the synth's MIDI receive
// channel, its firmware version, and the check for a newer firmware that leads
// to the update wizard. It sets the channel through the device link's channel
// control, not through the tab's page routing, asks the firmware service for
// the latest version, and the tab feeds it channel reports and firmware information.
class PeltoSynthSettingsSection final : public juce::Component,
                                        public juce::Button::Listener,
                                        public PeltoSynthSection::SettingsFeed,
                                        private UiScale::Listener
{
public:
    static constexpr int channelCount = 16;
    static constexpr int tickMs = 1000;
    // Ticks a status text stays, and ticks a check waits for its answer.
    static constexpr int statusTicks = 3;
    static constexpr int answerTicks = 10;

    // openUpdateWizard shows the wizard when an update is offered; empty (a tab on
    // its own), the update button only checks. Without a firmware service there
    // is no server to ask.
    // audition: how a patch chosen in a list is played (AUDITION, shown with one only).
    PeltoSynthSettingsSection (DeviceChannelControl& channels, std::function<void()> openUpdateWizard,
                               SynthFirmwareCheck* firmware = nullptr, SynthTransferTiming* timing = nullptr,
                               PatchAudition* audition = nullptr);
    ~PeltoSynthSettingsSection() override;

    // SettingsFeed
    void setChannelFromDevice (int channel) override;
    void setFirmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion,
                          bool updateAvailable) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    // What tests look at.
    juce::TextButton& getChannelButton (int channel) { return channelButtons[(size_t)(channel - 1)]; }
    // The channel whose button is on, or 0.
    int getSelectedChannel() const;
    juce::TextButton& getUpdateButton() { return updateButton; }
    juce::Label& getVersionLabel() { return versionValue; }
    juce::Label& getTitle() { return title; }
    juce::Label& getVersionCaption() { return versionCaption; }
    juce::Label& getUpdateCaption() { return updateCaption; }
    juce::Label& getChannelCaption() { return channelCaption; }
    // A slow MIDI interface: the pause between messages and the answer time-out (shown with a timing only).
    PeltoBoxSlider& getPauseBox() { return pauseBox; }
    PeltoBoxSlider& getTimeoutBox() { return timeoutBox; }

    // MAPPINGS lists the controller knobs that drive this synth (MIDI learn); whoever keeps them shows the list.
    std::function<void (juce::Component& beside)> onShowMappings;
    juce::TextButton& getMappingsButton() { return mappingsButton; }
    // AUDITION: OFF, NOTE or CHORD, and the note, velocity and length it plays.
    juce::TextButton& getAuditionModeButton (int mode) { return auditionModeButtons[(size_t)mode]; }
    PeltoBoxSlider& getAuditionNoteBox() { return auditionNoteBox; }
    PeltoBoxSlider& getAuditionVelocityBox() { return auditionVelocityBox; }
    PeltoBoxSlider& getAuditionLengthBox() { return auditionLengthBox; }
    void visibilityChanged() override;
    // UI SCALE: a menu of the scale's steps for the whole window (Ctrl+= and Ctrl+- step it too).
    juce::TextButton& getScaleButton() { return scaleButton; }
    static juce::String scaleText (int percent) { return "UI SCALE " + juce::String (percent) + "%"; }
    bool isUpdateAvailable() const { return updateAvailable; }
    Ticker& getTicker() { return ticker; }

private:
    void chooseChannel (int channel);
    void updateButtonClicked();
    void tick();
    void showStatus (const juce::String& text);
    void layOut (int w, int h, bool small);
    void placeTiming (juce::Rectangle<int> caption, juce::Rectangle<int> boxes);
    void placeAudition (juce::Rectangle<int> caption, juce::Rectangle<int> controls);
    void showAuditionSettings();
    void applyAuditionSettings();
    void showScaleMenu();
    void uiScaleChanged (int percent) override;

    DeviceChannelControl& channels;
    SynthFirmwareCheck* const firmware;
    std::function<void()> openUpdateWizard;

    juce::Label title;
    juce::Label versionCaption;
    juce::Label versionValue;
    juce::Label updateCaption;
    juce::TextButton updateButton;
    juce::Label channelCaption;
    std::array<juce::TextButton, channelCount> channelButtons;
    juce::Label timingCaption;
    PeltoBoxSlider pauseBox, timeoutBox;
    juce::TextButton mappingsButton { "MAPPINGS" };
    juce::TextButton scaleButton;
    SynthTransferTiming* const timing;
    juce::Label auditionCaption;
    std::array<juce::TextButton, 3> auditionModeButtons;
    PeltoBoxSlider auditionNoteBox, auditionVelocityBox, auditionLengthBox;
    PatchAudition* const audition;

    juce::String currentVersion { "1.0" };
    bool updateAvailable = false;
    bool firmwareCheckRequested = false;
    bool statusShown = false;

    // This page's own count: another tab's check never shortens this one's wait.
    int tickCount = 0;
    Ticker ticker { [this] { tick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthSettingsSection)
};
