/*
 * Tests SoundMaker's mutate, randomise, again and blend actions on a SynthModel whose outgoing
 * messages a RecordingLink collects, and tests SoundLocks on its own. The fixture loads the
 * initial patch as a dump, makes that the start of the SoundHistory and then empties the link's
 * record, so each test starts from the loaded sound with nothing sent. The history and the maker
 * read the fixture's now through their clocks, and the maker reads pauseMs as the port's pause, so
 * tests drive time and pause by assigning those fields. Expected sounds come from calling
 * SoundMutator with the same start, amount and seed.
 */
#include "model/SoundMaker.h"

#include "model/RecordingLink.h"

#include <gtest/gtest.h>

namespace
{
using model_test::RecordingLink;
using Sound = SoundMaker::Sound;

constexpr int cutoff = SynthCC::filterCutoff;
constexpr int resonance = SynthCC::filterResonance;

// Reads as many values as a Sound holds, position by position, so values must hold at least that
// many.
Sound soundOf (const SynthModel::PatchValues& values)
{
    Sound sound {};
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = (juce::uint16)values[i];
    return sound;
}

// A sound every value of which is set, as the library holds one.
Sound librarySound (int base)
{
    Sound sound {};
    // Position i starts at (base + 7i) mod 128, e.g. base 3 gives 3, 10, 17 and wraps past 127,
    // before randomise turns it into a full sound seeded by base.
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = (juce::uint16) ((base + (int)i * 7) % 128);
    // Stepped values as the synth reads them.
    return SoundMutator::randomise (sound, (juce::uint32)base);
}

// As the window starts: the synth identified, its sound reported, the history starting there.
struct SoundMakerTest : ::testing::Test
{
    SoundMakerTest()
    {
        model.setLink (&link);
        // Both clocks capture this and return now when called, so one assignment to now moves the
        // history and the maker together.
        history.clock = [this] { return now; };
        maker.clock = [this] { return now; };
        std::vector<int> dump;
        for (int i = 0; i < PatchParameters::count; ++i)
            dump.push_back (PatchParameters::initialPatchValues[(size_t)i]);
        // startHere comes after the dump, so the loaded sound is where undoing stops, and clearing
        // the link last drops whatever the setup sent.
        model.receivePatchDump (0, dump);
        history.startHere();
        link.sent.clear();
    }

    Sound plays() const { return soundOf (model.getPatch()); }

    SynthModel model;
    RecordingLink link;
    SoundHistory history { model };
    int pauseMs = 0;
    // maker is built from model, history and the pause lambda, all declared above it; now is
    // declared later but is read only when a clock is called.
    SoundMaker maker { model, history, [this] { return pauseMs; } };
    juce::uint32 now = 50000;
};
} // namespace

TEST_F (SoundMakerTest, MutateAndRandomAreOneUndoStepEachKeepLocksAndRepeatBySeed)
{
    maker.getLocks().setLocked (cutoff, true);
    const auto start = plays();

    struct Case
    {
        const char* name;
        std::function<bool()> act;
        std::function<Sound()> expected;
    };
    const std::vector<Case> cases {
        { "MUTATE 40% SEED 77", [&] { return maker.mutate (40, 77); },
          [&] { return SoundMutator::mutate (start, 40, 77, maker.getLocks().getLocks()); } },
        { "RANDOM SEED 78", [&] { return maker.randomise (78); },
          [&] { return SoundMutator::randomise (start, 78, maker.getLocks().getLocks()); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // act returns whether anything was made; each case undoes its own change, so the second
        // case starts from start again.
        ASSERT_TRUE (c.act());
        EXPECT_EQ (plays(), c.expected()) << "the seed gives the same sound as the mutator";
        EXPECT_NE (plays(), start);
        EXPECT_EQ (plays()[(size_t)PatchParameters::positionOf (cutoff)],
                   start[(size_t)PatchParameters::positionOf (cutoff)]);
        EXPECT_EQ (maker.getStatus(), c.name) << "the status names the seed";
        EXPECT_EQ (history.getUndoDescription(), c.name);
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (plays(), start) << "one undo takes the whole of it back";
        EXPECT_FALSE (history.canUndo());
    }
    EXPECT_FALSE (link.sent.empty()) << "the synth heard every change";
}

TEST_F (SoundMakerTest, AgainUndoesTheLastMutateAndMutatesAnew)
{
    const auto start = plays();
    ASSERT_TRUE (maker.mutate (30, 5));
    // again replaces the last mutate instead of stacking on it, which the single undo below shows.
    ASSERT_TRUE (maker.again (6));
    EXPECT_EQ (plays(), SoundMutator::mutate (start, 30, 6)) << "from the sound before the mutate, same amount";
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (plays(), start) << "the first mutate is gone from the history";
    EXPECT_FALSE (history.canUndo());

    // An edit after the mutate stays: AGAIN starts from it.
    ASSERT_TRUE (maker.mutate (30, 5));
    model.set (resonance, 3, SynthModel::fromProgram);
    const auto edited = plays();
    ASSERT_TRUE (maker.again (9));
    EXPECT_EQ (plays(), SoundMutator::mutate (edited, 30, 9));
}

TEST_F (SoundMakerTest, NothingIsMadeWhileComparingOrWhileATransferHoldsTheSound)
{
    const auto start = plays();
    // A blocked history refuses a mutate and a blend start; compare mode then refuses randomise
    // and puts COMPARE into the status, and the last check shows none of these changed the sound.
    history.setBlocked (true);
    EXPECT_FALSE (maker.mutate (50, 1));
    EXPECT_FALSE (maker.beginBlend (librarySound (1), librarySound (2), "BLEND"));
    history.setBlocked (false);
    model.setCompareMode (true, SynthModel::fromProgram);
    EXPECT_FALSE (maker.randomise (1));
    EXPECT_TRUE (maker.getStatus().contains ("COMPARE"));
    model.setCompareMode (false, SynthModel::fromProgram);
    EXPECT_EQ (plays(), start);
}

TEST_F (SoundMakerTest, BlendEndsExactlyOnAOrBAndIsOneUndoStepOnRelease)
{
    const auto a = librarySound (3), b = librarySound (90);
    const auto start = plays();
    // Each round ends the drag on one end, 0 or 1, after middle positions with now stepped 100
    // between moves; the closing undo lets the second round begin like the first.
    for (const double end : { 0.0, 1.0 })
    {
        SCOPED_TRACE (end);
        ASSERT_TRUE (maker.beginBlend (a, b, "BLEND A / B"));
        for (double p : { 0.2, 0.7, 0.4, end })
        {
            now += 100;
            maker.moveBlend (p);
        }
        maker.endBlend();
        EXPECT_EQ (plays(), end == 0.0 ? a : b);
        EXPECT_EQ (history.getUndoDescription(), "BLEND A / B");
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (plays(), start);
        EXPECT_FALSE (history.canUndo());
    }
}

TEST_F (SoundMakerTest, BlendSendsNoFasterThanThePortCarriesAndEndsOnTheLatestPosition)
{
    const auto a = librarySound (3), b = librarySound (90);
    // The pause a slow interface needs between messages, and how often the synth must still follow in a second.
    for (const auto [pause, leastSends] : { std::pair { 0, 20 }, std::pair { 20, 2 } })
    {
        SCOPED_TRACE (pause);
        pauseMs = pause;
        ASSERT_TRUE (maker.beginBlend (a, b, "BLEND"));
        link.sent.clear();
        // The blend-send count is read as a difference, so sends from before this round do not
        // count.
        const int sendsBefore = maker.getBlendSends();

        // A fast hand: a move every millisecond for a second, the page's timer every 5 ms.
        const juce::uint32 began = now;
        juce::uint32 portFreeAt = now;
        size_t counted = 0;
        for (int ms = 1; ms <= 1000; ++ms)
        {
            ++now;
            // The target swings between 0 and 1 along a sine with a cycle of about 314 ms, so
            // nearly every move asks for a new position.
            maker.moveBlend (0.5 + 0.5 * std::sin (ms / 50.0));
            if (ms % 5 == 0)
                maker.flushBlend();
            // What went out now must fit after what the port still carried.
            if (link.sent.size() > counted)
            {
                // The signed cast turns a send before portFreeAt into a negative difference rather
                // than a huge unsigned one.
                EXPECT_GE ((juce::int32) (now - portFreeAt), 0) << "sent while the port was busy, at " << ms;
                const auto burst = link.sent.size() - counted;
                // A burst of n messages keeps the port busy for n times (portMsPerMessage + pause)
                // ms, rounded up; e.g. with pause 20, two messages hold it for ceil(2 ·
                // (portMsPerMessage + 20)) ms.
                portFreeAt = now + (juce::uint32)std::ceil ((double)burst * (SoundMaker::portMsPerMessage + pause));
                counted = link.sent.size();
            }
        }
        const double carried = (double)link.sent.size() * (SoundMaker::portMsPerMessage + pause);
        // The port time of all messages may exceed the elapsed time by at most 32 messages' worth.
        EXPECT_LE (carried, (double)(now - began) + 32 * (SoundMaker::portMsPerMessage + pause))
            << "no more than the port carries in that time";
        EXPECT_GE (maker.getBlendSends() - sendsBefore, leastSends) << "yet the synth follows the hand";

        maker.moveBlend (0.3);
        maker.endBlend();
        EXPECT_EQ (plays(), SoundMutator::blend (a, b, 0.3)) << "the last position always lands";
        // Undoing the blend returns to the start sound, so the next pause begins from the same
        // place.
        history.undo();
    }
}

// Setting the same lock twice is reported once, controller 127 is no patch parameter and is
// ignored, and getLocks is indexed by patch position, not by controller number.
TEST (SoundLocks, OnlyPatchParametersLockAndListenersHearEachChangeOnce)
{
    struct Heard final : SoundLocks::Listener
    {
        void lockChanged (int controller, bool locked) override { changes.push_back ({ controller, locked }); }
        std::vector<std::pair<int, bool>> changes;
    } heard;
    SoundLocks locks;
    locks.addListener (heard);
    locks.setLocked (cutoff, true);
    locks.setLocked (cutoff, true);
    locks.setLocked (127, true); // no patch parameter
    EXPECT_TRUE (locks.isLocked (cutoff));
    EXPECT_FALSE (locks.isLocked (127));
    EXPECT_EQ (locks.countLocked(), 1);
    EXPECT_TRUE (locks.getLocks()[(size_t)PatchParameters::positionOf (cutoff)]);
    locks.setLocked (cutoff, false);
    EXPECT_EQ (heard.changes, (std::vector<std::pair<int, bool>> { { cutoff, true }, { cutoff, false } }));
    locks.removeListener (heard);
}
