#include "app/OnScreenFixture.h"
#include "support/XdoTool.h"

#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"

using namespace content_test;

namespace
{
using testing_support::xdotool;

struct MidiLearnOnScreen : OnScreenFixture
{
    // The window on screen with one synth identified and a controller plugged in.
    bool open()
    {
        if (!showWithSynth())
            return false;
        knobBox = ports.plug ("Knob Box", "");
        content->getManager().timerCallback();
        settle();
        return true;
    }

    // A right-click on the control through the X server; then, in the menu it
    // opened, LEARN (the item under the heading) with the keys.
    void rightClickAndChooseLearn (juce::Component& control)
    {
        xdotool ({ "windowfocus", "--sync", windowId() });
        const auto at = control.localPointToGlobal (control.getLocalBounds().getCentre());
        xdotool ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y), "click", "3" });
        testing_support::pumpFor (500);
        xdotool ({ "key", "Down" });
        testing_support::pumpFor (100);
        xdotool ({ "key", "Return" });
    }

    VirtualMidiPorts::PlugId knobBox = 0;
};
} // namespace

// Under Xvfb (PELTO_MIDI_LEARN_TEST set): a right-click on CUTOFF, LEARN chosen
// in its menu with the keys, and a knob of a simulated controller then moves
// CUTOFF on the synth.
TEST_F (MidiLearnOnScreen, RightClickCutoffLearnAndAControllersKnobMovesCutoffOnTheSynth)
{
    if (!wanted ("PELTO_MIDI_LEARN_TEST"))
        GTEST_SKIP() << "runs under Xvfb with PELTO_MIDI_LEARN_TEST set";
    ASSERT_TRUE (open());

    auto& cutoff = page<PeltoSynthFilterSection> (0, PeltoSynthSection::filterSlot).getCutoffSlider();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return cutoff.isShowing(); }));
    const double before = cutoff.getValue();
    rightClickAndChooseLearn (cutoff);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return content->getMidiLearn().isLearning(); }))
        << "LEARN was not chosen";
    EXPECT_EQ (cutoff.getValue(), before) << "a right-click leaves the value alone";

    ports.sendToProgram (knobBox, juce::MidiMessage::controllerEvent (1, 74, 3));
    ASSERT_TRUE (settleUntil ([&] { return !content->getMidiLearn().isLearning(); }));
    ports.sendToProgram (knobBox, juce::MidiMessage::controllerEvent (1, 74, 111));
    EXPECT_TRUE (settleUntil ([&] { return synths[0]->getControllerValue (34) == 111; }));
    EXPECT_EQ (cutoff.getValue(), 111.0);
}

// A bar slider jumps to where it is pressed: a right-click on the LIVE page's
// modulation wheel opens its menu and leaves the wheel, and the synth, alone.
TEST_F (MidiLearnOnScreen, RightClickTheModulationWheelLeavesItWhereItWas)
{
    if (!wanted ("PELTO_MIDI_LEARN_TEST"))
        GTEST_SKIP() << "runs under Xvfb with PELTO_MIDI_LEARN_TEST set";
    ASSERT_TRUE (open());

    clickAndSettle (tab (0).getLiveButton());
    auto& wheel = page<PeltoSynthLiveSection> (0, PeltoSynthSection::liveSlot).getModulationWheel();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return wheel.isShowing(); }));
    const double before = wheel.getValue();
    const int sentBefore = synths[0]->getReceivedCount();
    rightClickAndChooseLearn (wheel);
    const auto identity = content->getTab (0)->getSynth().getIdentity();
    EXPECT_TRUE (testing_support::pumpUntil (
        [&] { return content->getMidiLearn().isLearning (identity, SynthCC::modulationWheel); }))
        << "the wheel's menu did not open";
    settle();
    EXPECT_EQ (wheel.getValue(), before);
    EXPECT_EQ (synths[0]->getReceivedCount(), sentBefore) << "nothing went to the synth";
}
