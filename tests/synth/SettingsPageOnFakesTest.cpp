/*
 * Tests the SETTINGS page on its own, through the interfaces it is given. A recorder stands in for
 * the channel control, a counter for the firmware check, and a fake for the transfer timing; a
 * callback counts opened wizards. The page's ticker is switched to manual, so a status text
 * changes only when a test fires a tick. The firmware answer is played into the page with
 * setFirmwareInfo, as the updater would deliver it. These fakes let click, answer and tick be
 * ordered exactly.
 */
#include "synth/PageTestSupport.h"

#include "support/TestScreen.h"

#include "device/DeviceChannelControl.h"
#include "gui/synth/PeltoSynthSettingsSection.h"
#include "synth/SynthFirmwareCheck.h"
#include "synth/SynthTransferTiming.h"

// The SETTINGS page alone: its way to the device (the channel) and to the
// updater (the version check) are fakes that record what the page asks, and
// the page's ticks are fired by hand.

namespace
{
struct RecordingChannels final : DeviceChannelControl
{
    // Keeps every requested channel, in order, and forwards nothing.
    void changeDeviceChannel (int channel) override { changes.push_back (channel); }
    std::vector<int> changes;
};

// Answers nothing by itself: the test plays the updater's answer.
struct FakeFirmware final : SynthFirmwareCheck
{
    // Only counts requests; an answer comes only when the test calls setFirmwareInfo.
    void requestFirmwareInfo() override { ++requests; }
    // The page reads this to choose between waiting for an answer and failing at once.
    bool isFirmwareServerReachable() const override { return reachable; }

    int requests = 0;
    bool reachable = true;
};

struct SettingsOnFakes : ::testing::Test
{
    SettingsOnFakes()
    {
        testing_support::useScreen (testing_support::Screen::normal);
        page.setBounds (0, 0, 1100, 700);
        // With a manual ticker no timer fires during the test.
        page.getTicker().setManual();
    }
    ~SettingsOnFakes() override { testing_support::forgetScreen(); }

    RecordingChannels channels;
    FakeFirmware firmware;
    int wizardsOpened = 0;
    // Declared after the fakes it takes by reference, so it is built after them and destroyed
    // before them.
    PeltoSynthSettingsSection page { channels, [this] { ++wizardsOpened; }, &firmware };
};
} // namespace

TEST_F (SettingsOnFakes, AChannelButtonAsksTheLinkOnceAndAReportSelectsItsButton)
{
    page_test::click (page.getChannelButton (10));
    EXPECT_EQ (channels.changes, (std::vector<int> { 10 }));
    EXPECT_EQ (page.getSelectedChannel(), 10);

    // A reported channel moves the selection without a call to changeDeviceChannel.
    page.setChannelFromDevice (5);
    EXPECT_EQ (page.getSelectedChannel(), 5);
    EXPECT_EQ (channels.changes.size(), 1u) << "a reported channel is not sent back";
}

// The check asks the updater for the latest version with the synth's own; what
// the answer says decides the button, and an offered update opens the wizard.
TEST_F (SettingsOnFakes, TheUpdateButtonChecksAndOffersWhatTheAnswerSays)
{
    struct Case
    {
        const char* what;
        bool reachable;
        // Ticks fired after the answer is played, or in its place when none comes.
        const char* latest; // nullptr: no answer comes
        int ticks;
        const char* buttonText;
        const char* versionText;
        bool offered;
    };
    const Case cases[] {
        { "a newer version", true, "1.3", 0, "UPDATE TO VERSION 1.3", "1.0 (NEWER AVAILABLE)", true },
        { "the same version", true, "1.0", 0, "FIRMWARE UP TO DATE", "1.0", false },
        { "no answer within the wait", true, nullptr, PeltoSynthSettingsSection::answerTicks + 1,
          "UNABLE TO CONNECT TO KESTO SERVER", "1.0", false },
        { "the server unreachable", false, nullptr, 0, "UNABLE TO CONNECT TO KESTO SERVER", "1.0", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeFirmware service;
        service.reachable = c.reachable;
        int opened = 0;
        PeltoSynthSettingsSection settings (
            channels, [&] { ++opened; }, &service);
        settings.getTicker().setManual();
        // The synth's version is 1.0, with no latest version known yet.
        settings.setFirmwareInfo ("1.0", "", false);

        page_test::click (settings.getUpdateButton());
        // The click asks the service once in every case, including when reachable is false.
        EXPECT_EQ (service.requests, 1) << "asked even when unreachable";
        if (c.latest != nullptr)
            settings.setFirmwareInfo ("1.0", c.latest, juce::String (c.latest) != "1.0");
        for (int i = 0; i < c.ticks; ++i)
            settings.getTicker().fire();

        EXPECT_EQ (settings.getUpdateButton().getButtonText(), c.buttonText);
        EXPECT_EQ (settings.getVersionLabel().getText(), c.versionText);
        // The second click opens the wizard only for an offered update, and in no case asks the
        // service again.
        page_test::click (settings.getUpdateButton());
        EXPECT_EQ (opened, c.offered ? 1 : 0);
        EXPECT_EQ (service.requests, 1) << "a shown answer is not asked for again at once";
    }
    // No case touched the channel control.
    EXPECT_TRUE (channels.changes.empty());
}

// A slow MIDI interface: the two boxes show the synth's timing and set it.
TEST (SettingsTiming, TheBoxesShowAndSetTheSynthsPauseAndTimeOut)
{
    struct FakeTiming final : SynthTransferTiming
    {
        int getPauseMs() const override { return pause; }
        int getAnswerTimeoutMs() const override { return timeout; }
        void setTransferTiming (int p, int t) override { pause = p, timeout = t, ++changes; }
        // Both values are in milliseconds; changes counts setTransferTiming calls.
        int pause = 40, timeout = 5000, changes = 0;
    };
    struct NoChannels final : DeviceChannelControl
    {
        void changeDeviceChannel (int) override {}
    };
    testing_support::useScreen (testing_support::Screen::normal);
    FakeTiming timing;
    NoChannels channels;
    {
        PeltoSynthSettingsSection page (channels, {}, nullptr, &timing);
        page.setBounds (0, 0, 1100, 700);
        EXPECT_EQ (page.getPauseBox().getValue(), 40.0);
        // The timeout box shows seconds: 5000 ms reads 5.0.
        EXPECT_EQ (page.getTimeoutBox().getValue(), 5.0);
        EXPECT_TRUE (page.getLocalBounds().contains (page.getTimeoutBox().getBounds()));
        EXPECT_FALSE (page.getPauseBox().getBounds().intersects (page.getChannelButton (16).getBounds()));

        page.getPauseBox().setValue (120, juce::sendNotificationSync);
        page.getTimeoutBox().setValue (12, juce::sendNotificationSync);
        EXPECT_EQ (timing.pause, 120);
        // The pause is passed through as milliseconds, while the 12-second timeout becomes 12000
        // ms.
        EXPECT_EQ (timing.timeout, 12000);

        juce::Component* shownBeside = nullptr;
        // The callback receives the component the list should appear beside.
        page.onShowMappings = [&] (juce::Component& beside) { shownBeside = &beside; };
        page_test::click (page.getMappingsButton());
        EXPECT_EQ (shownBeside, &page.getMappingsButton()) << "MAPPINGS asks for the list beside itself";
    }
    {
        PeltoSynthSettingsSection withoutTiming (channels, {});
        // Without a timing object the boxes stay hidden.
        EXPECT_FALSE (withoutTiming.getPauseBox().isVisible());
    }
    testing_support::forgetScreen();
}
