/*
 * Checks MonitorMessageStore and MidiMonitor. The store keeps entries up to a count bound and an
 * optional byte bound, drops the oldest first, counts what it dropped and gives each added entry
 * the next sequence number, which readers use with entriesFrom to get only what they have not
 * seen. MidiMonitor stamps each message with its time since construction, counts every message
 * seen and, while paused, counts messages instead of storing them.
 */
#include "monitor/MidiMonitor.h"

#include <gtest/gtest.h>

namespace
{
using Direction = MidiTrafficTap::Direction;

// Always controller 34 on channel 1, so the value alone tells entries apart.
juce::MidiMessage cc (int value) { return juce::MidiMessage::controllerEvent (1, 34, value); }

// dataBytes bytes of 0x01 between the F0 and F7 that createSysExMessage adds, so 998 gives 1000
// bytes.
juce::MidiMessage sysExOf (int dataBytes)
{
    std::vector<juce::uint8> data ((size_t)dataBytes, 0x01);
    return juce::MidiMessage::createSysExMessage (data.data(), dataBytes);
}
} // namespace

TEST (MonitorMessageStore, KeepsTheNewestUpToItsBoundAndCountsWhatWent)
{
    // Bound of 5 with 8 adds: sequences 0 to 2 are dropped, 3 to 7 remain, and the next one is 8.
    MonitorMessageStore store (5);
    for (int i = 0; i < 8; ++i)
    {
        MonitorMessageStore::Entry entry;
        entry.message = cc (i);
        store.add (entry);
    }
    EXPECT_EQ (store.size(), 5u);
    EXPECT_EQ (store.getDroppedCount(), 3u);
    EXPECT_EQ (store.getFirstSequence(), 3u);
    EXPECT_EQ (store.getNextSequence(), 8u);

    // A reader that was behind gets what is still there, in order; one that is up to date gets nothing.
    const auto rest = store.entriesFrom (1);
    ASSERT_EQ (rest.size(), 5u);
    for (size_t i = 0; i < rest.size(); ++i)
    {
        EXPECT_EQ (rest[i].sequence, 3 + i);
        EXPECT_EQ (rest[i].message.getControllerValue(), (int)(3 + i));
    }
    EXPECT_TRUE (store.entriesFrom (8).empty());
    // With a second argument of 1 only one entry comes back, though sequences 6 and 7 are both
    // still held.
    EXPECT_EQ (store.entriesFrom (6, 1).size(), 1u);

    MonitorMessageStore::Entry found;
    // Sequence 2 was dropped, so it is not found.
    EXPECT_FALSE (store.getEntry (2, found));
    ASSERT_TRUE (store.getEntry (7, found));
    EXPECT_EQ (found.message.getControllerValue(), 7);

    // Sequence numbers go on after a clear, so a reader never mistakes new rows for old ones.
    store.clear();
    EXPECT_EQ (store.size(), 0u);
    EXPECT_EQ (store.getDroppedCount(), 0u);
    store.add ({});
    EXPECT_EQ (store.entriesFrom (0).front().sequence, 8u);
}

TEST (MonitorMessageStore, BoundsTheBytesOfLongMessagesToo)
{
    // 10 messages of 1000 bytes under a 4000-byte bound keep 4 and drop 6, well before the count
    // bound of 1000.
    MonitorMessageStore store (1000, 4000);
    for (int i = 0; i < 10; ++i)
    {
        MonitorMessageStore::Entry entry;
        entry.message = sysExOf (998); // 1000 bytes each
        store.add (entry);
    }
    EXPECT_EQ (store.size(), 4u);
    EXPECT_LE (store.getByteCount(), 4000u);
    EXPECT_EQ (store.getDroppedCount(), 6u);

    // One message larger than the whole bound is still kept, alone.
    MonitorMessageStore small (1000, 100);
    MonitorMessageStore::Entry big;
    big.message = sysExOf (500);
    small.add (big);
    EXPECT_EQ (small.size(), 1u);
}

TEST (MidiMonitor, StampsEachMessageFromItsOpeningAndOnlyCountsWhilePaused)
{
    double now = 1000.0;
    // The clock is read when the monitor is built, so times are measured from 1000.0: 1012.5 gives
    // 12.5 ms and 1020.0 gives 20.0 ms.
    MidiMonitor monitor (100, [&] { return now; });
    now = 1012.5;
    monitor.midiTraffic (Direction::out, "Pelto Synth Out 1", "a+b", cc (1));
    monitor.setPaused (true);
    monitor.midiTraffic (Direction::in, "Pelto Synth In 1", "a+b", cc (2));
    monitor.midiTraffic (Direction::in, "Pelto Synth In 1", "a+b", cc (3));
    EXPECT_EQ (monitor.getMissedWhilePaused(), 2u);
    monitor.setPaused (false);
    now = 1020.0;
    monitor.midiTraffic (Direction::in, "Keys", {}, cc (4));

    const auto entries = monitor.getStore().entriesFrom (0);
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_DOUBLE_EQ (entries[0].timeMs, 12.5);
    EXPECT_EQ (entries[0].direction, Direction::out);
    EXPECT_EQ (entries[0].port, "Pelto Synth Out 1");
    EXPECT_EQ (entries[1].message.getControllerValue(), 4);
    EXPECT_DOUBLE_EQ (entries[1].timeMs, 20.0);
    EXPECT_TRUE (entries[1].identity.isEmpty());
    // The two messages missed while paused are not stored, yet they count as seen: 4 in all.
    EXPECT_EQ (monitor.getSeenCount(), 4u);
}
