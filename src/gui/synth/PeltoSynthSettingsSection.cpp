/*
 * Builds and runs the SETUP overlay of one synth tab: sixteen radio buttons for the MIDI receive
 * channel, the firmware version with an update button, MAPPINGS and UI SCALE buttons, and, only
 * when their services are given, the slow-interface timing boxes and the audition controls. A
 * channel click goes straight to the device channel control, while channel reports and firmware
 * information come back in through setChannelFromDevice and setFirmwareInfo. The update button is
 * a small state machine over updateAvailable, firmwareCheckRequested and statusShown, stepped by
 * the ticker: a check waits up to answerTicks for setFirmwareInfo, and a status text stays until
 * the count reaches statusTicks. Audition settings are read from the service when built and each
 * time the page is shown, and written back on every change.
 */
#include "gui/synth/PeltoSynthSettingsSection.h"
#include "gui/ui/PageLabels.h"

#include "console/ConsoleLog.h"
#include "device/DeviceChannelControl.h"
#include "device/PeltoProtocol.h"
#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "synth/PatchAudition.h"
#include "synth/SynthFirmwareCheck.h"
#include "synth/SynthTransferTiming.h"

namespace Parts = SynthPageParts;

namespace
{
// Separate radio groups, so choosing an audition mode never switches off the chosen channel
// button, and the reverse.
constexpr int channelRadioGroup = 1;
constexpr int auditionRadioGroup = 2;
// The texts the update button cycles through; checkText is the idle text and is put back after
// each status.
const juce::String checkText ("CHECK FOR UPDATE");
const juce::String checkingText ("CHECKING...");
const juce::String upToDateText ("FIRMWARE UP TO DATE");
const juce::String unreachableText ("UNABLE TO CONNECT TO KESTO SERVER");

} // namespace

// firmware, timing and audition may be null; the timing and audition controls are only made
// visible when their service is given, and the update check then has no server to ask.
PeltoSynthSettingsSection::PeltoSynthSettingsSection (DeviceChannelControl& channelsToUse,
                                                      std::function<void()> openUpdateWizardToUse,
                                                      SynthFirmwareCheck* firmwareToUse,
                                                      SynthTransferTiming* timingToUse, PatchAudition* auditionToUse)
    : channels (channelsToUse)
    , firmware (firmwareToUse)
    , timing (timingToUse)
    , audition (auditionToUse)
    , openUpdateWizard (std::move (openUpdateWizardToUse))
{
    PageLabels::setUpCaption (title, "SETTINGS", PeltoColours::darkest);
    PageLabels::setUpCaption (versionCaption, "CURRENT VERSION", PeltoColours::panel);
    // Shows currentVersion's starting value until setFirmwareInfo brings the device's own.
    PageLabels::setUpCaption (versionValue, currentVersion, PeltoColours::panel);
    PageLabels::setUpCaption (updateCaption, "UPDATE", PeltoColours::panel);
    PageLabels::setUpCaption (channelCaption, "MIDI CHANNEL", PeltoColours::panel);
    for (auto* label : { &title, &versionCaption, &versionValue, &updateCaption, &channelCaption })
        addAndMakeVisible (*label);

    updateButton.setButtonText (checkText);
    updateButton.addListener (this);
    addAndMakeVisible (updateButton);

    // Button index 0 to 15 shows channel 1 to 16; the radio group keeps at most one of them on.
    for (int i = 0; i < channelCount; ++i)
    {
        auto& button = channelButtons[(size_t)i];
        button.setButtonText (juce::String (i + 1));
        button.setClickingTogglesState (true);
        button.setRadioGroupId (channelRadioGroup);
        button.addListener (this);
        addAndMakeVisible (button);
    }

    mappingsButton.setTooltip ("The controller knobs that drive this synth (right-click a control, LEARN)");
    mappingsButton.addListener (this);
    addAndMakeVisible (mappingsButton);

    scaleButton.setButtonText (scaleText (UiScale::current()));
    scaleButton.setTooltip ("The size of the whole window (Ctrl+= larger, Ctrl+- smaller, Ctrl+0 the desktop's own)");
    scaleButton.onClick = [this] { showScaleMenu(); };
    addAndMakeVisible (scaleButton);
    // Removed again in the destructor, so UiScale never calls a destroyed page.
    UiScale::addListener (this);

    if (timing != nullptr)
    {
        PageLabels::setUpCaption (timingCaption, "SLOW MIDI INTERFACE", PeltoColours::panel);
        addAndMakeVisible (timingCaption);
        pauseBox.titleLabel.setText ("PAUSE MS", juce::dontSendNotification);
        pauseBox.setRange (0, 500, 10);
        pauseBox.setValueAndLabel (timing->getPauseMs(), juce::dontSendNotification);
        timeoutBox.titleLabel.setText ("TIME-OUT S", juce::dontSendNotification);
        timeoutBox.setRange (1, 30, 1);
        // The timing keeps milliseconds but the box shows whole seconds: 4500 ms shows 4 by
        // integer division, and the next change writes back 4000.
        timeoutBox.setValueAndLabel (timing->getAnswerTimeoutMs() / 1000, juce::dontSendNotification);
        // Both boxes are read together, so a change to either sends the whole pair.
        auto apply = [this]
        { timing->setTransferTiming ((int)pauseBox.getValue(), (int)timeoutBox.getValue() * 1000); };
        pauseBox.onValueChange = apply;
        timeoutBox.onValueChange = apply;
        addAndMakeVisible (pauseBox);
        addAndMakeVisible (timeoutBox);
    }

    if (audition != nullptr)
    {
        PageLabels::setUpCaption (auditionCaption, "AUDITION", PeltoColours::panel);
        addAndMakeVisible (auditionCaption);
        // The order matches PatchAudition::Mode, since applyAuditionSettings casts the button
        // index to the mode and showAuditionSettings uses the mode as an index.
        const char* modeNames[] { "OFF", "NOTE", "CHORD" };
        for (size_t i = 0; i < auditionModeButtons.size(); ++i)
        {
            auto& button = auditionModeButtons[i];
            button.setButtonText (modeNames[i]);
            button.setClickingTogglesState (true);
            button.setRadioGroupId (auditionRadioGroup);
            button.addListener (this);
            addAndMakeVisible (button);
        }
        auditionModeButtons[0].setTooltip ("Choosing a patch in a list plays nothing");
        auditionModeButtons[1].setTooltip ("Choosing a patch in a list plays one note");
        auditionModeButtons[2].setTooltip ("Choosing a patch in a list plays a chord on the note");
        auditionNoteBox.titleLabel.setText ("NOTE", juce::dontSendNotification);
        auditionNoteBox.setRange (0, 127, 1);
        auditionVelocityBox.titleLabel.setText ("VELOCITY", juce::dontSendNotification);
        auditionVelocityBox.setRange (1, 127, 1);
        auditionLengthBox.titleLabel.setText ("LENGTH MS", juce::dontSendNotification);
        auditionLengthBox.setRange (PatchAudition::Settings::minLengthMs, PatchAudition::Settings::maxLengthMs, 50);
        for (auto* box : { &auditionNoteBox, &auditionVelocityBox, &auditionLengthBox })
        {
            box->onValueChange = [this] { applyAuditionSettings(); };
            addAndMakeVisible (box);
        }
        // Runs after the boxes exist; its dontSendNotification keeps onValueChange from writing
        // the values straight back.
        showAuditionSettings();
    }
}

void PeltoSynthSettingsSection::showAuditionSettings()
{
    if (audition == nullptr)
        return;
    const auto settings = audition->getSettings();
    // The mode value picks its button directly, so it must lie in 0 to 2.
    auditionModeButtons[(size_t)settings.mode].setToggleState (true, juce::dontSendNotification);
    auditionNoteBox.setValueAndLabel (settings.note, juce::dontSendNotification);
    auditionVelocityBox.setValueAndLabel (settings.velocity, juce::dontSendNotification);
    auditionLengthBox.setValueAndLabel (settings.lengthMs, juce::dontSendNotification);
}

void PeltoSynthSettingsSection::applyAuditionSettings()
{
    if (audition == nullptr)
        return;
    // If no mode button is on, the default mode of Settings is kept.
    PatchAudition::Settings settings;
    for (size_t i = 0; i < auditionModeButtons.size(); ++i)
        if (auditionModeButtons[i].getToggleState())
            settings.mode = (PatchAudition::Mode)i;
    settings.note = (int)auditionNoteBox.getValue();
    settings.velocity = (int)auditionVelocityBox.getValue();
    settings.lengthMs = (int)auditionLengthBox.getValue();
    audition->setSettings (settings);
}

// Every synth's audition keeps its settings in the one file: another tab may have changed them.
void PeltoSynthSettingsSection::visibilityChanged()
{
    if (isVisible())
        showAuditionSettings();
}

PeltoSynthSettingsSection::~PeltoSynthSettingsSection()
{
    // The ticker is stopped so tick never runs on a destroyed page.
    UiScale::removeListener (this);
    ticker.stop();
}

void PeltoSynthSettingsSection::showScaleMenu()
{
    juce::PopupMenu menu;
    const int now = UiScale::current();
    // Item ids are the percents themselves, so the chosen id is the scale to request; the current
    // step is ticked.
    for (const int step : UiScale::steps)
        menu.addItem (step, juce::String (step) + "%", true, step == now);
    // The menu answers later, when the page may already be gone; the SafePointer is then null and
    // the choice is dropped.
    juce::Component::SafePointer<PeltoSynthSettingsSection> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&scaleButton),
                        [self] (int chosen)
                        {
                            // A result of 0 means the menu was dismissed; the button text follows
                            // through uiScaleChanged, not here.
                            if (chosen != 0 && self != nullptr)
                                UiScale::request (chosen);
                        });
}

// Called for every change of scale, including the Ctrl key shortcuts made elsewhere.
void PeltoSynthSettingsSection::uiScaleChanged (int percent) { scaleButton.setButtonText (scaleText (percent)); }

//==============================================================================
void PeltoSynthSettingsSection::setChannelFromDevice (int channel)
{
    // An out-of-range report is logged and leaves the current channel button as it is.
    if (!PeltoProtocol::isValidChannel (channel))
    {
        logToConsole ("[Settings] Ignored MIDI channel report " + juce::String (channel) + ": channels are 1 to 16");
        return;
    }
    // Without notification, so a report from the device is not handled in buttonClicked and sent
    // back as a new choice.
    getChannelButton (channel).setToggleState (true, juce::dontSendNotification);
}

int PeltoSynthSettingsSection::getSelectedChannel() const
{
    // Returns 0 until a report or a click has turned a button on.
    for (int i = 0; i < channelCount; ++i)
        if (channelButtons[(size_t)i].getToggleState())
            return i + 1;
    return 0;
}

void PeltoSynthSettingsSection::setFirmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion,
                                                 bool available)
{
    currentVersion = deviceVersion;
    versionValue.setText (deviceVersion, juce::dontSendNotification);

    // updateAvailable is only ever set true, so from here on the button opens the wizard instead
    // of checking.
    if (available)
    {
        updateAvailable = true;
        updateButton.setButtonText ("UPDATE TO VERSION " + latestVersion);
        versionValue.setText (deviceVersion + " (NEWER AVAILABLE)", juce::dontSendNotification);
    }
    else if (firmwareCheckRequested)
    {
        // Only a check the user started shows this; information arriving unasked only updates the
        // version text. Example: an answer after two ticks leaves tickCount at 2, so the text
        // clears on the second tick after it; an answer after five clears on the next tick.
        showStatus (upToDateText);
        // The count goes on from the wait, so the text stays for what is left of the status time.
        ticker.start (tickMs);
    }

    // Cleared in every case, which also ends the wait counted in tick.
    firmwareCheckRequested = false;
}

//==============================================================================
void PeltoSynthSettingsSection::buttonClicked (juce::Button* button)
{
    // Dispatch order: update, mappings, audition modes, and whatever is left is a channel button.
    if (button == &updateButton)
    {
        updateButtonClicked();
        return;
    }
    if (button == &mappingsButton)
    {
        if (onShowMappings)
            onShowMappings (mappingsButton);
        return;
    }
    for (auto& mode : auditionModeButtons)
        if (button == &mode)
        {
            // Only the mode being turned on applies the settings.
            if (mode.getToggleState())
                applyAuditionSettings();
            return;
        }

    // A channel button switched off by its radio group makes no choice.
    if (!button->getToggleState())
        return;

    // Example: the fifth button, index 4, gives channel 5.
    int channel = 1;
    for (int i = 0; i < channelCount; ++i)
        if (button == &channelButtons[(size_t)i])
            channel = i + 1;
    chooseChannel (channel);
}

// The button already shows the channel; nothing here waits for the device to confirm it.
void PeltoSynthSettingsSection::chooseChannel (int channel) { channels.changeDeviceChannel (channel); }

void PeltoSynthSettingsSection::updateButtonClicked()
{
    // With no wizard callback (a tab on its own) the click does nothing.
    if (updateAvailable)
    {
        if (openUpdateWizard)
            openUpdateWizard();
        return;
    }

    // A status text or a check already under way runs its course.
    if (statusShown || firmwareCheckRequested)
        return;

    // One count serves both the wait for an answer and the time a status stays.
    tickCount = 0;
    // A reachable server starts a wait of up to answerTicks; otherwise the unreachable status
    // shows at once and counts down.
    if (firmware != nullptr && firmware->isFirmwareServerReachable())
    {
        firmwareCheckRequested = true;
        updateButton.setButtonText (checkingText);
        ticker.start (tickMs);
    }
    else
    {
        showStatus (unreachableText);
        ticker.start (tickMs);
    }

    // Asked even when the last check found no server: it may be back, and a late
    // answer still shows the version here.
    if (firmware != nullptr)
        firmware->requestFirmwareInfo();
}

// While statusShown is set, clicks on the update button are ignored and tick counts the text down.
void PeltoSynthSettingsSection::showStatus (const juce::String& text)
{
    statusShown = true;
    updateButton.setButtonText (text);
}

// Example with tickMs 1000 and statusTicks 3: a status started at count 0 is raised to 1, 2 and 3
// by three ticks and cleared on the fourth, about four seconds.
void PeltoSynthSettingsSection::tick()
{
    if (statusShown)
    {
        if (tickCount >= statusTicks)
        {
            // An offered update keeps its UPDATE TO VERSION text.
            if (!updateAvailable)
                updateButton.setButtonText (checkText);
            tickCount = 0;
            statusShown = false;
            ticker.stop();
        }
        else
        {
            ++tickCount;
        }
    }
    else if (firmwareCheckRequested)
    {
        // With answerTicks 10, ten ticks raise the count and the eleventh gives up; the ticker
        // keeps running, so the unreachable text then counts down as a status from 0.
        if (tickCount >= answerTicks)
        {
            updateButton.setButtonText (unreachableText);
            tickCount = 0;
            firmwareCheckRequested = false;
            statusShown = true;
        }
        else
        {
            ++tickCount;
        }
    }
}

//==============================================================================
void PeltoSynthSettingsSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

// The layout helper's small-screen flag and the aspect ratio choose one of three layouts.
void PeltoSynthSettingsSection::resized()
{
    layOut (getWidth(), getHeight(), PeltoAppLayoutHelper::getInstance()->isSmallScreen());
}

// Every layout cuts the height into rows of height a and places each control by whole rows; area
// rounds the edges so neighbours meet.
void PeltoSynthSettingsSection::layOut (int w, int h, bool small)
{
    const double W = w, H = h;
    const bool wide = w >= h;
    using Parts::area;

    if (!small)
    {
        // Example: a wide page 580 high gives a = 20, so the channel buttons take 140 to 200 and
        // the audition controls end at 18a = 360, leaving the rest of the page empty.
        const double a = H / (wide ? 29.0 : 40.0);
        PageLabels::place (title, area (0, 0, W, a), 0.5f);
        if (wide)
        {
            // Example: W = 1100 gives c = 100, so the version takes 0 to 400 and the update button
            // 400 to 1100.
            const double c = juce::roundToInt (W / 11.0);
            PageLabels::place (versionCaption, area (0, a, 4 * c, 2 * a), 0.5f);
            PageLabels::place (updateCaption, area (4 * c, a, W, 2 * a), 0.5f);
            PageLabels::place (versionValue, area (0, 2 * a, 4 * c, 6 * a), 0.2f);
            updateButton.setBounds (area (4 * c, 2 * a, W, 6 * a));
        }
        else
        {
            const double c = juce::roundToInt (W / 8.0);
            PageLabels::place (versionCaption, area (0, a, 3 * c, 2 * a), 0.5f);
            PageLabels::place (updateCaption, area (3 * c, a, W, 2 * a), 0.5f);
            PageLabels::place (versionValue, area (0, 2 * a, 4 * c, 6 * a), 0.3f);
            updateButton.setBounds (area (4 * c, 2 * a, W, 6 * a));
        }
        PageLabels::place (channelCaption, area (0, 6 * a, W, 7 * a), wide ? 0.5f : 0.2f);
        // All sixteen channels in one row, each W / 16 wide.
        for (int i = 0; i < channelCount; ++i)
            channelButtons[(size_t)i].setBounds (area (i * W / 16, 7 * a, (i + 1) * W / 16, 10 * a));
        placeTiming (area (0, 10 * a, W, 11 * a), area (0, 11 * a, W, 14 * a));
        placeAudition (area (0, 14 * a, W, 15 * a), area (0, 15 * a, W, 18 * a));
        return;
    }

    if (wide)
    {
        const double a = H / 14.0;
        PageLabels::place (title, area (0, 0, W, a), 0.5f);
        PageLabels::place (versionCaption, area (0, a, W / 2, 2 * a), 0.5f);
        PageLabels::place (updateCaption, area (W / 2, a, W, 2 * a), 0.5f);
        PageLabels::place (versionValue, area (0, 2 * a, W / 2, 5 * a), 0.3f);
        updateButton.setBounds (area (W / 2, 2 * a, W, 5 * a));
        PageLabels::place (channelCaption, area (0, 5 * a, W, 6 * a), 0.5f);
        // Two rows of eight: index 9 lands in column 1 of the second row.
        for (int i = 0; i < channelCount; ++i)
        {
            const int column = i % 8;
            const double top = i < 8 ? 6 * a : 9 * a;
            channelButtons[(size_t)i].setBounds (area (column * W / 8, top, (column + 1) * W / 8, top + 3 * a));
        }
        // No row is left: the slow interface's controls take the left half, AUDITION the right.
        placeTiming (area (0, 12 * a, W / 2, 12.5 * a), area (0, 12.5 * a, W / 2, 14 * a));
        placeAudition (area (W / 2, 12 * a, W, 12.5 * a), area (W / 2, 12.5 * a, W, 14 * a));
        return;
    }

    // A tall small page uses 24 of its 26 rows.
    const double a = H / 26.0;
    PageLabels::place (title, area (0, 0, W, a), 0.5f);
    PageLabels::place (versionCaption, area (0, a, W, 2 * a), 0.5f);
    PageLabels::place (versionValue, area (0, 2 * a, W, 6 * a), 0.3f);
    PageLabels::place (updateCaption, area (0, 6 * a, W, 7 * a), 0.5f);
    updateButton.setBounds (area (0, 7 * a, W, 11 * a));
    PageLabels::place (channelCaption, area (0, 11 * a, W, 12 * a), 0.5f);
    for (int i = 0; i < channelCount; ++i)
    {
        const int column = i % 8;
        const double top = i < 8 ? 12 * a : 14 * a;
        channelButtons[(size_t)i].setBounds (area (column * W / 8, top, (column + 1) * W / 8, top + 2 * a));
    }
    placeTiming (area (0, 16 * a, W, 17 * a), area (0, 17 * a, W, 20 * a));
    placeAudition (area (0, 20 * a, W, 21 * a), area (0, 21 * a, W, 24 * a));
}

void PeltoSynthSettingsSection::placeTiming (juce::Rectangle<int> caption, juce::Rectangle<int> boxes)
{
    // The caption row is split in quarters: MAPPINGS takes the right one and UI SCALE the next, so
    // both are placed whether or not a timing exists. Example: width 800 gives MAPPINGS 600 to
    // 800, UI SCALE 400 to 600 and the caption 0 to 400.
    const int quarter = caption.getWidth() / 4;
    mappingsButton.setBounds (caption.removeFromRight (quarter).reduced (1));
    scaleButton.setBounds (caption.removeFromRight (quarter).reduced (1));
    PageLabels::place (timingCaption, caption, 0.5f);
    pauseBox.setBounds (boxes.removeFromLeft (boxes.getWidth() / 2).reduced (2));
    timeoutBox.setBounds (boxes.reduced (2));
}

void PeltoSynthSettingsSection::placeAudition (juce::Rectangle<int> caption, juce::Rectangle<int> controls)
{
    PageLabels::place (auditionCaption, caption, 0.5f);
    // Three mode buttons in the left half, the three boxes in the right.
    auto buttons = controls.removeFromLeft (controls.getWidth() / 2);
    // Integer division: the pixels left over stay unused at the right of the half.
    const int buttonWidth = buttons.getWidth() / 3;
    for (auto& button : auditionModeButtons)
        button.setBounds (buttons.removeFromLeft (buttonWidth).reduced (2));
    const int boxWidth = controls.getWidth() / 3;
    for (auto* box : { &auditionNoteBox, &auditionVelocityBox, &auditionLengthBox })
        box->setBounds (controls.removeFromLeft (boxWidth).reduced (2));
}
