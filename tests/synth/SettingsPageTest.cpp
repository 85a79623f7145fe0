/*
 * Runs the SETTINGS page inside the full update fixture: a simulated synth identified over MIDI, a
 * served firmware location, and the updater. It checks three things: channel choices and channel
 * reports sent as system exclusive messages, the update check's status texts counted in manual
 * ticks, and per-page tick counts when several tabs check against a stalled server. Helpers
 * compare messages as plain lists of ints.
 */
#include "update/UpdateContentFixture.h"

#include "model/SynthParameterMap.h"

using namespace update_content_test;

namespace
{
using Bytes = std::vector<int>;

// Bytes are held as ints so they compare directly with literal lists.
Bytes bytesOf (const juce::MidiMessage& m) { return { m.getRawData(), m.getRawData() + m.getRawDataSize() }; }

// The list is copied into a byte buffer of the same length, so a truncated report stays truncated.
juce::MidiMessage fromBytes (const Bytes& bytes)
{
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return juce::MidiMessage (raw.data(), (int)raw.size());
}

// True when any message the simulator got matches exactly, byte for byte.
bool received (const PeltoSynthSimulator& synth, const Bytes& bytes)
{
    for (const auto& m : synth.getReceived())
        if (bytesOf (m) == bytes)
            return true;
    return false;
}

struct SettingsPage : UpdateContentFixture
{
    // What a click does, at once: timing tests must not let an answer in before they tick.
    void press (juce::Button& button) { button.triggerClick(), pumpFor (20), settle(); }
    // Calls the page's handler directly with no pumping, so an asynchronous answer cannot arrive
    // before the test's first check.
    void pressNow (juce::Button& button) { settings().buttonClicked (&button); }
};
} // namespace

TEST_F (SettingsPage, ChannelTenChosenIsSentAndTheNextControlChangeLeavesOnChannelTen)
{
    serve (1, 0);
    auto& synth = identifiedSynth();
    synth.clearReceived();

    // The chosen channel goes out as a system exclusive message whose byte before the closing 0xF7
    // is 0x0A, which is 10.
    press (settings().getChannelButton (10));

    EXPECT_TRUE (logged ("Setting synth 0 MIDI Channel: 10"));
    EXPECT_TRUE (received (synth, { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0x0A, 0xF7 }));
    EXPECT_EQ (synth.getChannel(), 10);
    EXPECT_EQ (settings().getSelectedChannel(), 10);

    tab (0).getVolumeBox().setValue (90, juce::sendNotificationSync);
    settle();
    // 0xB9 is a control change on channel 10, since the status byte adds the channel less one to
    // 0xB0.
    EXPECT_TRUE (received (synth, { 0xB9, SynthCC::volume, 90 }));
    EXPECT_EQ (synth.getControllerValue (SynthCC::volume), 90) << "the synth follows only its own channel";
}

TEST_F (SettingsPage, AChannelReportSelectsItsButtonAndOneOutsideOneToSixteenChangesNothing)
{
    serve (1, 0);
    auto& synth = identifiedSynth();
    EXPECT_EQ (settings().getSelectedChannel(), 1) << "reported at identification";

    press (settings().getChannelButton (5));

    // Plugged again, the synth reports the channel it keeps to a new tab.
    synth.unplug();
    // One manager tick sees the unplug and removes the tab.
    tickManager (1);
    ASSERT_EQ (content->getNumTabs(), 0);
    synth.plugIn();
    ASSERT_TRUE (tickUntilIdentified (1));
    // The new tab's page takes channel 5 from the synth's report at identification.
    EXPECT_EQ (settings().getSelectedChannel(), 5);
    EXPECT_TRUE (settings().getChannelButton (5).getToggleState());

    // Reports out of range: channel 17, 0, and one that ends before its channel byte.
    for (const auto& report : { Bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0x11, 0xF7 },
                                Bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0x00, 0xF7 },
                                Bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0xF7 } })
    {
        // Each report reaches the page as if the synth sent it. 0x11 is logged as 17, 0x00 as 0,
        // and the short one as -1; the selection and the device record both keep 5.
        synth.sendAsSynth (fromBytes (report));
        settle();
        EXPECT_EQ (settings().getSelectedChannel(), 5);
    }
    EXPECT_TRUE (logged ("Ignored a MIDI channel report of 17 from device 0: channels are 1 to 16"));
    EXPECT_TRUE (logged ("Ignored a MIDI channel report of 0 from device 0: channels are 1 to 16"));
    EXPECT_TRUE (logged ("Ignored a MIDI channel report of -1 from device 0: channels are 1 to 16"));
    EXPECT_EQ (content->getManager().getDevice (0)->channel, 5);
}

TEST_F (SettingsPage, ACheckWithTheSameVersionShowsUpToDateUntilTheCountReachesThree)
{
    serve (1, 0);
    identifiedSynth();
    ASSERT_TRUE (latestVersionIs ("1.0"));

    // pressNow lets CHECKING... be seen before any answer can arrive.
    pressNow (settings().getUpdateButton());
    EXPECT_EQ (updateButtonText(), "CHECKING...");
    fireSettings (2);
    EXPECT_EQ (updateButtonText(), "CHECKING...");

    // The answer after two ticks: the text stays for two more.
    ASSERT_TRUE (pumpUntil ([&] { return updateButtonText() == "FIRMWARE UP TO DATE"; }, 20000));
    EXPECT_EQ (settings().getVersionLabel().getText(), "1.0");
    // Tick three after the click keeps the text; tick four restores CHECK FOR UPDATE and stops the
    // ticker.
    fireSettings (1);
    EXPECT_EQ (updateButtonText(), "FIRMWARE UP TO DATE");
    fireSettings (1);
    EXPECT_EQ (updateButtonText(), "CHECK FOR UPDATE");
    EXPECT_FALSE (settings().getTicker().isRunning());
    // A same-version answer puts no marker on the SETUP button.
    EXPECT_FALSE (tab (0).getSetupButton().isMarkerShown());
}

TEST_F (SettingsPage, ACheckThatFindsANewerVersionOffersItAndTheNextClickOpensTheWizard)
{
    serve (1, 0);
    identifiedSynth();
    ASSERT_TRUE (latestVersionIs ("1.0"));
    publish (1, 3);

    pressNow (settings().getUpdateButton());
    EXPECT_EQ (updateButtonText(), "CHECKING...");
    ASSERT_TRUE (pumpUntil ([&] { return updateButtonText() == "UPDATE TO VERSION 1.3"; }, 20000));
    EXPECT_EQ (settings().getVersionLabel().getText(), "1.0 (NEWER AVAILABLE)");
    // An offered update also marks the SETUP button.
    EXPECT_TRUE (tab (0).getSetupButton().isMarkerShown());

    // The offer stays: no status time runs out on it.
    fireSettings (15);
    EXPECT_EQ (updateButtonText(), "UPDATE TO VERSION 1.3");

    EXPECT_FALSE (wizard().isVisible());
    // press pumps the message loop, so the wizard opens. The manager enters update mode and the
    // tab bar hides.
    press (settings().getUpdateButton());
    EXPECT_TRUE (wizard().isVisible());
    EXPECT_TRUE (content->getManager().isInUpdateMode());
    EXPECT_FALSE (content->getTabBar().isVisible());
    EXPECT_EQ (caption(), "UPDATE SYNTH TO VERSION 1.3");
}

TEST_F (SettingsPage, ACheckWithTheServerDownFailsOnTheEleventhTickAndTheButtonComesBackOnTheFourthAfter)
{
    serve (1, 0);
    identifiedSynth();
    ASSERT_TRUE (latestVersionIs ("1.0"));
    server.stop();

    pressNow (settings().getUpdateButton());
    EXPECT_EQ (updateButtonText(), "CHECKING...");
    // Tick counting starts only once the updater has recorded the server as unreachable.
    ASSERT_TRUE (pumpUntil ([&] { return !updater->isServerReachable(); }, 20000));

    // Ten ticks keep CHECKING...; the eleventh ends the wait with the failure text.
    fireSettings (10);
    EXPECT_EQ (updateButtonText(), "CHECKING...");
    fireSettings (1);
    EXPECT_EQ (updateButtonText(), "UNABLE TO CONNECT TO KESTO SERVER");
    // The failure text stays for three ticks and the fourth restores the button.
    fireSettings (3);
    EXPECT_EQ (updateButtonText(), "UNABLE TO CONNECT TO KESTO SERVER");
    fireSettings (1);
    EXPECT_EQ (updateButtonText(), "CHECK FOR UPDATE");

    // The last check found no server: the next click says so at once.
    pressNow (settings().getUpdateButton());
    EXPECT_EQ (updateButtonText(), "UNABLE TO CONNECT TO KESTO SERVER");
    // The immediate failure also lasts four ticks.
    fireSettings (4);
    EXPECT_EQ (updateButtonText(), "CHECK FOR UPDATE");
    EXPECT_TRUE (logged ("[UPDATER] Unable to reach " + server.url ("firmware/") + "."));
}

TEST_F (SettingsPage, ACheckWhileTheServerWasUnreachableAtStartStillAsksItAgain)
{
    // A 404 on the firmware path at start leaves the updater marked unreachable before the synth
    // is identified.
    server.setBehaviour ("firmware/", "404");
    publish (1, 3);
    restartContent();
    ASSERT_TRUE (pumpUntil ([&] { return !updater->isBusy(); }, 20000));
    ASSERT_FALSE (updater->isServerReachable());
    identifiedSynth();

    server.setBehaviour ("firmware/", {});
    pressNow (settings().getUpdateButton());
    // The stored state shows the failure at once, but the click still asks again. With the path
    // restored, that request brings the 1.3 offer.
    EXPECT_EQ (updateButtonText(), "UNABLE TO CONNECT TO KESTO SERVER");

    ASSERT_TRUE (pumpUntil ([&] { return updateButtonText() == "UPDATE TO VERSION 1.3"; }, 20000));
    EXPECT_EQ (settings().getVersionLabel().getText(), "1.0 (NEWER AVAILABLE)");
    // Once shown, the offer is not timed out by ticks.
    fireSettings (5);
    EXPECT_EQ (updateButtonText(), "UPDATE TO VERSION 1.3");
}

TEST_F (SettingsPage, AStalledServerLeavesEveryPageUsableAndEachPageCountsItsOwnWait)
{
    serve (1, 0);
    auto& first = addSynth (1);
    auto& second = addSynth (2);
    ASSERT_TRUE (tickUntilIdentified (2));
    settings (0).getTicker().setManual();
    settings (1).getTicker().setManual();
    ASSERT_TRUE (latestVersionIs ("1.0"));
    // A stalled path keeps the request open, so no answer ever arrives.
    server.setBehaviour ("firmware/", "stall");

    settings (0).buttonClicked (&settings (0).getUpdateButton());
    pumpFor (50);
    for (int i = 0; i < 5; ++i)
        settings (0).getTicker().fire();

    // The updater waits for the server on its own thread; the pages go on working.
    first.clearReceived();
    second.clearReceived();
    press (settings (0).getChannelButton (3));
    const Bytes channelThree { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A, 0x03, 0xF7 };
    // Either simulator may be the one behind tab 0, so a match on either counts.
    EXPECT_TRUE (received (first, channelThree) || received (second, channelThree));
    EXPECT_EQ (settings (0).getUpdateButton().getButtonText(), "CHECKING...");

    // The second tab's check starts its own count: the first tab's ticks do not shorten it.
    settings (1).buttonClicked (&settings (1).getUpdateButton());
    for (int i = 0; i < 10; ++i)
        settings (1).getTicker().fire();
    EXPECT_EQ (settings (1).getUpdateButton().getButtonText(), "CHECKING...");
    settings (1).getTicker().fire();
    EXPECT_EQ (settings (1).getUpdateButton().getButtonText(), "UNABLE TO CONNECT TO KESTO SERVER");

    for (int i = 0; i < 5; ++i)
        settings (0).getTicker().fire();
    EXPECT_EQ (settings (0).getUpdateButton().getButtonText(), "CHECKING...");
    settings (0).getTicker().fire();
    EXPECT_EQ (settings (0).getUpdateButton().getButtonText(), "UNABLE TO CONNECT TO KESTO SERVER");
}
