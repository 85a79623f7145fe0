/*
 * Tests MIDI learn at three levels. The first is the value a learned controller gives each kind of
 * parameter in each mode. The second is a learn session on its own, with its timeout, cancel, the
 * question when a CC is already taken, and the grouping of a knob's turns. The last two are
 * ProgramSettings keeping transfer settings and mappings across instances, and a learn through the
 * whole program, where a simulated controller port moves a synth's parameter. LearnOnItsOwn gives
 * MidiLearn a hand-set clock, so timeouts are tested by moving `now` and calling checkWaits
 * instead of waiting.
 */
#include "main/ContentTestSupport.h"

#include "midilearn/MidiLearn.h"
#include "settings/ProgramSettings.h"

namespace
{
using Mode = MidiLearnMapping::Mode;
} // namespace

TEST (MidiLearnMapping, ScalesAControllersValueToTheParametersRangeAndZones)
{
    // Each row is a parameter, a mode, the incoming CC value, the parameter's current value and
    // the expected target, where nullopt means nothing moves. Parameter 38 has six choices, 10, 30
    // up to 110. Absolute 64 falls in the fourth of six equal zones of 0 to 127, so the target is
    // 70. Relative modes add to the current value and stop at the ends. In two's complement, 125
    // means -3, so 60 goes to 57. In binary offset, 66 means +2, so 60 goes to 62.
    const struct
    {
        const char* what;
        int parameter;
        Mode mode;
        int controllerValue, current;
        std::optional<int> expected;
    } rows[] {
        { "continuous, absolute", 34, Mode::absolute, 77, 0, 77 },
        { "choice: the bottom of the travel is the first choice", 38, Mode::absolute, 0, 90, 10 },
        { "choice: the top is the last", 38, Mode::absolute, 127, 10, 110 },
        { "choice: six equal zones, 64 is the fourth", 38, Mode::absolute, 64, 10, 70 },
        { "switch below the middle is off", 32, Mode::absolute, 63, 127, 0 },
        { "switch from the middle up is on", 32, Mode::absolute, 64, 0, 127 },
        { "octave holds only its steps", 40, Mode::absolute, 127, 0, 127 },
        { "octave: seven equal zones, 40 is the third", 40, Mode::absolute, 40, 0, 44 },
        { "sync takes only its four codes", 86, Mode::absolute, 100, 20, 110 },
        { "two's complement up", 34, Mode::relativeTwosComplement, 3, 60, 63 },
        { "two's complement down", 34, Mode::relativeTwosComplement, 125, 60, 57 },
        { "two's complement stops at the top", 34, Mode::relativeTwosComplement, 10, 125, 127 },
        { "binary offset up", 34, Mode::relativeBinaryOffset, 66, 60, 62 },
        { "binary offset down stops at 0", 34, Mode::relativeBinaryOffset, 0, 5, 0 },
        { "binary offset 64 does not move", 34, Mode::relativeBinaryOffset, 64, 60, std::nullopt },
        { "relative on a choice steps one choice", 38, Mode::relativeTwosComplement, 1, 30, 50 },
        { "relative on a choice stops at the last", 38, Mode::relativeTwosComplement, 5, 90, 110 },
        { "relative on the octave steps one octave down", 40, Mode::relativeBinaryOffset, 63, 66, 44 },
        { "relative on a switch turns it on", 32, Mode::relativeTwosComplement, 1, 0, 127 },
        { "five waves: the top is noise", 17, Mode::absolute, 127, 10, 110 },
        { "five waves: 40 is in the second zone", 17, Mode::absolute, 40, 110, 30 },
        { "a pulse of any width is the pulse: one step down is saw", 16, Mode::relativeTwosComplement, 127, 100, 50 },
        { "absolute onto the pulse sends the pulse's own value", 16, Mode::absolute, 127, 10, 77 },
        { "LFO shape: one step up from sine is sine inverted", 39, Mode::relativeBinaryOffset, 65, 10, 20 },
        { "LFO shape: eight zones, 127 is square inverted", 39, Mode::absolute, 127, 10, 122 },
        { "the wheel's destination: eight zones, 16 is the second", 42, Mode::absolute, 16, 0, 16 },
        { "an unknown parameter moves nothing", 21, Mode::absolute, 10, 0, std::nullopt },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The current value is passed because relative modes step from it and choice parameters
        // step by whole choices.
        EXPECT_EQ (MidiLearnMapping::targetValue (row.parameter, row.mode, row.controllerValue, row.current),
                   row.expected);
    }
}

struct LearnOnItsOwn : ::testing::Test
{
    juce::MidiMessage cc (int controller, int value)
    {
        // Channel 1. These tests match mappings by port and controller number.
        return juce::MidiMessage::controllerEvent (1, controller, value);
    }

    // The clock MidiLearn reads. Only the tests advance it.
    double now = 0.0;
    SynthModel model;
    // Only the identity "synth" resolves to the fixture's model. Any other identity finds none.
    MidiLearn learn { [this] (const juce::String& identity) { return identity == "synth" ? &model : nullptr; },
                      [this] { return now; } };
};

TEST_F (LearnOnItsOwn, ALearnThatHearsNothingForTenSecondsEndsAndEscapeCancels)
{
    learn.startLearning ("synth", 34);
    // One ms short of the timeout the learn is still waiting, and at exactly the timeout it ends,
    // so the limit is inclusive.
    now = MidiLearn::learnTimeoutMs - 1;
    learn.checkWaits();
    EXPECT_TRUE (learn.isLearning ("synth", 34));
    now = MidiLearn::learnTimeoutMs;
    learn.checkWaits();
    EXPECT_FALSE (learn.isLearning());
    // After it ended, the controller's CC is not taken.
    EXPECT_FALSE (learn.foreignControlChange ("Knobs", cc (74, 1)));
    EXPECT_TRUE (learn.getMappings().empty());

    learn.startLearning ("synth", 34);
    // After a cancel, as after a timeout, the next CC is not taken and no mapping is made.
    learn.cancelLearning();
    EXPECT_FALSE (learn.foreignControlChange ("Knobs", cc (74, 1)));
    EXPECT_TRUE (learn.getMappings().empty());
}

TEST_F (LearnOnItsOwn, ACcAlreadyMappedIsMovedOnlyWhenTheUserSaysSo)
{
    learn.startLearning ("synth", 34);
    // This CC completes the learn, mapping port Knobs, CC 74 to parameter 34.
    learn.foreignControlChange ("Knobs", cc (74, 1));
    ASSERT_EQ (learn.getMappings().size(), 1u);

    bool answer = false;
    int asked = 0;
    // The question gets the existing mapping, the wanted one and a reply callback. Answering false
    // keeps the old mapping.
    learn.setMoveQuestion (
        [&] (const MidiLearnMapping& existing, const MidiLearnMapping& wanted, auto reply)
        {
            ++asked;
            EXPECT_EQ (existing.parameter, 34);
            EXPECT_EQ (wanted.parameter, 35);
            reply (answer);
        });

    learn.startLearning ("synth", 35);
    learn.foreignControlChange ("Knobs", cc (74, 2));
    EXPECT_EQ (asked, 1);
    ASSERT_EQ (learn.getMappings().size(), 1u);
    EXPECT_EQ (learn.getMappings()[0].parameter, 34);

    // Answered yes, the mapping moves to 35 instead of being added beside it, so there is still
    // one.
    answer = true;
    learn.startLearning ("synth", 35);
    learn.foreignControlChange ("Knobs", cc (74, 2));
    ASSERT_EQ (learn.getMappings().size(), 1u);
    EXPECT_EQ (learn.getMappings()[0].parameter, 35);

    // Another port's CC 74 is another knob: no question.
    learn.startLearning ("synth", 34);
    learn.foreignControlChange ("Faders", cc (74, 2));
    // The count stays at 2 from the two questions above, because port Knobs and port Faders don't
    // clash on the same CC.
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (learn.getMappings().size(), 2u);
}

TEST_F (LearnOnItsOwn, TheTurnsOfAKnobAreOneStepUntilItRests)
{
    int began = 0, ended = 0;
    // Counts the model's step notifications, so the test can see whether turns are grouped into
    // one step.
    struct Steps final : SynthModel::Listener
    {
        int& began;
        int& ended;
        Steps (int& b, int& e)
            : began (b)
            , ended (e)
        {
        }
        void stepBegan (const juce::String&) override { ++began; }
        void stepEnded() override { ++ended; }
    } steps { began, ended };
    model.addListener (steps);

    learn.startLearning ("synth", 34);
    // This first CC only completes the learn. The turns below come 50 ms apart, each one taken.
    learn.foreignControlChange ("Knobs", cc (74, 0));
    for (int v = 10; v <= 50; v += 10)
    {
        now += 50;
        EXPECT_TRUE (learn.foreignControlChange ("Knobs", cc (74, v)));
        learn.checkWaits();
    }
    // In absolute mode, CC 50 sets continuous parameter 34 to 50, and all five turns began a
    // single step that is still open.
    EXPECT_EQ (model.get (34), 50);
    EXPECT_EQ (began, 1);
    EXPECT_EQ (ended, 0);
    // Only a rest of gestureEndMs after the last turn ends the step.
    now += MidiLearn::gestureEndMs;
    learn.checkWaits();
    EXPECT_EQ (ended, 1);
    model.removeListener (steps);
}

TEST (ProgramSettings, KeepsTransferSettingsPerSynthAndMappingsAcrossStarts)
{
    const auto folder = content_test::makeScratchFolder();
    {
        ProgramSettings settings (folder);
        // The defaults for a synth that has never been set: no pause and a 3000 ms answer timeout.
        EXPECT_EQ (settings.getTransfer ("a").pauseMs, 0);
        EXPECT_EQ (settings.getTransfer ("a").answerTimeoutMs, 3000);
        settings.setTransfer ("a", { 120, 8000 });
        // Read back below, 9999 becomes 500 and 10 becomes 1000.
        settings.setTransfer ("b", { 9999, 10 }); // brought into range
        MidiLearnMapping mapping;
        mapping.port = "Knobs";
        mapping.controller = 74;
        mapping.synth = "a";
        mapping.parameter = 34;
        mapping.mode = Mode::relativeBinaryOffset;
        settings.setMappings ({ mapping });
    }
    // A second instance on the same folder, made after the first is gone, sees what the first one
    // set.
    ProgramSettings again (folder);
    EXPECT_EQ (again.getTransfer ("a").pauseMs, 120);
    EXPECT_EQ (again.getTransfer ("a").answerTimeoutMs, 8000);
    EXPECT_EQ (again.getTransfer ("b").pauseMs, 500);
    EXPECT_EQ (again.getTransfer ("b").answerTimeoutMs, 1000);
    const auto mappings = again.getMappings();
    ASSERT_EQ (mappings.size(), 1u);
    EXPECT_EQ (mappings[0].port, "Knobs");
    EXPECT_EQ (mappings[0].parameter, 34);
    EXPECT_EQ (mappings[0].mode, Mode::relativeBinaryOffset);

    // A damaged entry is left out, the rest kept.
    juce::XmlElement element ("MAPPING");
    element.setAttribute ("port", "Knobs");
    // An element with only a port lacks the rest of a mapping, so fromXml rejects it instead of
    // filling in values.
    EXPECT_FALSE (MidiLearnMapping::fromXml (element).has_value());
    folder.deleteRecursively();
}

// The whole program on virtual ports: a simulated synth and a simulated
// controller (a port that is no synth).
struct LearnOnTheLink : content_test::ContentFixture
{
    LearnOnTheLink()
    {
        addSynth (1);
        identified = tickUntilIdentified (1);
        // A port that is no synth, named here by its first name only.
        controller = ports.plug ("Knob Box", "");
        // One tick rescans the ports, so the manager sees the new port.
        content->getManager().timerCallback(); // the scan finds the controller
        settle();
    }

    void turn (int cc, int value)
    {
        // Delivered as if the controller sent it. Settling lets the program handle it before the
        // test checks.
        ports.sendToProgram (controller, juce::MidiMessage::controllerEvent (1, cc, value));
        settle();
    }

    juce::String identity() { return content->getTab (0)->getSynth().getIdentity(); }

    VirtualMidiPorts::PlugId controller = 0;
    bool identified = false;
};

TEST_F (LearnOnTheLink, ALearnedKnobMovesTheParameterThroughTheModelUntilForgotten)
{
    ASSERT_TRUE (identified);
    auto& learn = content->getMidiLearn();
    learn.startLearning (identity(), 34);
    // This turn only completes the learn and creates the mapping.
    turn (74, 3);
    ASSERT_FALSE (learn.isLearning());
    ASSERT_NE (learn.findMapping (identity(), 34), nullptr);

    // In absolute mode, value 100 on CC 74 sets parameter 34 to 100. The synth gets the value
    // later, hence settleUntil.
    turn (74, 100);
    EXPECT_EQ (tab (0).getModel().get (34), 100);
    EXPECT_TRUE (settleUntil ([&] { return synths[0]->getControllerValue (34) == 100; }));
    // The learned CC itself never reached the synth: only the parameter's own.
    for (const auto& message : synths[0]->getReceived())
        EXPECT_FALSE (message.isController() && message.getControllerNumber() == 74);

    // Relative, binary offset: 66 is two up.
    learn.setMode (identity(), 34, Mode::relativeBinaryOffset);
    // Binary offset: 66 is +2, so 100 becomes 102.
    turn (74, 66);
    EXPECT_EQ (tab (0).getModel().get (34), 102);

    // Kept in the settings file.
    EXPECT_EQ (ProgramSettings (folder.getChildFile ("PeltoApp")).getMappings().size(), 1u);

    // Forgetting the mapping also removes it from the settings file, as a fresh ProgramSettings
    // read shows, and later turns of CC 74 move nothing.
    learn.forget (identity(), 34);
    turn (74, 10);
    EXPECT_EQ (tab (0).getModel().get (34), 102);
    EXPECT_TRUE (ProgramSettings (folder.getChildFile ("PeltoApp")).getMappings().empty());
}
