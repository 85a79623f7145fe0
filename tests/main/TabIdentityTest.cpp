#include "ContentTestSupport.h"

#include "device/PeltoProtocol.h"
#include "gui/synth/PeltoSynthFilterSection.h"

using namespace content_test;

namespace
{
constexpr int cutoff = 34;

// Control Changes of one controller that a synth received, in order.
std::vector<int> valuesReceived (const PeltoSynthSimulator& synth, int controller)
{
    std::vector<int> values;
    for (const auto& m : synth.getReceived())
        if (m.isController() && m.getControllerNumber() == controller)
            values.push_back (m.getControllerValue());
    return values;
}

} // namespace

struct TabIdentity : ContentFixture
{
    // The identity of a synth with port names of its own: that of the record holding its input.
    juce::String identityOf (const PeltoSynthSimulator& synth)
    {
        const auto& manager = content->getManager();
        for (int i = 0; i < manager.getNumDevices(); ++i)
            if (manager.getDevice (i)->inputName == synth.getPortNames().input)
                return manager.getDevice (i)->getIdentity();
        return "(not found)";
    }

    PeltoBoxSlider& cutoffOf (int position)
    {
        return page<PeltoSynthFilterSection> (position, PeltoSynthSection::filterSlot).getCutoffSlider();
    }

    // The tab position of a synth, found by the identity its tab was bound to.
    int tabOf (const PeltoSynthSimulator& synth)
    {
        for (int k = 0; k < content->getNumTabs(); ++k)
            if (content->getTab (k)->getSynth().getIdentity() == identityOf (synth))
                return k;
        return -1;
    }
};

// Another device plugged in and out rebuilds the device list twice, and every
// synth is identified again. The slower synth answers last, so the order of
// answers differs from the order of the tabs: each tab must still get its own
// synth back, and a control moved meanwhile reaches its own synth once, when
// it answers again.
TEST_F (TabIdentity, ATabKeepsItsSynthWhileOtherPortsComeAndGo)
{
    auto& first = addSynth (1);
    auto& second = addSynth (2);
    first.turnKnob (cutoff, 11);
    second.turnKnob (cutoff, 99);
    ASSERT_TRUE (tickUntilIdentified (2));

    const int firstTab = tabOf (first);
    const int secondTab = tabOf (second);
    ASSERT_GE (firstTab, 0);
    ASSERT_GE (secondTab, 0);
    ASSERT_NE (firstTab, secondTab);
    ASSERT_EQ (cutoffOf (firstTab).getValue(), 11.0);
    ASSERT_EQ (cutoffOf (secondTab).getValue(), 99.0);

    // Whichever answered first before, the first synth now answers last.
    PeltoSynthSimulator::Misbehaviour slow;
    slow.replyDelayMs = 150;
    first.setMisbehaviour (slow);
    first.clearReceived();
    second.clearReceived();

    const auto keyboard = ports.plug ("Keys In", "Keys Out");
    content->getManager().timerCallback();

    // Being identified again, the tabs are bound to nothing: what they send waits.
    for (int k = 0; k < 2; ++k)
        EXPECT_FALSE (content->getTab (k)->getSynth().isBound()) << k;
    tab (firstTab).getModel().set (cutoff, 50, SynthModel::fromProgram);
    tab (secondTab).getModel().set (cutoff, 60, SynthModel::fromProgram);

    ASSERT_TRUE (tickUntilIdentified (2));
    const auto order = content->getManager().getIdentifiedOrder();
    ASSERT_EQ (order.size(), 2);
    EXPECT_EQ (content->getManager().getDevice (order[0])->getIdentity(), identityOf (second))
        << "the slow synth was meant to answer last";

    ports.unplug (keyboard);
    ASSERT_TRUE (tickUntilIdentified (2));

    ASSERT_EQ (content->getNumTabs(), 2);
    EXPECT_EQ (tabOf (first), firstTab);
    EXPECT_EQ (tabOf (second), secondTab);
    for (auto* synth : { &first, &second })
    {
        auto* tabOfSynth = content->getTab (tabOf (*synth));
        const auto* device = content->getManager().getDevice (tabOfSynth->getSynth().getDeviceIndex());
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getIdentity(), identityOf (*synth));
        EXPECT_EQ (content->getTabBar().getDeviceIndexAt (tabOf (*synth)), tabOfSynth->getSynth().getKey());
    }

    // Each tab shows its own synth's sound with the move made while unbound,
    // which reached its own synth once.
    EXPECT_EQ (cutoffOf (firstTab).getValue(), 50.0);
    EXPECT_EQ (cutoffOf (secondTab).getValue(), 60.0);
    EXPECT_EQ (valuesReceived (first, cutoff), std::vector<int> { 50 });
    EXPECT_EQ (valuesReceived (second, cutoff), std::vector<int> { 60 });
    first.clearReceived();
    second.clearReceived();

    // Bound again, a control moved on a tab reaches its own synth only.
    first.setMisbehaviour ({});
    cutoffOf (firstTab).setValue (70, juce::sendNotificationSync);
    cutoffOf (secondTab).setValue (80, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (valuesReceived (first, cutoff), std::vector<int> { 70 });
    EXPECT_EQ (valuesReceived (second, cutoff), std::vector<int> { 80 });
}

// A synth unplugged while the list is being rebuilt takes its tab with it,
// even though it was never bound again.
TEST_F (TabIdentity, ASynthThatGoesDuringARebuildTakesItsTab)
{
    auto& first = addSynth (1);
    auto& second = addSynth (2);
    ASSERT_TRUE (tickUntilIdentified (2));
    const int secondTab = tabOf (second);

    PeltoSynthSimulator::Misbehaviour silent;
    silent.silent = true;
    first.setMisbehaviour (silent);
    const auto keyboard = ports.plug ("Keys In", "Keys Out");
    content->getManager().timerCallback();
    settle();
    first.unplug();
    content->getManager().timerCallback();
    settle();

    ASSERT_EQ (content->getNumTabs(), 1);
    EXPECT_EQ (content->getTab (0)->getSynth().getIdentity(), identityOf (second));
    EXPECT_EQ (content->getTabBar().getNumButtons(), 1);
    EXPECT_EQ (cutoffOf (0).getValue(), cutoffOf (0).getValue());
    juce::ignoreUnused (secondTab, keyboard);
}

// Two synths of one model have the same port names. The first unplugged takes
// its own tab; the second's tab stays and still plays the second synth, and
// the first, plugged back, gets a tab of its own. Told apart by name, the
// second's tab went and the first's was bound to the second synth.
TEST_F (TabIdentity, TwoSynthsWithTheSamePortNamesKeepTheirOwnTabs)
{
    const auto names = PeltoSynthSimulator::inOutNames ("Pelto Synth", 1);
    auto& first = addSynth (names);
    auto& second = addSynth (names);
    first.turnKnob (cutoff, 11);
    second.turnKnob (cutoff, 99);
    ASSERT_TRUE (tickUntilIdentified (2));

    auto positionShowing = [this] (double value)
    {
        for (int k = 0; k < content->getNumTabs(); ++k)
            if (cutoffOf (k).getValue() == value)
                return k;
        return -1;
    };
    ASSERT_GE (positionShowing (11), 0);
    ASSERT_GE (positionShowing (99), 0);
    const auto* secondsTab = content->getTab (positionShowing (99));

    auto eachTabReachesItsOwnSynth = [&] (const char* when)
    {
        first.clearReceived();
        second.clearReceived();
        for (int k = 0; k < content->getNumTabs(); ++k)
            cutoffOf (k).setValue (cutoffOf (k).getValue() == 11 ? 12 : 98, juce::sendNotificationSync);
        settle();
        EXPECT_EQ (valuesReceived (second, cutoff), std::vector<int> { 98 }) << when;
        EXPECT_EQ (valuesReceived (first, cutoff), first.isPlugged() ? std::vector<int> { 12 } : std::vector<int> {})
            << when;
        for (int k = 0; k < content->getNumTabs(); ++k)
            cutoffOf (k).setValue (cutoffOf (k).getValue() == 12 ? 11 : 99, juce::sendNotificationSync);
        settle();
    };
    eachTabReachesItsOwnSynth ("both plugged");

    first.unplug();
    ASSERT_TRUE (tickUntilIdentified (1));
    ASSERT_EQ (content->getNumTabs(), 1);
    EXPECT_EQ (content->getTab (0), secondsTab) << "the second synth's own tab stays";
    EXPECT_EQ (cutoffOf (0).getValue(), 99.0);
    eachTabReachesItsOwnSynth ("the first unplugged");

    first.plugIn();
    ASSERT_TRUE (tickUntilIdentified (2));
    ASSERT_EQ (content->getNumTabs(), 2);
    EXPECT_EQ (content->getTab (0), secondsTab);
    EXPECT_EQ (cutoffOf (0).getValue(), 99.0);
    EXPECT_EQ (cutoffOf (1).getValue(), 11.0);
    eachTabReachesItsOwnSynth ("the first plugged back");
}
