/*
 * Runs the firmware update wizard as a step number from 1 to 4 plus flags, with one Ticker that
 * drives device detection, the reboot wait and polling for the latest version. NEXT at step 1
 * needs no devices counted and NEXT at step 2 exactly one; choosing from the list moves to step 4
 * and shows INSTALL, which lends the named port to the firmware service. setProgress may be called
 * from another thread: it records each value under a mutex, then takes the message-manager lock
 * before touching components. installPressed blocks further steps and list changes until
 * resetWizard clears it.
 */
#include "gui/update/PeltoUpdateSection.h"

#include "console/ConsoleLog.h"
#include "device/FirmwareService.h"
#include "device/UpdateModeControl.h"
#include "update/FirmwareUpdateSequence.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/TabGrid.h"

namespace
{
const juce::String productWord ("Pelto");
const juce::String modelWord ("Synth");
// The command line's update says the same.
const juce::String disconnectedCaption (FirmwareUpdateSequence::disconnectedMessage);
const juce::String noRebootCaption (FirmwareUpdateSequence::noRebootMessage);

// Every pad gets the same colours; only the caption differs.
void setUpPad (PeltoTouchPad& pad, const juce::String& text)
{
    pad.setCaption (text);
    pad.setColours (PeltoColours::text, PeltoColours::greyLight, PeltoColours::greyDark);
}
} // namespace

PeltoUpdateSection::PeltoUpdateSection (UpdateModeControl& devicesToUse, FirmwareService* firmwareToUse,
                                        std::function<void()> hideToUse)
    : devices (devicesToUse)
    , firmware (firmwareToUse)
    , hide (std::move (hideToUse))
{
    // The look applies to every child; the destructor clears it before the member itself is
    // destroyed.
    setLookAndFeel (&lookAndFeel);
    // The look draws a box's placeholder in its own text colour at half strength: white, not black, on the grey.
    lookAndFeel.setColour (juce::ComboBox::textColourId, PeltoColours::text);

    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, PeltoColours::text);
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    exitButton.addListener (this);
    addAndMakeVisible (exitButton);

    setUpPad (nextButton1, "NEXT");
    setUpPad (nextButton2, "NEXT");
    setUpPad (installButton, "INSTALL");
    nextButton1.addListener (this);
    nextButton2.addListener (this);
    installButton.addListener (this);
    addAndMakeVisible (nextButton1);
    addAndMakeVisible (progressBar);
    // Both pads share nextButton1's bounds (see resized), so they start hidden and only one shows
    // at a time.
    addChildComponent (nextButton2);
    addChildComponent (installButton);

    deviceList.setTextWhenNothingSelected ("SELECT DEVICE");
    deviceList.setTextWhenNoChoicesAvailable ("<NO DEVICES>");
    deviceList.setColour (juce::ComboBox::textColourId, PeltoColours::text);
    deviceList.setColour (juce::ComboBox::backgroundColourId, PeltoColours::greyDark);
    deviceList.setColour (juce::ComboBox::buttonColourId, PeltoColours::greyDark);
    deviceList.setColour (juce::ComboBox::outlineColourId, PeltoColours::text);
    deviceList.setColour (juce::ComboBox::arrowColourId, PeltoColours::text);
    // Item IDs start at 1 because a ComboBox treats 0 as no selection; an item's index matches its
    // index in getInputPortNames.
    deviceList.addItemList (devices.getInputPortNames(), 1);
    deviceList.addListener (this);
    addChildComponent (deviceList);
}

PeltoUpdateSection::~PeltoUpdateSection()
{
    ticker.stop();
    setLookAndFeel (nullptr);
}

std::vector<int> PeltoUpdateSection::getProgressReceived() const
{
    // Copied under the lock, so the caller gets a snapshot while setProgress may still be
    // appending.
    const std::lock_guard<std::mutex> guard (progressMutex);
    return progressReceived;
}

//==============================================================================
void PeltoUpdateSection::setCaption (const juce::String& text) { caption.setText (text, juce::dontSendNotification); }

void PeltoUpdateSection::setModelAndRefresh() { refreshCaption(); }

juce::String PeltoUpdateSection::latestVersion() const
{
    // No firmware service counts as an unknown version, which keeps the wizard in its waiting
    // caption.
    return firmware != nullptr ? firmware->getLatestFirmwareVersion() : juce::String();
}

void PeltoUpdateSection::refreshCaption()
{
    const auto latest = latestVersion();
    if (latest.isNotEmpty())
    {
        nextButton1.setEnabled (true);
        // Example: latest "2.0" gives "UPDATE SYNTH TO VERSION 2.0".
        setCaption ("UPDATE" + juce::String (" SYNTH") + " TO VERSION " + latest);
        return;
    }

    waitingForVersion = true;
    // Ticker::start on a running ticker replaces its period, which is why nextClicked calls this
    // before starting at tickMs.
    ticker.start (versionPollMs);
    nextButton1.setEnabled (false);
    setCaption ("WAITING FOR LATEST FIRMWARE VERSION. . .");
}

// Returns the widgets to step 1 but leaves installing, rebootWait, tickCount and waitingForVersion
// to the callers, and may restart version polling through refreshCaption.
void PeltoUpdateSection::resetWizard()
{
    step = 1;
    selectedDevice = -1;
    selectedName = {};
    busy = false;
    installPressed = false;
    transferStarted = false;
    // Emptied without notification, so comboBoxChanged does not fire; the list is refilled only
    // when step 3 opens.
    deviceList.clear (juce::dontSendNotification);
    progressBar.setValue (0);
    exitButton.setEnabled (true);
    nextButton1.setVisible (true);
    nextButton2.setVisible (false);
    deviceList.setVisible (false);
    installButton.setEnabled (true);
    installButton.setVisible (false);
    progressBar.stopAnimation();
    refreshCaption();
    repaint();
}

void PeltoUpdateSection::deviceRebooted()
{
    logToConsole ("[UpdateSection] Pelto Reboot Occurred");
    // Finished at frame 0 lights all four markers, and stopAnimation in resetWizard freezes them
    // so.
    progressBar.setMode (PeltoUpdateProgressBar::finished);
    installing = false;
    rebootWait = 0;
    tickCount = 0;
    // Nothing is left to wait for, unless the latest version is still unknown.
    ticker.stop();
    resetWizard();
}

//==============================================================================
void PeltoUpdateSection::buttonClicked (juce::Button* button)
{
    // Both NEXT pads go to nextClicked, which tells them apart by address.
    if (button == &exitButton)
        exitClicked();
    else if (button == &nextButton1 || button == &nextButton2)
        nextClicked (*static_cast<PeltoTouchPad*> (button));
    else if (button == &installButton)
        installClicked();
}

void PeltoUpdateSection::exitClicked()
{
    // Whatever the wizard was waiting for (a device, a reboot) is forgotten: no
    // later tick may put the manager back into update mode.
    installing = false;
    rebootWait = 0;
    tickCount = 0;
    waitingForVersion = false;
    resetWizard();
    ticker.stop(); // resetWizard may have started polling for the version

    // The devices leave update mode before the page is hidden.
    devices.leaveUpdateMode();
    leave();
}

void PeltoUpdateSection::leave()
{
    // With an empty hide function the section simply stays shown.
    if (hide)
        hide();
}

void PeltoUpdateSection::nextClicked (PeltoTouchPad& button)
{
    // Once INSTALL is pressed the steps are over.
    if (installPressed)
        return;

    if (&button == &nextButton1)
    {
        // NEXT at step 1 acts only when no Pelto devices are counted, as its instruction asks;
        // otherwise the click is ignored.
        if (step != 1 || devices.countPeltoDevices() != 0)
            return;
        step = 2;
        tickCount = 0;
        busy = false;
        // refreshCaption runs before the tickMs start, so detection always ticks at tickMs even
        // when it starts version polling.
        refreshCaption();
        ticker.start (tickMs);
        // One pad at a time, in the same place: the one for the step at hand.
        nextButton1.setVisible (false);
        nextButton2.setVisible (true);
    }
    else
    {
        // NEXT at step 2 acts only when exactly one device is counted.
        if (step != 2 || devices.countPeltoDevices() != 1)
            return;
        step = 3;
        // A late detection tick must not act in the later steps.
        if (!waitingForVersion)
            ticker.stop();
        busy = false;
        tickCount = 0;
        progressBar.setMode (PeltoUpdateProgressBar::deviceFound);
        nextButton2.setVisible (false);
        deviceList.clear (juce::dontSendNotification);
        // Refilled from the current port names, so the device reconnected during step 2 is listed.
        deviceList.addItemList (devices.getInputPortNames(), 1);
        deviceList.setVisible (true);
    }
    repaint();
}

void PeltoUpdateSection::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &deviceList || installPressed)
        return;

    selectedDevice = deviceList.getSelectedItemIndex();
    selectedName = deviceList.getText();
    // A mismatch is only logged; the selection still proceeds.
    if (!selectedName.contains (modelWord))
        logToConsole ("[UpdateSection] Error: pelto model mismatch!");

    // jmax keeps step at 4 when the device is chosen again.
    step = juce::jmax (step, 4);
    installButton.setVisible (true);
    repaint();
}

void PeltoUpdateSection::installClicked()
{
    if (installPressed || selectedName.isEmpty())
        return;

    installPressed = true;
    installButton.setEnabled (false);
    exitButton.setEnabled (false);
    setCaption ("GETTING LATEST FIRMWARE. . .");

    // The list may have been rebuilt since it was filled: the port is found again by its name.
    auto* port = devices.findOutputToLend (selectedName);
    if (port == nullptr)
    {
        // failInstall resets the wizard and shows the disconnected caption.
        failInstall ("[UpdateSection] Error: " + selectedName + " is gone or has no output!", disconnectedCaption);
        return;
    }

    // The index serves only the log line below.
    selectedDevice = devices.getInputPortNames().indexOf (selectedName);
    if (firmware == nullptr)
    {
        logToConsole ("Cannot start the firmware update: device " + juce::String (selectedDevice) +
                      " has no output port");
        return;
    }
    firmware->startFirmwareUpdate (*port);
}

// resetWizard sets its own caption through refreshCaption, so the failure caption must come after
// it to stay visible.
void PeltoUpdateSection::failInstall (const juce::String& logLine, const juce::String& captionText)
{
    logToConsole (logLine);
    progressBar.setValue (0);
    progressBar.stopAnimation();
    resetWizard();
    setCaption (captionText);
}

//==============================================================================
void PeltoUpdateSection::setProgress (int percent)
{
    {
        // Recorded before the lock, so getProgressReceived sees the value even when the lock is
        // not gained.
        const std::lock_guard<std::mutex> guard (progressMutex);
        progressReceived.push_back (percent);
    }

    // A MessageManagerLock built with the calling thread gives up if that thread is asked to exit;
    // the value is then recorded but not shown.
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return;

    // Any negative value counts as a failed transfer.
    if (percent < 0)
    {
        failInstall ("[UpdateSection] Error: Got progress -1!", disconnectedCaption);
        return;
    }

    progressBar.setValue (percent);

    // Progress can jump past 1 when the first message is large: the first value counts.
    if (!transferStarted && percent >= 1)
    {
        // The flag makes this block run once per install; resetWizard clears it.
        transferStarted = true;
        logToConsole ("[UpdateSection] Progress: " + juce::String (percent) + "%...");
        progressBar.setMode (PeltoUpdateProgressBar::transferring);
        installButton.setEnabled (false);
        setCaption ("UPDATING PELTO" + juce::String (" SYNTH") + ". . .");
    }

    // From 100 on, EXIT is re-enabled, installing is set and the ticker counts the reboot wait at
    // tickMs; INSTALL exists only from step 4, so tick() takes its step-4 branch.
    if (percent >= 100)
    {
        logToConsole ("[UpdateSection] Progress: 100%");
        progressBar.setMode (PeltoUpdateProgressBar::finished);
        exitButton.setEnabled (true);
        installing = true;
        tickCount = 0;
        rebootWait = 0;
        ticker.start (tickMs);
        setCaption ("DONE! WAITING FOR REBOOT. . .");
    }
}

void PeltoUpdateSection::tick()
{
    if (step == 2)
    {
        // tickCount grows on each tick that sees exactly one device, not necessarily in a row;
        // other counts leave it as is, and the tick after it reaches detectionTicks shows the
        // device as found.
        const int count = devices.countPeltoDevices();
        logToConsole ("[UpdateSection] NumPeltos: " + juce::String (count));
        if (count == 1)
        {
            busy = true;
            // Set on every such tick; setMode leaves a running animation's frame alone.
            progressBar.setMode (PeltoUpdateProgressBar::lookingForDevice);
            if (tickCount >= detectionTicks)
            {
                progressBar.setMode (PeltoUpdateProgressBar::deviceFound);
                busy = false;
                tickCount = 0;
                if (!waitingForVersion)
                    ticker.stop();
            }
            else
            {
                ++tickCount;
            }
        }
    }
    else if (step == 4)
    {
        if (installing)
        {
            // After detectionTicks ticks the markers switch to the reboot animation; rebootWait
            // counts separately up to rebootTicks.
            if (tickCount >= detectionTicks)
                progressBar.setMode (PeltoUpdateProgressBar::waitingForReboot);
            else
                ++tickCount;

            if (rebootWait >= rebootTicks)
            {
                logToConsole ("[UpdateSection] Error: Wait time elapsed; No reboot.");
                resetWizard();
                // Set after resetWizard so its caption is not overwritten; the devices are then
                // put back into update mode.
                setCaption (noRebootCaption);
                rebootWait = 0;
                tickCount = 0;
                devices.enterUpdateMode();
                installing = false;
                progressBar.stopAnimation();
                ticker.stop();
            }
            else
            {
                ++rebootWait;
            }
        }
        else if (!installPressed)
        {
            // A stale tick with nothing under way: give the devices back.
            step = 1;
            rebootWait = 0;
            tickCount = 0;
            resetWizard();
            ticker.stop();
            devices.leaveUpdateModeAfterTransfer();
            leave();
        }
    }

    // Checked on every tick whatever the step; once the version is known, polling ends and the
    // caption shows it.
    if (waitingForVersion && latestVersion().isNotEmpty())
    {
        waitingForVersion = false;
        refreshCaption();
        ticker.stop();
    }
}

//==============================================================================
juce::String PeltoUpdateSection::instructionFor (int stepNumber) const
{
    // Step 4's text names the latest version and the chosen port.
    switch (stepNumber)
    {
        case 1:
            return "PLEASE DISCONNECT /\n POWER OFF ALL PELTO DEVICES";
        case 2:
            return "PLEASE RECONNECT THE PELTO DEVICE YOU WANT TO UPDATE WHILE HOLDING THE PAGE/PRESET BUTTON\r\n\r\n"
                   "KEEP THE BUTTON HELD DOWN UNTIL THE TOP AND BOTTOM LED'S ON THE PELTO DEVICE START FLASHING";
        case 3:
            return "AFTER THE TOP AND BOTTOM LED'S ON THE PELTO DEVICE ARE FLASHING PLEASE SELECT IT FROM THE MIDI "
                   "DEVICE LIST BELOW";
        case 4:
            return "PLEASE CONFIRM YOU WANT TO INSTALL VERSION " + latestVersion() + " ONTO " + selectedName;
        default:
            return {};
    }
}

void PeltoUpdateSection::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int strip = TabGrid::stripHeight (w, h, TabGrid::isSmallScreen());
    // The area below the strip is split into 12 rows, the unit for every position here and in
    // resized.
    const float row = (float)(h - strip) / 12.0f;

    g.fillAll (PeltoColours::greyDark);
    g.setColour (PeltoColours::greyLight);
    g.drawRect (0, strip, w, h - strip, 1);

    // A small screen shows only the current step's instruction; otherwise steps 1 to step are
    // stacked. Example: step 3 on a normal screen gives three blocks of 1.5 rows each, on a small
    // screen one block of 4.5 rows.
    const int first = TabGrid::isSmallScreen() ? step : 1;
    const int shown = step - first + 1;
    const juce::Rectangle<float> text (row * 0.5f, (float)strip + 1.5f * row, (float)w - row, 4.5f * row);
    const float blockHeight = text.getHeight() / (float)juce::jmax (1, shown);

    g.setColour (PeltoColours::text);
    // The smaller of 0.3 row and a 3.5th of a block, so stacked steps keep fitting their blocks.
    g.setFont (juce::Font (juce::jmin (row * 0.3f, blockHeight / 3.5f)));
    for (int s = first; s <= step; ++s)
    {
        const auto block = text.withY (text.getY() + blockHeight * (float)(s - first)).withHeight (blockHeight);
        g.drawFittedText (instructionFor (s), block.toNearestInt(), juce::Justification::centred, 4, 0.8f);
    }
}

void PeltoUpdateSection::resized()
{
    const int w = getWidth(), h = getHeight();
    const int strip = TabGrid::stripHeight (w, h, TabGrid::isSmallScreen());
    const float row = (float)(h - strip) / 12.0f;
    const auto rowAt = [&] (float r) { return juce::roundToInt ((float)strip + r * row); };

    caption.setBounds (0, rowAt (0.25f), w, juce::roundToInt (row));
    caption.setFont (juce::Font (row * 0.45f));

    // On a tall window the ring and the pad beside it must fit across.
    const float unit = juce::jmin (row, (float)w / 12.0f);
    const int barSize = juce::roundToInt (4.0f * unit);
    // Example: w 480 and row 60 give unit min(60, 40) = 40, a 160-pixel ring at x 160, and
    // 104-pixel pads starting at x 360.
    progressBar.setBounds (w / 2 - barSize / 2, rowAt (6.2f), barSize, barSize);

    // At most 8 rows wide and 20 pixels short of the width, so when centred it keeps 10 pixels
    // free on each side.
    deviceList.setBounds (
        juce::Rectangle<int> (juce::jmin (w - 20, juce::roundToInt (8.0f * row)), juce::roundToInt (0.7f * row))
            .withCentre ({ w / 2, rowAt (10.9f) }));

    const int pad = juce::roundToInt (2.6f * unit);
    const juce::Rectangle<int> padArea (progressBar.getRight() + juce::roundToInt (unit),
                                        rowAt (6.2f) + (barSize - pad) / 2, pad, pad);
    // All three pads share one area; visibility decides which one shows.
    for (auto* button : { &nextButton1, &nextButton2, &installButton })
        button->setBounds (padArea);

    exitButton.setBounds (juce::roundToInt (0.4f * row), rowAt (10.5f), juce::roundToInt (2.4f * row),
                          juce::roundToInt (0.8f * row));
}
