/*
 * Checks the undo history over the synth model: which changes become one step, what each step is
 * called and what undo and redo send back to the synth and the pages. The fixture links the model
 * to a recorder of sent MIDI, registers a listener standing for an open page and gives the history
 * a clock the test advances by hand, so grouping by time is deterministic. Changes go through the
 * model with a source: a page, the synth, or the program; ScopedStep groups everything inside it
 * into one step, optionally named. Tests cover step grouping, performance controls that make no
 * step, compare mode, blocking during a transfer and the memory bound.
 */
#include "model/SoundHistory.h"

#include "model/RecordingLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using model_test::Bytes;
using model_test::cc;
using model_test::RecordingLink;

// Records the last value the model reported for each controller, as a page would show it.
struct ShownValues final : SynthModel::Listener
{
    void parameterChanged (int controller, int value) override { shown[controller] = value; }
    std::map<int, int> shown;
};

constexpr int cutoff = SynthCC::filterCutoff;
constexpr int reso = SynthCC::filterResonance;

struct SoundHistoryTest : ::testing::Test
{
    // The link and the listener are set before any change, so every message and every notification
    // of the tests is caught.
    SoundHistoryTest()
    {
        model.setLink (&link);
        model.addListener (page);
        history.clock = [this] { return now; };
    }

    // The values that play now, and what the synth was last sent of each.
    int plays (int controller) const { return model.get (controller); }

    SynthModel model;
    RecordingLink link;
    ShownValues page;
    SoundHistory history { model };
    // The history reads time only through this value; steps of 300 ms join a knob turn, while 1500
    // ms or 5000 ms part steps.
    juce::uint32 now = 10000;
};
} // namespace

TEST_F (SoundHistoryTest, EachKindOfChangeIsOneStepUndoneAndRedoneOnTheSynthAndThePages)
{
    // Every case ends undone, so this starting value, 127 by the step names, holds before each
    // one.
    const int before = plays (cutoff);
    SynthModel::PatchValues patch {};
    patch[7] = 11; // the cutoff
    patch[6] = 22; // the resonance
    // Positions are those of the patch parameter list; position 7 holds the cutoff, as in the
    // patch above.
    std::vector<int> dump (PatchParameters::count, 0);
    dump[7] = 33;

    struct Case
    {
        const char* what;
        std::function<void (SoundHistoryTest&)> change;
        juce::String name;
        int cutoffAfter;
    };
    const Case cases[] {
        { "a page change", [] (auto& t) { t.model.set (cutoff, 60, &t.page); }, "CUTOFF 127 -> 60", 60 },
        { "a synth knob turned",
          [] (auto& t)
          {
              for (int v : { 100, 90, 80 })
              {
                  t.model.set (cutoff, v, SynthModel::fromSynth);
                  // Three synth messages 300 ms apart are one turn, named from the first old value
                  // to the last new one.
                  t.now += 300;
              }
          },
          "CUTOFF 127 -> 80", 80 },
        { "a drag",
          [] (auto& t)
          {
              const SynthModel::ScopedStep gesture (t.model);
              for (int v : { 120, 110, 70 })
              {
                  t.model.set (cutoff, v, &t.page);
                  t.now += 5000; // a slow drag is still one step
              }
          },
          "CUTOFF 127 -> 70", 70 },
        { "a patch loaded",
          [patch] (auto& t)
          {
              // The step's name replaces the one the history would derive from the changed values.
              const SynthModel::ScopedStep step (t.model, "LOAD BASS + LEAD / FAT SAW BASS");
              t.model.loadPatch (patch, true, SynthModel::fromProgram);
          },
          "LOAD BASS + LEAD / FAT SAW BASS", 11 },
        { "the synth's own patch", [dump] (auto& t) { t.model.receivePatchDump (3, dump); }, "SYNTH PATCH 4", 33 },
    };

    // Each case is changed, undone, redone and undone again, so the next case starts from the same
    // state.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.change (*this);
        ASSERT_TRUE (history.canUndo());
        EXPECT_EQ (history.getUndoDescription(), c.name);

        // Cleared so the search below finds only what the undo sent.
        link.sent.clear();
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (plays (cutoff), before);
        EXPECT_EQ (page.shown[cutoff], before);
        EXPECT_NE (std::find (link.sent.begin(), link.sent.end(), cc (cutoff, before)), link.sent.end())
            << "the synth plays the old value again";
        // Each case, whatever number of messages it made, must leave exactly one step behind it.
        EXPECT_FALSE (history.canUndo()) << "one step, not one per message";

        ASSERT_TRUE (history.redo());
        EXPECT_EQ (plays (cutoff), c.cutoffAfter);
        EXPECT_EQ (page.shown[cutoff], c.cutoffAfter);
        ASSERT_TRUE (history.undo());
        // After the last undo there may be a redo but no undo left, or the next case would find an
        // old step.
        EXPECT_FALSE (history.canRedo() && history.canUndo());
        // Moves time on so the next case's first change cannot join this one.
        now += 5000;
    }
}

TEST_F (SoundHistoryTest, KnobTurnsApartOrOfOtherParametersAreSeparateSteps)
{
    model.set (cutoff, 100, SynthModel::fromSynth);
    now += 1500;
    model.set (cutoff, 90, SynthModel::fromSynth); // after a pause
    now += 100;
    model.set (reso, 5, SynthModel::fromSynth); // another knob
    now += 100;
    model.set (cutoff, 80, SynthModel::fromSynth); // back: something else came between

    // Newest first: the pause of 1500 ms split the first two cutoff changes, and the resonance
    // change between them split the last one off.
    const char* expected[] { "CUTOFF 90 -> 80", "RESO 0 -> 5", "CUTOFF 100 -> 90", "CUTOFF 127 -> 100" };
    for (auto* name : expected)
    {
        EXPECT_EQ (history.getUndoDescription(), name);
        history.undo();
    }
    EXPECT_FALSE (history.canUndo());
    EXPECT_EQ (plays (cutoff), 127);
}

// The modulation wheel from the synth and volume from a page change the sound being played but
// make no step.
TEST_F (SoundHistoryTest, APerformanceControlIsNoStepAndAnUndoneChangeIsNotRecordedAgain)
{
    model.set (SynthCC::modulationWheel, 90, SynthModel::fromSynth);
    model.set (SynthCC::volume, 90, &page);
    // The undone cutoff change is not recorded again by the model's change back, so nothing
    // remains to undo.
    EXPECT_FALSE (history.canUndo());

    model.set (cutoff, 10, &page);
    history.undo();
    EXPECT_FALSE (history.canUndo());
    EXPECT_TRUE (history.canRedo());

    // A new change after an undo replaces what could be redone.
    model.set (reso, 10, &page);
    EXPECT_FALSE (history.canRedo());
}

TEST_F (SoundHistoryTest, CompareIsAStepThatSwitchesBack)
{
    SynthModel::PatchValues stored {};
    stored[7] = 100;
    model.loadPatch (stored, true, SynthModel::fromProgram);
    now += 5000;
    model.set (cutoff, 20, &page);
    // Switching compare on is its own step, above the cutoff change.
    model.setCompareMode (true, &page);
    EXPECT_EQ (history.getUndoDescription(), "COMPARE ON");

    history.undo();
    EXPECT_FALSE (model.isComparing());
    EXPECT_EQ (plays (cutoff), 20);
    // The second undo reaches the cutoff change and restores the loaded 100.
    history.undo();
    EXPECT_EQ (plays (cutoff), 100);
}

TEST_F (SoundHistoryTest, ATransferRefusesUndoAndRedo)
{
    int told = 0;
    history.onChange = [&] { ++told; };
    model.set (cutoff, 10, &page);
    // While blocked the history reports nothing to undo, refuses to undo and gives an empty name,
    // but keeps the step for later.
    history.setBlocked (true);

    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.undo());
    EXPECT_EQ (plays (cutoff), 10);
    EXPECT_EQ (history.getUndoDescription(), "");

    history.setBlocked (false);
    EXPECT_TRUE (history.undo());
    // onChange fires once for the recorded change, once for each block state and once for the
    // undo.
    EXPECT_EQ (told, 4) << "the change, blocked, unblocked, undone";
}

TEST_F (SoundHistoryTest, HoldsAtLeastTwoHundredStepsInBoundedMemory)
{
    SynthModel::PatchValues patch {};
    for (int i = 0; i < 1000; ++i)
    {
        // Values shift by one with each load, so every load changes every position and makes a
        // full step.
        for (size_t k = 0; k < patch.size(); ++k)
            patch[k] = (int)(i + k) % 128;
        const SynthModel::ScopedStep step (model, "LOAD " + juce::String (i));
        model.loadPatch (patch, true, SynthModel::fromProgram);
    }
    // The bound counts stored parameter changes, not steps, so old steps must be dropped as new
    // ones come.
    EXPECT_LE (history.getStoredChanges(), SoundHistory::minimumSteps * PatchParameters::count);

    int steps = 0;
    while (history.undo())
        ++steps;
    // At least the minimum number of loads can be undone, but fewer than all 1000 remain.
    EXPECT_GE (steps, SoundHistory::minimumSteps);
    EXPECT_LT (steps, 1000);
}
