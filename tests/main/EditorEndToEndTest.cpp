/*
 * End-to-end checks of a synth's editor tab on the whole content component. A simulated synth is
 * identified through the fixture, and then values move both ways between its knobs and the tab's
 * pages. The Editor fixture adds typed accessors for the filter, LFO and FX pages, plus a click
 * that waits for the toggle to flip. What the editor sent is read back as controller values from
 * the simulator. Two-synth cases show how tabs follow devices when one is unplugged, and a
 * firmware report is routed to a tab by device identity.
 */
#include "main/ContentTestSupport.h"

#include "device/PeltoProtocol.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/synth/PeltoSynthOscSection.h"
#include "model/SynthParameterMap.h"

using namespace content_test;
using Slot = PeltoSynthSection::Slot;

namespace
{
struct Editor : ContentFixture
{
    // Each accessor takes a tab position, defaulting to the first tab, and fetches the page in its
    // slot.
    PeltoSynthFilterSection& filter (int t = 0)
    {
        return page<PeltoSynthFilterSection> (t, PeltoSynthSection::filterSlot);
    }
    PeltoSynthLfoSection& lfo (int t = 0) { return page<PeltoSynthLfoSection> (t, PeltoSynthSection::lfoSlot); }
    PeltoSynthFxSection& fx (int t = 0) { return page<PeltoSynthFxSection> (t, PeltoSynthSection::fxSlot); }

    // Clicks a button as the user would; JUCE reports the click asynchronously.
    void click (juce::Button& button)
    {
        const auto before = button.getToggleState();
        button.triggerClick();
        // Fails the test if the toggle never changes, so it suits only buttons whose click flips
        // their state.
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return button.getToggleState() != before; }));
        settle();
    }

    int lastControllerValue (PeltoSynthSimulator& synth, int controller)
    {
        return synth.getControllerValue (controller);
    }
};

// The Control Changes among what a synth received.
std::vector<juce::MidiMessage> controlChangesIn (const std::vector<juce::MidiMessage>& received)
{
    // Kept in the order received, so a test can check both the count and each message's channel
    // and number.
    std::vector<juce::MidiMessage> found;
    for (const auto& m : received)
        if (m.isController())
            found.push_back (m);
    return found;
}
} // namespace

TEST_F (Editor, APluggedSynthGetsATabAndALitButtonAndEveryPageShowsItsSound)
{
    auto& synth = addSynth (1);
    // Its sound before the editor sees it: the knobs are turned while nothing listens.
    const std::vector<std::pair<int, int>> sound { { 16, 30 }, { 18, 33 }, { 19, 44 }, { 36, 20 }, { 37, 55 },
                                                   { 34, 70 }, { 35, 21 }, { 33, 12 }, { 22, 9 },  { 23, 19 },
                                                   { 24, 29 }, { 25, 39 }, { 26, 8 },  { 27, 18 }, { 28, 28 },
                                                   { 29, 38 }, { 12, 13 }, { 13, 23 }, { 14, 33 }, { 15, 43 },
                                                   { 86, 110 } };
    // The knobs turn before the first scan, so the editor can learn these values only from what
    // the synth sends during identification.
    for (auto [controller, value] : sound)
        synth.turnKnob (controller, value);

    // The connect caption shows while no synth has a tab and is expected hidden once one does.
    EXPECT_TRUE (content->getConnectCaption().isVisible());
    ASSERT_TRUE (tickUntilIdentified (1));

    ASSERT_EQ (content->getNumTabs(), 1);
    EXPECT_TRUE (tab (0).isVisible());
    // The only tab fills the content's whole area.
    EXPECT_EQ (tab (0).getBounds(), content->getLocalBounds());
    ASSERT_EQ (content->getTabBar().getNumButtons(), 1);
    EXPECT_TRUE (content->getTabBar().getButton (0)->getToggleState());
    EXPECT_EQ (content->getTabBar().getButton (0)->getCaption(), "SYNTH");
    EXPECT_FALSE (content->getConnectCaption().isVisible());
    EXPECT_TRUE (consoleText().contains ("Adding tab new with index: 0"));

    auto& osc = page<PeltoSynthOscSection> (0, PeltoSynthSection::oscSlot);
    EXPECT_TRUE (osc.getOsc1WaveButton (Osc1Wave::triangle).getToggleState());
    EXPECT_EQ (osc.getMixSlider().getValue(), 33.0);
    EXPECT_EQ (osc.getFmSlider().getValue(), 44.0);

    EXPECT_EQ (lfo().getRateSlider().getValue(), 20.0);
    EXPECT_EQ (lfo().getDepthSlider().getValue(), 55.0);
    EXPECT_TRUE (lfo().getSyncButton().getToggleState());

    EXPECT_EQ (filter().getCutoffSlider().getValue(), 70.0);
    EXPECT_EQ (filter().getResonanceSlider().getValue(), 21.0);
    EXPECT_EQ (filter().getMorphSlider().getValue(), 12.0);

    auto& feg = page<PeltoSynthFegSection> (0, PeltoSynthSection::fegSlot);
    auto& aeg = page<PeltoSynthAegSection> (0, PeltoSynthSection::aegSlot);
    EXPECT_EQ (feg.getAttackSlider().getValue(), 9.0);
    EXPECT_EQ (feg.getDecaySlider().getValue(), 19.0);
    EXPECT_EQ (feg.getSustainSlider().getValue(), 29.0);
    EXPECT_EQ (feg.getReleaseSlider().getValue(), 39.0);
    EXPECT_EQ (aeg.getAttackSlider().getValue(), 8.0);
    EXPECT_EQ (aeg.getDecaySlider().getValue(), 18.0);
    EXPECT_EQ (aeg.getSustainSlider().getValue(), 28.0);
    EXPECT_EQ (aeg.getReleaseSlider().getValue(), 38.0);

    // The sound set controllers 12 to 15 to 13, 23, 33 and 43, and the loop expects FX box i to
    // show 13 + 10 * i.
    for (int i = 0; i < PeltoSynthFxSection::valueCount; ++i)
        EXPECT_EQ (fx().getBox (i).getValue(), 13.0 + 10 * i);
    // Controller 86 at 110 lights the sync buttons of both the LFO page and the FX page.
    EXPECT_TRUE (fx().getSyncButton().getToggleState());
}

TEST_F (Editor, AKnobTurnedOnTheSynthMovesTheControlAndItsGraphAndSendsNothingBack)
{
    auto& synth = addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));
    // The graph geometry is recorded first, so the later check only needs it to move, not to reach
    // a fixed value.
    const auto graphBefore = filter().getGraph().getGeometry().cutoffX;
    // 127 is the cutoff this synth is identified with, which lets the change to 90 be seen.
    ASSERT_EQ (filter().getCutoffSlider().getValue(), 127.0);
    // Cleared after identification, so any message counted later can only be an echo.
    synth.clearReceived();

    synth.turnKnob (34, 90);
    ASSERT_TRUE (testing_support::pumpUntil (
        [&]
        {
            settle();
            return filter().getCutoffSlider().getValue() == 90.0;
        }));

    EXPECT_LT (filter().getGraph().getGeometry().cutoffX, graphBefore) << "the graph follows the cutoff";
    EXPECT_EQ (filter().getCutoffSlider().valueLabel.getText(), "90");
    // 50 more ms of pumping give a late echo time to arrive before the count is checked.
    testing_support::pumpFor (50);
    settle();
    EXPECT_EQ (synth.getReceivedCount(), 0) << "a change from the synth is not echoed to it";
    EXPECT_EQ (tab (0).getModel().get (34), 90);
}

TEST_F (Editor, AControlMovedOnAPageChangesTheSynthsSoundOnItsOwnChannel)
{
    auto& synth = addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));

    // As the settings page does: the synth moves to channel 5 and the editor follows.
    content->getManager().sendToDevice (0, PeltoProtocol::setChannel (5));
    content->getManager().setDeviceChannel (0, 5);
    settle();
    ASSERT_EQ (synth.getChannel(), 5);
    synth.clearReceived();

    filter().getCutoffSlider().setValue (17, juce::sendNotificationSync);
    settle();

    EXPECT_EQ (synth.getControllerValue (34), 17);
    const auto changes = controlChangesIn (synth.getReceived());
    // Exactly one Control Change must arrive: the slider moved with a synchronous notification
    // sends once, on channel 5 and controller 34.
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_EQ (changes[0].getChannel(), 5);
    EXPECT_EQ (changes[0].getControllerNumber(), 34);

    // The volume goes straight to the synth as well.
    synth.clearReceived();
    // The volume box sends controller 7 itself rather than through a page.
    tab (0).getVolumeBox().setValue (99, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (synth.getControllerValue (7), 99);
}

TEST_F (Editor, TheLfoAndFxSyncButtonsKeepEachOthersHalfOfTheSharedCode)
{
    auto& synth = addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));
    ASSERT_FALSE (fx().getSyncButton().getToggleState());
    ASSERT_FALSE (lfo().getSyncButton().getToggleState());

    // The FX and LFO sync buttons share controller 86. Delay sync alone gives 80, both give 110
    // and LFO sync alone gives 50. Each page keeps a flag for the other page's half, so its own
    // click sends the combined value.
    click (fx().getSyncButton()); // delay sync on
    EXPECT_EQ (synth.getControllerValue (86), 80);
    EXPECT_TRUE (lfo().getDelaySyncFlag()) << "the LFO page heard the FX page's change";

    click (lfo().getSyncButton()); // LFO sync on, delay sync kept
    EXPECT_EQ (synth.getControllerValue (86), 110);
    EXPECT_TRUE (fx().getSyncButton().getToggleState());
    EXPECT_TRUE (fx().getLfoSyncFlag());

    click (fx().getSyncButton()); // delay sync off, LFO sync kept
    EXPECT_EQ (synth.getControllerValue (86), 50);
    EXPECT_TRUE (lfo().getSyncButton().getToggleState());
    EXPECT_FALSE (lfo().getDelaySyncFlag());
}

TEST_F (Editor, OfTwoSynthsTheOneUnpluggedLosesItsTabAndTheOtherKeepsWorking)
{
    auto& first = addSynth (1);
    auto& second = addSynth (2);
    ASSERT_TRUE (tickUntilIdentified (2));
    ASSERT_EQ (content->getTabBar().getNumButtons(), 2);
    // With two synths, the button of the tab added last is the lit one.
    EXPECT_TRUE (content->getTabBar().getButton (1)->getToggleState()) << "the newest synth's button lights";
    // The synths answer in any order: find the tab of the one that stays.
    PeltoSynthSection* secondTab = nullptr;
    // Each tab's device index leads to that device's input name, which tells which tab belongs to
    // the synth that stays.
    for (int t = 0; t < 2; ++t)
        if (content->getManager().getDevice (tab (t).getSynth().getDeviceIndex())->inputName == second.getPortNames().input)
            secondTab = &tab (t);
    ASSERT_NE (secondTab, nullptr);

    first.unplug();
    // The unplug makes the manager remove the device and rebuild, so the remaining synth is asked
    // again and must complete once more.
    ASSERT_TRUE (tickUntilIdentified (1)); // the removal, then the rebuild and a new handshake

    ASSERT_EQ (content->getNumTabs(), 1);
    // Compared by address: the same section object survives the removal, not a newly built one.
    EXPECT_EQ (&tab (0), secondTab) << "the remaining synth keeps its tab";
    EXPECT_EQ (content->getTabBar().getNumButtons(), 1);
    EXPECT_TRUE (content->getTabBar().getButton (0)->getToggleState());
    EXPECT_TRUE (secondTab->isVisible());
    const auto log = consoleText();
    EXPECT_TRUE (log.contains ("[MainContentComponent] Removing tab index "));
    // The log records the device index update that follows the removal.
    EXPECT_TRUE (log.contains ("Updating device indicies: 0 to 0"));

    // Values still flow both ways through the kept tab: resonance comes from the synth, and morph
    // goes to it.
    second.turnKnob (35, 66);
    ASSERT_TRUE (testing_support::pumpUntil (
        [&]
        {
            settle();
            return filter().getResonanceSlider().getValue() == 66.0;
        }));

    second.clearReceived();
    filter().getMorphSlider().setValue (5, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (second.getControllerValue (33), 5);

    second.unplug();
    // Once the last synth is gone, one tick removes its tab and brings the caption back.
    content->getManager().timerCallback();
    settle();
    EXPECT_EQ (content->getNumTabs(), 0);
    EXPECT_EQ (content->getTabBar().getNumButtons(), 0);
    EXPECT_TRUE (content->getConnectCaption().isVisible()) << "the caption shows again";
}

TEST_F (Editor, AFirmwareReportReachesTheTabOfItsDevice)
{
    addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));

    // The updater's answer names the synth that asked.
    content->getManager().firmwareInfo (content->getManager().getDevice (0)->getIdentity(), "1.0", "1.3", true);
    EXPECT_TRUE (tab (0).getSetupButton().isMarkerShown());

    // Nothing for a synth that is not there.
    content->getManager().firmwareInfo ("no such synth", "1.0", "1.3", true);
    EXPECT_EQ (filter().getCutoffSlider().getValue(), 127.0);
}
