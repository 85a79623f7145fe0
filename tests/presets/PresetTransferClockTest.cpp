// The answer time-out of the PRESET page's transfers, measured on a manual clock.

#include "common/ManualClock.h"
#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Waits for one answer after another: each awaited() names the step it is at.
class Steps final : public PresetTransfer
{
public:
    // Gives the step a name only; the step count starts at 0, so the first wait is for "step 0".
    Steps (Host& host, const juce::String& name)
        : PresetTransfer (host, name)
    {
    }

    // Stands in for one answer from the synth. It moves the count on first, so awaited() already
    // names the next step when awaitAnswer() starts the next wait, which the first test expects to
    // get the whole time-out again.
    void answer()
    {
        ++step;
        awaitAnswer();
    }
    // The second test expects the host to record this end as "Done: DONE".
    void finish() { succeed ("DONE", "done"); }

private:
    // start() leads here, so the first wait begins at once.
    void begin() override { awaitAnswer(); }
    bool handlePatchName (int, const juce::String&) override { return false; }
    // The step name reaches the failure text. After one answer() it is "step 1", which the
    // expected message shows as "STEP 1".
    juce::String awaited() const override { return "step " + juce::String (step); }

    int step = 0;
};

// A host whose only kept effect is transferEnded. Every other call is empty, so the tests see
// nothing but the end line of each transfer.
struct RecordingHost final : PresetTransfer::Host
{
    void sendToSynth (const juce::MidiMessage&) override {}
    void sendLibraryPatch (int, int) override {}
    void sendPatch (const PatchContent&) override {}
    int synthSlot() const override { return 0; }
    void playCurrentSound() override {}
    // A transfer that asks for the library fails the test and stops the process, since no manager
    // exists to return.
    LocalPatchManager& getLibrary() override
    {
        ADD_FAILURE() << "no library here";
        std::abort();
    }
    void setBankReceiver (BankReceiver*) override {}
    void deviceSlotNamed (int, const juce::String&) override {}
    void librarySlotStored (int, int) override {}
    void transferProgress (PresetTransfer&) override {}
    // The line is recorded before onEnded runs, so a transfer started from onEnded finds the first
    // one already in ended.
    void transferEnded (PresetTransfer& transfer) override
    {
        ended.push_back (transfer.getName() + ": " + transfer.getStatusText());
        if (onEnded)
            onEnded (transfer);
    }

    std::vector<juce::String> ended;
    std::function<void (PresetTransfer&)> onEnded;
};

struct ManualClockTest : ::testing::Test
{
    ManualClock clock;
    RecordingHost host;
};

// With a time-out T, time T-1 passes, an answer comes, and T-1 more passes: the transfer still
// runs. One more millisecond reaches T after the answer and fails it.
TEST_F (ManualClockTest, AWaitRunsOutAfterExactlyTheTimeOutAndAnAnswerStartsItAfresh)
{
    Steps transfer (host, "Bank send");
    transfer.start();

    clock.advance (PresetTransfer::defaultAnswerTimeoutMs - 1);
    EXPECT_TRUE (transfer.isRunning());
    transfer.answer();
    clock.advance (PresetTransfer::defaultAnswerTimeoutMs - 1);
    EXPECT_TRUE (transfer.isRunning()) << "the answer gave the next step the whole time again";

    clock.advance (1);
    EXPECT_EQ (transfer.getState(), PresetTransfer::State::failed);
    ASSERT_EQ (host.ended.size(), 1u);
    EXPECT_EQ (host.ended[0],
               "Bank send: BANK SEND FAILED: NO ANSWER FROM THE SYNTH FOR STEP 1 WITHIN 3 S - LAST SLOT DONE: NONE");

    // Ten more time-outs bring no second end line.
    clock.advance (10 * PresetTransfer::defaultAnswerTimeoutMs);
    EXPECT_EQ (host.ended.size(), 1u) << "a transfer fails once";
}

TEST_F (ManualClockTest, TransfersThatEndedOrWentNeverTimeOut)
{
    Steps done (host, "Done");
    done.start();
    // Done ends through finish() with one transferEnded. Gone is destroyed while still waiting,
    // and the later advance must not end it.
    done.finish();
    {
        Steps gone (host, "Gone");
        gone.start();
    }
    clock.advance (2 * PresetTransfer::defaultAnswerTimeoutMs);
    ASSERT_EQ (host.ended.size(), 1u);
    EXPECT_EQ (host.ended[0], "Done: DONE");
}

// The page starts the name list when a transfer fails: that one's wait runs on the same clock.
TEST_F (ManualClockTest, ATransferStartedByATimeOutTimesOutInTheSameAdvanceWhenItsTimeComes)
{
    std::unique_ptr<Steps> next;
    // next stays null until First ends, so the hook starts Second once and does nothing when
    // Second itself fails.
    host.onEnded = [&] (PresetTransfer& ended)
    {
        if (next == nullptr && ended.getName() == "First")
        {
            next = std::make_unique<Steps> (host, "Second");
            next->start();
        }
    };

    Steps first (host, "First");
    first.start();
    // First fails at T and Second starts then, so at 2T-1 Second has waited T-1 and still runs.
    clock.advance (2 * PresetTransfer::defaultAnswerTimeoutMs - 1);
    ASSERT_EQ (host.ended.size(), 1u);
    ASSERT_NE (next, nullptr);
    EXPECT_TRUE (next->isRunning()) << "its wait began when the first one ran out";

    // This millisecond completes Second's T, and its failure is the second end line.
    clock.advance (1);
    EXPECT_EQ (next->getState(), PresetTransfer::State::failed);
    EXPECT_EQ (host.ended.size(), 2u);
}
} // namespace
