/*
 * Builds the main content component on virtual MIDI ports with no window, with its timer stopped
 * and driven by hand. It checks that a simulated synth is identified and given a tab, and that
 * unplugging it removes that tab. The layout helper gets a fixed 1920×1080 display, and that
 * override is undone at the end.
 */
#include "DeviceTestSupport.h"

#include "app/PeltoAppLayoutHelper.h"
#include "main/MainContentComponent.h"

using namespace device_test;

// The window's content is the device manager: built without a window on
// virtual ports, it identifies a simulated synth and gives it a tab.
TEST (ContentComponentTest, IdentifiesASimulatedSynthWithoutAWindow)
{
    PeltoAppLayoutHelper::setDisplaySizeForTesting (juce::Rectangle<int> (1920, 1080));
    const auto folder = makeScratchFolder();
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports);

    {
        MainContentComponent content (ports, folder);
        // Stopped so the scan and its replies advance only when called here.
        content.stopTimer();
        content.timerCallback();
        // Each round lets the synth answer, delivers its messages and handles them, up to 50
        // rounds, until one complete device exists.
        for (int i = 0; i < 50 && !(content.getNumDevices() == 1 && content.getDevice (0)->complete); ++i)
        {
            ASSERT_TRUE (synth.waitUntilIdle());
            ASSERT_TRUE (ports.waitUntilDelivered());
            content.handlePendingMessages();
        }

        content.getConsole().flushPending();
        const auto text = content.getConsole().getText();
        EXPECT_TRUE (text.contains ("Adding tab new with index: 0"));
        EXPECT_TRUE (text.contains ("Handshake Complete for device 0"));

        synth.unplug();
        // A fresh scan after unplugging is what reports the removed device.
        content.timerCallback();
        content.getConsole().flushPending();
        EXPECT_TRUE (content.getConsole().getText().contains (
            "[MainContentComponent] Removed device: Removing tab for device 0"));
        EXPECT_EQ (content.getNumDevices(), 0);
    }

    folder.deleteRecursively();
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}
