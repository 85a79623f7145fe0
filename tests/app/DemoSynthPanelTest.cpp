/*
 * Drives the demo panel's buttons for one simulated synth on virtual MIDI ports: unplug, enter
 * update mode, unplug again and plug back in. After each click the test checks three things: the
 * synth's own state, the input names the ports report, and the panel's state label. The panel
 * lives in an inner scope, so it is destroyed before the synth list is cleared.
 */
#include "gui/app/DemoSynthPanel.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (DemoSynthPanel, UnplugsASynthPlugsItBackAndPlugsItBackInItsUpdateMode)
{
    VirtualMidiPorts ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> synths;
    synths.push_back (
        std::make_unique<PeltoSynthSimulator> (ports, PeltoSynthSimulator::inOutNames ("Pelto Synth", 1)));
    auto& synth = *synths.front();
    {
        DemoSynthPanel panel (synths);
        const auto click = [] (juce::Button& button)
        {
            button.triggerClick();
            // Gives the message loop 300 ms to handle what the click set off before the next check
            // reads the synth, the ports or the label.
            testing_support::pumpFor (300);
        };

        EXPECT_EQ (panel.getStateLabel (0).getText(), "PLUGGED IN 1.0");
        EXPECT_FALSE (panel.getPlugInButton (0).isEnabled());
        EXPECT_FALSE (panel.getUpdateModeButton (0).isEnabled()) << "unplugged first, as with the hardware";
        EXPECT_FALSE (panel.isWatching()) << "a synth out of update mode changes only by a click";

        click (panel.getUnplugButton (0));
        EXPECT_FALSE (synth.isPlugged());
        EXPECT_FALSE (ports.getInputNames().contains ("Pelto Synth In 1"));
        EXPECT_EQ (panel.getStateLabel (0).getText(), "UNPLUGGED");

        // This button is usable only while unplugged, which is why the synth is unplugged first.
        click (panel.getUpdateModeButton (0));
        EXPECT_TRUE (synth.isInUpdateMode());
        EXPECT_TRUE (ports.getInputNames().contains ("Pelto Synth Updater"));
        EXPECT_EQ (panel.getStateLabel (0).getText(), "UPDATE MODE");
        EXPECT_TRUE (panel.isWatching()) << "it reboots by itself after an image";

        click (panel.getUnplugButton (0));
        // Leaving update mode takes an unplug followed by a plug-in, after which the normal input
        // name and "PLUGGED IN 1.0" return.
        click (panel.getPlugInButton (0));
        EXPECT_TRUE (synth.isPlugged());
        EXPECT_FALSE (synth.isInUpdateMode());
        EXPECT_TRUE (ports.getInputNames().contains ("Pelto Synth In 1"));
        EXPECT_EQ (panel.getStateLabel (0).getText(), "PLUGGED IN 1.0");
        EXPECT_FALSE (panel.isWatching());
    }
    synths.clear();
}
