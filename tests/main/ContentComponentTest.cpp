/*
 * Builds a MainContentComponent without a window on virtual MIDI ports beside one simulated synth.
 * The device manager's tick is driven by hand, and the console is read to confirm that the tab was
 * added, the handshake completed and the tab was removed after an unplug. The display size is
 * fixed before construction and reset at the end.
 */
#include "device/DeviceTestSupport.h"

#include "gui/main/MainContentComponent.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "presets/LocalPatchManager.h"

using namespace device_test;

// Built without a window on virtual ports, the content's device manager
// identifies a simulated synth and the content gives it a tab.
TEST (ContentComponentTest, IdentifiesASimulatedSynthWithoutAWindow)
{
    PeltoAppLayoutHelper::setDisplaySizeForTesting (juce::Rectangle<int> (1920, 1080));
    const auto folder = makeScratchFolder();
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports);

    {
        LocalPatchManager library (folder);
        MainContentComponent content (ports, library, nullptr);
        // With the timer stopped, the manager scans only when the test calls timerCallback, so the
        // order of scans is fixed by the test.
        content.getManager().stopTimer();
        content.getManager().timerCallback();
        // At most 50 rounds of waiting for the synth, the ports and the manager's queue, stopping
        // as soon as exactly one device has completed.
        for (int i = 0;
             i < 50 && !(content.getManager().getNumDevices() == 1 && content.getManager().getDevice (0)->complete);
             ++i)
        {
            ASSERT_TRUE (synth.waitUntilIdle());
            ASSERT_TRUE (ports.waitUntilDelivered());
            content.getManager().handlePendingMessages();
        }

        content.getConsole().flushPending();
        const auto text = content.getConsole().getText();
        EXPECT_TRUE (text.contains ("Adding tab new with index: 0"));
        EXPECT_TRUE (text.contains ("Handshake Complete for device 0"));

        synth.unplug();
        // One tick after the unplug is enough for the manager to drop the device and for the
        // content to log its tab's removal.
        content.getManager().timerCallback();
        content.getConsole().flushPending();
        EXPECT_TRUE (content.getConsole().getText().contains (
            "[MainContentComponent] Removed device: Removing tab for device 0"));
        EXPECT_EQ (content.getManager().getNumDevices(), 0);
    }

    // The inner scope has already destroyed the content and the library, so neither outlives the
    // folder deleted here.
    folder.deleteRecursively();
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}
