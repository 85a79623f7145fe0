/*
 * Runs the firmware update wizard end to end on the content fixture: a version is published on the
 * local server, a simulated synth is identified with an older one, and the test clicks through the
 * wizard while firing its ticker and the manager's tick by hand. UpdateWizard adds helpers: press
 * clicks and lets queued work run, runUntil alternates manager ticks with message pumping while a
 * transfer proceeds asynchronously, and the walk helpers reach step 3 in the order the wizard
 * requires. Assertions read captions, steps, progress reports, logged lines and the bytes the
 * synth received. The tests cover a full update, a synth lost mid-transfer, bad server answers, a
 * synth that never reboots, leaving early and an unknown latest version.
 */
#include "UpdateContentFixture.h"

#include <numeric>
#include <set>

using namespace update_content_test;

namespace
{
// The name the simulated synth's port has in its update mode; choose selects a list entry only on
// an exact text match.
const juce::String updatePort ("Pelto Synth Updater");
const juce::String disconnectedCaption ("ERROR! PELTO DISCONNECTED. PLEASE RESTART PROCESS");
const juce::String doneCaption ("DONE! WAITING FOR REBOOT. . .");

struct UpdateWizard : UpdateContentFixture
{
    void press (juce::Button& button)
    {
        // Pumps briefly and settles after the click, so handlers the click queues have run before
        // the caller asserts.
        button.triggerClick();
        pumpFor (20);
        settle();
    }

    // Pumps the message loop with the manager ticking every half second, as in the program.
    bool runUntil (const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        // On timeout the condition is evaluated once more, so a condition that came true at the
        // deadline still passes.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return condition();
            // One manager tick per pass; pumpUntil returns as soon as the condition holds, so a
            // pass can be shorter than half a second.
            tickManager (1);
            pumpUntil (condition, 500);
        }
        return true;
    }

    // The firmware is published and known, and the synth identified with its old version.
    PeltoSynthSimulator& synthWithUpdateOffered (const juce::MemoryBlock& image)
    {
        // serve rebuilds the content, so its start-up check reads 1.3 while the synth identifies
        // with its older version and the settings page offers the update.
        serve (1, 3, image);
        EXPECT_TRUE (latestVersionIs ("1.3"));
        auto& synth = identifiedSynth();
        EXPECT_TRUE (pumpUntil ([&] { return settings().isUpdateAvailable(); }));
        return synth;
    }

    // Steps 1 to 3: the wizard opened from the settings page, the synth unplugged
    // and plugged back in its update mode, seen for thirteen ticks, and its port listed.
    // The update button backs every synth up first; the wizard opens once that is kept.
    bool wizardOpensAfterTheBackup()
    {
        // settle runs on every poll, not once, so work queued by the backup is processed between
        // checks; twenty seconds allows for backing every synth up.
        return pumpUntil (
            [&]
            {
                settle();
                return wizard().isVisible();
            },
            20000);
    }

    void walkToTheDeviceList (PeltoSynthSimulator& synth)
    {
        press (settings().getUpdateButton());
        ASSERT_TRUE (wizardOpensAfterTheBackup());
        walkFromStepOne (synth);
    }

    void walkFromStepOne (PeltoSynthSimulator& synth)
    {
        // The manager must see the synth gone before the first NEXT, since step 1 refuses to
        // advance while a synth is plugged in.
        synth.unplug();
        tickManager (1);
        press (wizard().getNextButton1());
        ASSERT_EQ (wizard().getStep(), 2);
        synth.enterUpdateMode();
        tickManager (1);
        // Detection completes on the (detectionTicks + 1)-th fire: the first test fires 1, then
        // detectionTicks - 1, then 1, and sees the device found only after the last.
        fireWizard (PeltoUpdateSection::detectionTicks + 1);
        press (wizard().getNextButton2());
        ASSERT_EQ (wizard().getStep(), 3);
    }

    void choose (const juce::String& portName)
    {
        auto& list = wizard().getDeviceList();
        // sendNotificationSync runs the wizard's selection handler before setSelectedItemIndex
        // returns; a name not in the list leaves the selection untouched.
        for (int i = 0; i < list.getNumItems(); ++i)
            if (list.getItemText (i) == portName)
                list.setSelectedItemIndex (i, juce::sendNotificationSync);
    }

    // A whole transfer of a sixteen-block image, after which the synth stays away.
    bool transferToASynthThatNeverReboots()
    {
        auto& synth = synthWithUpdateOffered (SynthFirmware::build (1, 3));
        // Ten minutes of reboot delay keeps the synth away for the whole test, leaving the wizard
        // in its wait for a reboot after the transfer.
        synth.setRebootDelay (10 * 60 * 1000);
        walkToTheDeviceList (synth);
        choose (updatePort);
        press (wizard().getInstallButton());
        // True once isInstalling reports true within thirty seconds; in the first test the done
        // caption shows at that point.
        return runUntil ([&] { return wizard().isInstalling(); });
    }

    std::vector<juce::uint8> bytesReceived (const PeltoSynthSimulator& synth)
    {
        std::vector<juce::uint8> bytes;
        // Concatenates the raw bytes of every received message in arrival order, for a
        // byte-for-byte comparison with the image.
        for (const auto& m : synth.getReceived())
            bytes.insert (bytes.end(), m.getRawData(), m.getRawData() + m.getRawDataSize());
        return bytes;
    }
};
} // namespace

TEST_F (UpdateWizard, TheWholeUpdateFromTheSettingsPageToTheSynthBackWithItsNewVersion)
{
    const auto image = SynthFirmware::build (1, 3, 400, 64);
    auto& synth = synthWithUpdateOffered (image);
    EXPECT_EQ (updateButtonText(), "UPDATE TO VERSION 1.3");

    press (settings().getUpdateButton());
    ASSERT_TRUE (wizardOpensAfterTheBackup());
    EXPECT_TRUE (content->getManager().isInUpdateMode());
    EXPECT_EQ (caption(), "UPDATE SYNTH TO VERSION 1.3");

    // Step 1 waits for every synth to go.
    press (wizard().getNextButton1());
    // A refused NEXT keeps the step at 1.
    EXPECT_EQ (wizard().getStep(), 1) << "a synth is still plugged in";

    // An ordinary keyboard comes first in the port list.
    const auto keys = ports.plug ("Keys", "Keys");
    synth.unplug();
    tickManager (1);
    // No tabs shows the manager dropped the synth before the wizard is asked to advance.
    EXPECT_EQ (content->getNumTabs(), 0);
    press (wizard().getNextButton1());
    EXPECT_EQ (wizard().getStep(), 2);
    EXPECT_TRUE (wizard().getExitButton().isEnabled()) << "the user can still leave";
    EXPECT_TRUE (wizard().getNextButton2().isVisible());
    press (wizard().getNextButton2());
    EXPECT_EQ (wizard().getStep(), 2) << "no synth in its update mode yet";

    // Plugged back in its update mode: seen, then found on the thirteenth tick.
    synth.enterUpdateMode();
    tickManager (1);
    fireWizard (1);
    EXPECT_EQ (wizard().getProgressBar().getMode(), PeltoUpdateProgressBar::lookingForDevice);
    EXPECT_TRUE (wizard().getProgressBar().isAnimating());
    fireWizard (PeltoUpdateSection::detectionTicks - 1);
    EXPECT_EQ (wizard().getProgressBar().getMode(), PeltoUpdateProgressBar::lookingForDevice);
    fireWizard (1);
    EXPECT_EQ (wizard().getProgressBar().getMode(), PeltoUpdateProgressBar::deviceFound);
    // Once the device is found the ticker stops, so further fires cannot change the step.
    EXPECT_FALSE (wizard().getTicker().isRunning());

    press (wizard().getNextButton2());
    EXPECT_EQ (wizard().getStep(), 3);
    EXPECT_EQ (wizard().getDeviceList().getNumItems(), 2);
    EXPECT_EQ (wizard().getDeviceList().getItemText (0), "Keys");

    // A port without the model's name is only logged.
    choose ("Keys");
    // The wrong port only produces the log line; the step still becomes 4 and the user can choose
    // again.
    EXPECT_TRUE (logged ("[UpdateSection] Error: pelto model mismatch!"));
    EXPECT_EQ (wizard().getStep(), 4);
    choose (updatePort);
    EXPECT_TRUE (wizard().getInstallButton().isVisible());
    EXPECT_TRUE (wizard().instructionFor (4).endsWith ("VERSION 1.3 ONTO Pelto Synth Updater"));

    // The keyboard goes: the list the user chose from is stale, the port is found by its name.
    ports.unplug (keys);
    tickManager (1);
    // The manager now lists one port while the wizard's list still has two entries, so install has
    // to resolve the chosen name, not an index.
    ASSERT_EQ (content->getManager().getInputPortNames(), juce::StringArray (updatePort));

    // Drops the identification traffic, so the later byte comparison covers the transfer alone.
    synth.clearReceived();
    press (wizard().getInstallButton());
    EXPECT_FALSE (wizard().getInstallButton().isEnabled());
    EXPECT_FALSE (wizard().getExitButton().isEnabled()) << "no way out during the transfer";

    std::set<juce::String> captions;
    // The caption is sampled on every poll, so a caption shown only during the transfer is caught;
    // the set only records that it appeared.
    ASSERT_TRUE (runUntil (
        [&]
        {
            captions.insert (caption());
            return wizard().isInstalling();
        }))
        << consoleText();
    EXPECT_EQ (caption(), doneCaption);
    EXPECT_TRUE (captions.count ("UPDATING PELTO SYNTH. . .") == 1);
    EXPECT_TRUE (wizard().getExitButton().isEnabled());
    EXPECT_TRUE (logged ("[UpdateSection] Progress: 1%..."));
    EXPECT_TRUE (logged ("[UpdateSection] Progress: 100%"));

    // Progress must be exactly 1, 2, ..., 100 in order, each percent once, for this image.
    std::vector<int> oneToHundred (100);
    std::iota (oneToHundred.begin(), oneToHundred.end(), 1);
    EXPECT_EQ (wizard().getProgressReceived(), oneToHundred);

    // The wizard reports the end when the last message is sent; under a sanitizer
    // the virtual port may still be handing it to the synth.
    ports.waitUntilDelivered();
    synth.waitUntilIdle();
    const auto* raw = static_cast<const juce::uint8*> (image.getData());
    // The synth must have received the image unchanged, framing bytes included.
    EXPECT_EQ (bytesReceived (synth), std::vector<juce::uint8> (raw, raw + image.getSize()));

    // The synth reboots; the manager finds it again and the wizard leaves.
    ASSERT_TRUE (runUntil ([&] { return content->getNumTabs() == 1 && !wizard().isVisible(); })) << consoleText();
    EXPECT_TRUE (logged ("[UpdateSection] Pelto Reboot Occurred"));
    EXPECT_TRUE (content->getTabBar().isVisible());
    EXPECT_FALSE (content->getManager().isInUpdateMode());
    EXPECT_EQ (synth.getFirmwareVersion(), "1.3");
    // settle lets the settings page read the new version before its label and button are checked.
    settle();
    EXPECT_EQ (settings().getVersionLabel().getText(), "1.3");
    EXPECT_EQ (updateButtonText(), "CHECK FOR UPDATE");
    EXPECT_EQ (wizard().getStep(), 1);
}

TEST_F (UpdateWizard, ASynthUnpluggedMidTransferEndsInTheErrorCaptionWithExitEnabled)
{
    auto& synth = synthWithUpdateOffered (SynthFirmware::build (1, 3, 400, 64));
    walkToTheDeviceList (synth);
    choose (updatePort);

    PeltoSynthSimulator::Misbehaviour faults;
    // The synth vanishes after its twentieth message, well before the transfer completes.
    faults.disappearAfterMessages = 20;
    synth.setMisbehaviour (faults);
    press (wizard().getInstallButton());

    ASSERT_TRUE (runUntil ([&] { return caption() == disconnectedCaption; })) << consoleText();
    EXPECT_TRUE (logged ("[UpdateSection] Error: Got progress -1!"));
    EXPECT_TRUE (wizard().getExitButton().isEnabled());
    // The failure returns the wizard to step 1 with an empty progress bar, and the synth keeps its
    // old version.
    EXPECT_EQ (wizard().getStep(), 1);
    EXPECT_FALSE (wizard().getInstallButton().isVisible());
    EXPECT_EQ (wizard().getProgressBar().getValue(), 0);
    EXPECT_EQ (synth.getFirmwareVersion(), "1.0");

    // Exit also leaves the manager's update mode.
    press (wizard().getExitButton());
    EXPECT_FALSE (wizard().isVisible());
    EXPECT_FALSE (content->getManager().isInUpdateMode());
}

// A firmware file the server does not give whole: nothing reaches the synth.
struct FaultyFirmware : UpdateWizard, ::testing::WithParamInterface<const char*>
{
};

TEST_P (FaultyFirmware, SendsNothingAndEndsInTheErrorCaptionWithExitEnabled)
{
    const juce::String fault (GetParam());
    const auto image = SynthFirmware::build (1, 3);
    auto& synth = synthWithUpdateOffered (image);

    const juce::String path ("firmware/Synth/peltosynth_1.3.syx");
    // "no final F7" is served as the image less its last byte; the other two parameters are
    // behaviours the server applies to the path.
    if (fault == "no final F7")
        server.writeFile (path, image.getData(), image.getSize() - 1);
    else
        server.setBehaviour (path, fault);

    walkToTheDeviceList (synth);
    choose (updatePort);
    synth.clearReceived();
    press (wizard().getInstallButton());

    ASSERT_TRUE (runUntil ([&] { return caption() == disconnectedCaption; })) << consoleText();
    EXPECT_TRUE (synth.getReceived().empty());
    EXPECT_TRUE (wizard().getExitButton().isEnabled());
    // A single -1 is the only report: the file was rejected before any message was sent.
    EXPECT_EQ (wizard().getProgressReceived(), std::vector<int> { -1 });
    EXPECT_TRUE (logged ("[UpdateSection] Error: Got progress -1!"));
}

// Each value runs the test once with that fault.
INSTANTIATE_TEST_SUITE_P (Answers, FaultyFirmware, ::testing::Values ("404", "empty", "no final F7"));

TEST_F (UpdateWizard, NoRebootGivesTheErrorCaptionOnTheSixtyFirstTickAfterTheTransfer)
{
    ASSERT_TRUE (transferToASynthThatNeverReboots()) << consoleText();

    // Sixteen blocks: the first message alone is more than one percent of the image.
    const auto progress = wizard().getProgressReceived();
    ASSERT_FALSE (progress.empty());
    EXPECT_GT (progress.front(), 1);
    // The log line is checked with the first percent actually reported, which for this image is
    // above 1.
    EXPECT_TRUE (logged ("[UpdateSection] Progress: " + juce::String (progress.front()) + "%..."));
    EXPECT_FALSE (wizard().getInstallButton().isEnabled());

    // rebootTicks fires still show the done caption and the reboot wait; the timeout acts on the
    // next fire.
    fireWizard (PeltoUpdateSection::rebootTicks);
    EXPECT_EQ (caption(), doneCaption);
    EXPECT_EQ (wizard().getProgressBar().getMode(), PeltoUpdateProgressBar::waitingForReboot);
    fireWizard (1);
    EXPECT_EQ (caption(), "ERROR DURING UPDATE! PLEASE RESTART PROCESS");
    EXPECT_TRUE (logged ("[UpdateSection] Error: Wait time elapsed; No reboot."));
    // After the timeout the manager stays in update mode until the user exits.
    EXPECT_TRUE (content->getManager().isInUpdateMode());
    EXPECT_TRUE (wizard().getExitButton().isEnabled());
    EXPECT_FALSE (wizard().isInstalling());
    EXPECT_FALSE (wizard().getTicker().isRunning());
}

TEST_F (UpdateWizard, ExitAtDoneForgetsTheRebootWaitSoASynthPluggedTwentySecondsLaterIsIdentified)
{
    ASSERT_TRUE (transferToASynthThatNeverReboots()) << consoleText();
    // Five fires into the reboot wait, then Exit.
    fireWizard (5);

    press (wizard().getExitButton());
    EXPECT_FALSE (wizard().isVisible());
    EXPECT_TRUE (content->getTabBar().isVisible());
    EXPECT_FALSE (wizard().getTicker().isRunning());

    // Twenty seconds: eighty of the wizard's ticks and forty of the manager's.
    fireWizard (80);
    tickManager (40);
    EXPECT_FALSE (content->getManager().isInUpdateMode());
    EXPECT_FALSE (logged ("[UpdateSection] Error: Wait time elapsed; No reboot."));

    addSynth (2);
    ASSERT_TRUE (tickManagerUntil ([&] { return content->getNumTabs() == 1; })) << consoleText();
}

TEST_F (UpdateWizard, ExitLetsTheUserOutBeforeInstallAndTheSecondNextStopsTheDetection)
{
    auto& synth = synthWithUpdateOffered (SynthFirmware::build (1, 3));
    press (settings().getUpdateButton());
    ASSERT_TRUE (wizardOpensAfterTheBackup());
    synth.unplug();
    tickManager (1);
    press (wizard().getNextButton1());
    synth.enterUpdateMode();
    tickManager (1);

    // NEXT before the thirteenth tick: no later detection tick acts in the steps after it.
    fireWizard (3);
    press (wizard().getNextButton2());
    EXPECT_EQ (wizard().getStep(), 3);
    EXPECT_FALSE (wizard().getTicker().isRunning());
    choose (updatePort);
    fireWizard (20);
    EXPECT_EQ (wizard().getStep(), 4);
    EXPECT_TRUE (wizard().isVisible());

    // The synth never went into its update mode properly: the user leaves.
    ASSERT_TRUE (wizard().getExitButton().isEnabled());
    press (wizard().getExitButton());
    EXPECT_FALSE (wizard().isVisible());
    EXPECT_FALSE (content->getManager().isInUpdateMode());

    // Unplugging and plugging in returns the synth to normal mode, and the manager is ticked until
    // its tab exists.
    synth.unplug();
    synth.plugIn();
    ASSERT_TRUE (tickManagerUntil ([&] { return content->getNumTabs() == 1; })) << consoleText();

    // Opened again, the wizard starts afresh with an empty list.
    press (settings().getUpdateButton());
    ASSERT_TRUE (wizardOpensAfterTheBackup());
    // The reopened wizard is back at step 1 with the device list hidden and emptied.
    EXPECT_EQ (wizard().getStep(), 1);
    EXPECT_FALSE (wizard().getDeviceList().isVisible());
    EXPECT_EQ (wizard().getDeviceList().getNumItems(), 0);

    // The second time through, the list holds each port once.
    walkFromStepOne (synth);
    // The list's size equals the manager's port count, so entries from the first pass were not
    // kept alongside the new ones.
    EXPECT_EQ (wizard().getDeviceList().getNumItems(), content->getManager().getInputPortNames().size());
    EXPECT_EQ (wizard().getDeviceList().getItemText (0), updatePort);
}

TEST_F (UpdateWizard, InstallWithTheChosenSynthGoneShowsTheErrorCaptionInsteadOfSending)
{
    auto& synth = synthWithUpdateOffered (SynthFirmware::build (1, 3));
    walkToTheDeviceList (synth);
    choose (updatePort);

    // The chosen synth goes away after it was selected but before install is pressed.
    synth.unplug();
    tickManager (1);
    press (wizard().getInstallButton());

    // Checked straight after the press with no runUntil: the caption is set without any transfer
    // starting.
    EXPECT_EQ (caption(), disconnectedCaption);
    EXPECT_TRUE (wizard().getExitButton().isEnabled());
    EXPECT_TRUE (wizard().getProgressReceived().empty());
    pumpFor (200);
    // After a short pump the updater is still idle, showing nothing was queued.
    EXPECT_FALSE (updater->isBusy());
    EXPECT_TRUE (logged ("[UpdateSection] Error: Pelto Synth Updater is gone or has no output!"));
}

TEST_F (UpdateWizard, WaitsForTheLatestVersionWithNextDisabledAndPollsUntilItIsKnown)
{
    // Set before serve, so the content's start-up check gets no version and the latest version
    // stays empty.
    server.setBehaviour ("firmware/Synth/VERSION", "404");
    serve (1, 3);
    ASSERT_TRUE (pumpUntil ([&] { return !updater->isBusy(); }, 20000));
    ASSERT_TRUE (updater->getLatestFirmwareVersion().isEmpty());

    content->showUpdateWizard();
    EXPECT_EQ (caption(), "WAITING FOR LATEST FIRMWARE VERSION. . .");
    EXPECT_FALSE (wizard().getNextButton1().isEnabled());
    // While waiting, the wizard's ticker polls at versionPollMs.
    EXPECT_EQ (wizard().getTicker().getPeriod(), PeltoUpdateSection::versionPollMs);
    fireWizard (3);
    EXPECT_EQ (caption(), "WAITING FOR LATEST FIRMWARE VERSION. . .");

    // An empty behaviour restores the normal answer, and requestFirmwareInfo starts a new check.
    server.setBehaviour ("firmware/Synth/VERSION", {});
    updater->requestFirmwareInfo ("0", "1.0");
    ASSERT_TRUE (latestVersionIs ("1.3"));
    // One fire after the version is known updates the caption, enables NEXT and stops the polling
    // ticker.
    fireWizard (1);
    EXPECT_EQ (caption(), "UPDATE SYNTH TO VERSION 1.3");
    EXPECT_TRUE (wizard().getNextButton1().isEnabled());
    EXPECT_FALSE (wizard().getTicker().isRunning());
}
