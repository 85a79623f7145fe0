/*
 * Tests how SynthModel routes a change: it is stored, sent to the link unless it came from the
 * synth, and told to every listener except its origin, where the origin is one of the model's
 * constants or the listener that made it. The fixture registers two page listeners for all
 * parameters and a binding for the cutoff alone, so each test can see who was told. Further tests
 * cover bad input, the synth asking for the volume, notes, compare mode between edited and stored
 * patches, patch dumps, listeners removed while being told, and differences from the stored patch.
 */
#include "model/SynthModel.h"

#include "model/RecordingLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using model_test::Bytes;
using model_test::cc;
using model_test::RecordingLink;

struct RecordingListener final : SynthModel::Listener
{
    void parameterChanged (int controller, int value) override { changes.push_back ({ controller, value }); }
    // A note-off is recorded with velocity -1, so a pair tells on from off.
    void noteChanged (int note, int velocity, bool on) override { notes.push_back ({ note, on ? velocity : -1 }); }
    void compareModeChanged (bool on) override { compareReports.push_back (on); }
    std::vector<std::pair<int, int>> changes;
    std::vector<std::pair<int, int>> notes;
    std::vector<bool> compareReports;
};

struct SynthModelTest : ::testing::Test
{
    SynthModelTest()
    {
        model.setLink (&link);
        model.addListener (page);
        model.addListener (otherPage);
        model.addParameterListener (SynthCC::filterCutoff, cutoffBinding);
    }

    SynthModel model;
    RecordingLink link;
    RecordingListener page, otherPage, cutoffBinding;
};
} // namespace

TEST_F (SynthModelTest, AChangeGoesOutOnceAndToEveryoneButItsOrigin)
{
    struct Case
    {
        const char* what;
        SynthModel::Origin origin;
        bool sent;
        int pageTold, otherPageTold, bindingTold;
    };
    // In the page row, page is the origin, so it hears nothing while the others hear once and
    // controller 34 value 52 goes out; only the synth's own change is not sent.
    const Case cases[] {
        { "from the synth", SynthModel::fromSynth, false, 1, 1, 1 },
        { "from a page", &page, true, 0, 1, 1 },
        { "from the cutoff binding", &cutoffBinding, true, 1, 1, 0 },
        { "from the program", SynthModel::fromProgram, true, 1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        link.sent.clear();
        for (auto* l : { &page, &otherPage, &cutoffBinding })
            l->changes.clear();

        model.set (SynthCC::filterCutoff, 52, c.origin);

        EXPECT_EQ (model.get (SynthCC::filterCutoff), 52);
        // The cutoff goes out as controller 34.
        EXPECT_EQ (link.sent, c.sent ? std::vector<Bytes> { cc (34, 52) } : std::vector<Bytes> {});
        EXPECT_EQ ((int)page.changes.size(), c.pageTold);
        EXPECT_EQ ((int)otherPage.changes.size(), c.otherPageTold);
        EXPECT_EQ ((int)cutoffBinding.changes.size(), c.bindingTold);
    }
}

TEST_F (SynthModelTest, AParameterListenerHearsOnlyItsParameter)
{
    model.set (SynthCC::filterResonance, 10, SynthModel::fromSynth);
    model.set (SynthCC::octave, 44, &page);
    EXPECT_TRUE (cutoffBinding.changes.empty());

    model.set (SynthCC::filterCutoff, 99, SynthModel::fromSynth);
    EXPECT_EQ (cutoffBinding.changes, (std::vector<std::pair<int, int>> { { 34, 99 } }));
}

TEST_F (SynthModelTest, BadNumbersAndValuesChangeNothing)
{
    // Values and controllers outside 0..127, note 128 and pitch bend 16384 are all expected to be
    // dropped: nothing stored, sent or told.
    for (auto [controller, value] : { std::pair { 34, 128 }, { 34, -1 }, { 128, 5 }, { -1, 5 } })
        model.set (controller, value, &page);
    model.playNote (128, 100, true, &page);
    model.setPitchBend (16384, &page);

    EXPECT_EQ (model.get (SynthCC::filterCutoff), 127); // the "INIT" value
    EXPECT_TRUE (link.sent.empty());
    EXPECT_TRUE (otherPage.changes.empty());
    EXPECT_TRUE (otherPage.notes.empty());
}

TEST_F (SynthModelTest, TheSynthAskingForTheVolumeGetsTheEditorsBack)
{
    model.set (SynthCC::volume, 90, &page);
    link.sent.clear();
    otherPage.changes.clear();

    // The synth reporting volume 0 does not overwrite the editor's 90: the model keeps 90, sends
    // it back and tells no page.
    model.set (SynthCC::volume, 0, SynthModel::fromSynth);

    EXPECT_EQ (model.get (SynthCC::volume), 90);
    EXPECT_EQ (link.sent, (std::vector<Bytes> { cc (7, 90) }));
    EXPECT_TRUE (otherPage.changes.empty());
}

TEST_F (SynthModelTest, NotesTravelLikeChanges)
{
    // The page's note goes out as note-on status 0x90 with its note and velocity; the synth's
    // note-off is not sent, yet the page hears it, and the other page hears both.
    model.playNote (48, 127, true, &page);
    model.playNote (48, 0, false, SynthModel::fromSynth);

    EXPECT_EQ (link.sent, (std::vector<Bytes> { { 0x90, 48, 127 } }));
    EXPECT_EQ (page.notes, (std::vector<std::pair<int, int>> { { 48, -1 } }));
    EXPECT_EQ (otherPage.notes, (std::vector<std::pair<int, int>> { { 48, 127 }, { 48, -1 } }));
}

TEST_F (SynthModelTest, CompareSwitchesBetweenTheEditedAndTheStoredSound)
{
    SynthModel::PatchValues stored {};
    stored[7] = 100; // position 7 is the cutoff
    model.loadPatch (stored, true, SynthModel::fromProgram);
    model.set (SynthCC::filterCutoff, 20, &page); // an edit

    link.sent.clear();
    // Switching is expected to send one message per patch parameter, the eighth being the cutoff
    // at its stored 100; the page that switched is not told, the other page once.
    model.setCompareMode (true, &page);

    // The stored sound plays and is shown; the edit waits.
    EXPECT_EQ (model.get (SynthCC::filterCutoff), 100);
    EXPECT_EQ (link.sent.size(), (size_t)PatchParameters::count);
    EXPECT_EQ (link.sent[7], cc (34, 100));
    EXPECT_EQ (model.getEditedPatch()[7], 20);
    EXPECT_EQ (model.getStoredPatch()[7], 100);
    EXPECT_EQ (otherPage.compareReports, (std::vector<bool> { true }));
    EXPECT_TRUE (page.compareReports.empty());

    // Changes while comparing land in the stored sound's set, and switching back brings the edit.
    model.set (SynthCC::filterCutoff, 101, SynthModel::fromSynth);
    model.setCompareMode (false, &page);
    EXPECT_EQ (model.get (SynthCC::filterCutoff), 20);
    EXPECT_EQ (model.getStoredPatch()[7], 101);
}

TEST_F (SynthModelTest, StoppingACompareKeepsTheStoredSoundAndSendsNothing)
{
    SynthModel::PatchValues stored {};
    stored[7] = 100;
    model.loadPatch (stored, true, SynthModel::fromProgram);
    model.set (SynthCC::filterCutoff, 20, &page);
    model.setCompareMode (true, &page);
    link.sent.clear();
    otherPage.changes.clear();

    // Stopping sends nothing and reports no parameter, since the synth already plays the stored
    // sound; the edited patch takes the stored values, so the edit of 20 is lost.
    model.stopComparing (&page);
    EXPECT_FALSE (model.isComparing());
    EXPECT_TRUE (link.sent.empty());
    EXPECT_TRUE (otherPage.changes.empty());
    EXPECT_EQ (otherPage.compareReports, (std::vector<bool> { true, false }));
    EXPECT_EQ (model.getEditedPatch()[7], 100) << "the edit is dropped";
    EXPECT_EQ (model.getStoredPatch()[7], 100);

    model.stopComparing (&page); // not comparing: nothing happens
    EXPECT_EQ (otherPage.compareReports.size(), 2u);
}

TEST_F (SynthModelTest, APatchDumpSetsBothSoundsAndSendsNothing)
{
    std::vector<int> dump (PatchParameters::count, 3);
    dump[7] = 64;
    // A dump sets the slot and both patches alike and tells listeners, but sends nothing.
    model.receivePatchDump (5, dump);

    EXPECT_TRUE (link.sent.empty());
    EXPECT_EQ (model.getPatchSlot(), 5);
    EXPECT_EQ (model.get (SynthCC::filterCutoff), 64);
    EXPECT_EQ (model.getStoredPatch(), model.getEditedPatch());
    EXPECT_EQ (cutoffBinding.changes, (std::vector<std::pair<int, int>> { { 34, 64 } }));

    // A short dump changes only what it holds.
    model.receivePatchDump (6, { 9 });
    // The one-value dump changes position 0 only; the cutoff at position 7 keeps 64.
    EXPECT_EQ (model.getPatch()[0], 9);
    EXPECT_EQ (model.getPatch()[7], 64);
}

// Two pages that each close the other when told: whichever is told first, the
// other has gone by then and is never called.
TEST_F (SynthModelTest, AListenerThatGoesWhileToldIsNotCalledAgain)
{
    // Each Leaving, when told, removes the other from both the all-parameter and the cutoff lists,
    // so exactly one of the two is told whichever list holds them.
    struct Leaving final : SynthModel::Listener
    {
        SynthModel* model = nullptr;
        Leaving* other = nullptr;
        int told = 0;
        void parameterChanged (int, int) override
        {
            ++told;
            model->removeListener (*other);
            model->removeParameterListener (SynthCC::filterCutoff, *other);
        }
    } first, second;
    first.model = second.model = &model;
    first.other = &second;
    second.other = &first;

    for (const bool perParameter : { false, true })
    {
        first.told = second.told = 0;
        if (perParameter)
        {
            model.addParameterListener (SynthCC::filterCutoff, first);
            model.addParameterListener (SynthCC::filterCutoff, second);
        }
        else
        {
            model.addListener (first);
            model.addListener (second);
        }
        model.set (SynthCC::filterCutoff, 1, SynthModel::fromSynth);
        EXPECT_EQ (first.told + second.told, 1) << perParameter;
        // Both are removed after each round, so the next round registers them fresh.
        for (auto* leaving : { &first, &second })
        {
            model.removeListener (*leaving);
            model.removeParameterListener (SynthCC::filterCutoff, *leaving);
        }
    }
}

TEST_F (SynthModelTest, ALoadedPatchDiffersInExactlyTheParametersChangedSince)
{
    SynthModel::PatchValues stored {};
    stored[7] = 100;
    model.loadPatch (stored, true, SynthModel::fromProgram);
    EXPECT_TRUE (model.getDifferences().empty());

    model.set (SynthCC::filterCutoff, 20, &page);
    model.set (SynthCC::octave, 22, SynthModel::fromSynth);
    // The volume is no patch parameter, so its change is no difference; the octave change from the
    // synth counts as one.
    model.set (SynthCC::volume, 99, &page); // no part of a sound

    const auto differences = model.getDifferences();
    ASSERT_EQ (differences.size(), 2u);
    EXPECT_EQ (differences[0].controller, SynthCC::filterCutoff); // patch order: position 7 before 26
    EXPECT_EQ (differences[0].stored, 100);
    EXPECT_EQ (differences[0].edited, 20);
    EXPECT_EQ (differences[1].controller, SynthCC::octave);
    // differsFromStored checks one controller against the stored patch.
    EXPECT_TRUE (model.differsFromStored (SynthCC::filterCutoff));
    EXPECT_FALSE (model.differsFromStored (SynthCC::filterResonance));

    // Comparing shows the stored sound but the difference stays what it is.
    model.setCompareMode (true, &page);
    EXPECT_EQ (model.getDifferences().size(), 2u);
}
