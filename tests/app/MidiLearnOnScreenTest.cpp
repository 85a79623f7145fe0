#include "main/ContentTestSupport.h"

#include "gui/synth/PeltoSynthFilterSection.h"

using namespace content_test;

namespace
{
// Windows opened under Xvfb need no application object; without this, JUCE's
// X error handler would look for one and end the program.
const bool noApplication = []
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();

juce::String xdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    if (!process.start (command))
        return "xdotool is missing (scripts/setup.sh)";
    testing_support::pumpUntil ([&] { return !process.isRunning(); }, 10000);
    return process.readAllProcessOutput().trim();
}

struct MidiLearnOnScreen : ContentFixture
{
    ~MidiLearnOnScreen() override
    {
        if (content != nullptr && content->isOnDesktop())
            content->removeFromDesktop();
    }
};
} // namespace

// Under Xvfb (PELTO_MIDI_LEARN_TEST set): a right-click on CUTOFF, LEARN chosen
// in its menu with the keys, and a knob of a simulated controller then moves
// CUTOFF on the synth.
TEST_F (MidiLearnOnScreen, RightClickCutoffLearnAndAControllersKnobMovesCutoffOnTheSynth)
{
    if (juce::SystemStats::getEnvironmentVariable ("PELTO_MIDI_LEARN_TEST", {}).isEmpty())
        GTEST_SKIP() << "runs under Xvfb with PELTO_MIDI_LEARN_TEST set";

    content->setBounds (20, 20, 1092, 780);
    content->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    content->setVisible (true);
    content->toFront (true);
    addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));
    const auto knobBox = ports.plug ("Knob Box", "");
    content->getManager().timerCallback();
    settle();

    auto& cutoff = page<PeltoSynthFilterSection> (0, PeltoSynthSection::filterSlot).getCutoffSlider();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return cutoff.isShowing(); }));
    const auto window = juce::String ((juce::pointer_sized_int)content->getPeer()->getNativeHandle());
    xdotool ({ "windowfocus", "--sync", window });
    const double before = cutoff.getValue();
    const auto at = cutoff.localPointToGlobal (cutoff.getLocalBounds().getCentre());
    xdotool ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y), "click", "3" });
    testing_support::pumpFor (500);
    EXPECT_EQ (cutoff.getValue(), before) << "a right-click leaves the value alone";
    xdotool ({ "key", "Down" });
    testing_support::pumpFor (100);
    xdotool ({ "key", "Return" });
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return content->getMidiLearn().isLearning(); }))
        << "LEARN was not chosen";

    ports.sendToProgram (knobBox, juce::MidiMessage::controllerEvent (1, 74, 3));
    ASSERT_TRUE (settleUntil ([&] { return !content->getMidiLearn().isLearning(); }));
    ports.sendToProgram (knobBox, juce::MidiMessage::controllerEvent (1, 74, 111));
    EXPECT_TRUE (settleUntil ([&] { return synths[0]->getControllerValue (34) == 111; }));
    EXPECT_EQ (cutoff.getValue(), 111.0);
}
