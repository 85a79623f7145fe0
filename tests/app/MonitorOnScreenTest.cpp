/*
 * Drives the MIDI monitor through the X server using the on-screen fixture with one identified
 * demo synth. xdotool supplies the clicks and keys, and the monitor's rows are then polled for the
 * synth's decoded answer. Each step waits with pumpUntil for a visible effect before the next one,
 * because keys and clicks sent through xdotool arrive asynchronously.
 */
#include "app/OnScreenFixture.h"
#include "support/XdoTool.h"

using namespace content_test;

namespace
{
using testing_support::xdotool;

void clickOn (juce::Component& component)
{
    // xdotool works in screen coordinates, so the component's centre is converted from local to
    // global first.
    const auto at = component.localPointToGlobal (component.getLocalBounds().getCentre());
    xdotool ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y), "click", "1" });
}

using MonitorOnScreen = OnScreenFixture;
} // namespace

// Under Xvfb (PELTO_MONITOR_TEST set): Ctrl+M opens the monitor, a handshake
// line typed into its send box and Return go to the demo synth, and its answer
// shows up decoded in the list.
TEST_F (MonitorOnScreen, CtrlMTypedHandshakeAndReturnShowTheSynthsAnswerDecoded)
{
    if (!MonitorOnScreen::wanted ("PELTO_MONITOR_TEST"))
        GTEST_SKIP() << "runs under Xvfb with PELTO_MONITOR_TEST set";

    ASSERT_TRUE (showWithSynth());
    xdotool ({ "windowfocus", "--sync", windowId() });
    // The connect caption covers the content while it is visible; clicking whichever is on top
    // gives the window keyboard focus before Ctrl+M.
    clickOn (content->getConnectCaption().isVisible() ? (juce::Component&)content->getConnectCaption()
                                                      : (juce::Component&)*content);
    ASSERT_TRUE (pressUntil (
        "ctrl+m",
        [&] { return content->getMidiMonitorWindow() != nullptr && content->getMidiMonitorWindow()->isShowing(); }))
        << "Ctrl+M opens the monitor";

    auto& monitor = content->getMidiMonitorWindow()->getMonitorComponent();
    testing_support::pumpFor (300);
    clickOn (monitor.getSendBox());
    // Typing before the send box has focus would send the characters elsewhere.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return monitor.getSendBox().hasKeyboardFocus (true); }));
    xdotool ({ "type", "--delay", "20", "F0 00 2B 45 64 01 01 F7" });
    ASSERT_TRUE (
        testing_support::pumpUntil ([&] { return monitor.getSendBox().getText() == "F0 00 2B 45 64 01 01 F7"; }));
    xdotool ({ "key", "Return" });

    // The list shows new rows only after refresh. A match needs the decoded meaning HANDSHAKE
    // REPLY and the tab-separated IN direction, so the typed line going out does not count.
    auto answerShown = [&]
    {
        settle();
        monitor.refresh();
        for (int i = 0; i < monitor.getNumShownRows(); ++i)
            if (monitor.getMeaning (i) == "HANDSHAKE REPLY" && monitor.rowText (i).contains ("\tIN\t"))
                return true;
        return false;
    };
    // On failure the send status text is printed to show how far the send got.
    EXPECT_TRUE (testing_support::pumpUntil (answerShown)) << monitor.getSendStatus().getText();
    EXPECT_EQ (monitor.getSendStatus().getText(), "SENT TO SYNTH"); // the synth by its tab's name

    // Up brings the line back for another go.
    xdotool ({ "key", "Up" });
    // Up recalls the last sent line into the box.
    EXPECT_TRUE (
        testing_support::pumpUntil ([&] { return monitor.getSendBox().getText() == "F0 00 2B 45 64 01 01 F7"; }));

    // The snapshot is written only when PELTO_MONITOR_SCREENSHOT names a file; any existing file
    // is deleted first, so the PNG does not land on top of old bytes.
    const auto shot = juce::SystemStats::getEnvironmentVariable ("PELTO_MONITOR_SCREENSHOT", {});
    if (shot.isNotEmpty())
    {
        monitor.refresh();
        auto image = monitor.createComponentSnapshot (monitor.getLocalBounds());
        juce::File target (shot);
        target.deleteFile();
        juce::FileOutputStream out (target);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
