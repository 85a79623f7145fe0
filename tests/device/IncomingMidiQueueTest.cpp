#include "device/IncomingMidiQueue.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
juce::MidiMessage longSysEx (juce::uint8 fill)
{
    std::vector<juce::uint8> bytes (200, fill);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return juce::MidiMessage (bytes.data(), (int)bytes.size());
}

size_t heapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    return mallinfo2().uordblks;
#else
    return 0; // where the heap cannot be asked, the sanitizer build's leak check covers this
#endif
}
} // namespace

// JUCE 7's MidiMessage move assignment does not free the heap data of the
// message it overwrites: dropping queued entries must never move-assign onto one.
TEST (IncomingMidiQueueTest, DroppingASourcesMessagesKeepsTheOthersInOrderAndFreesTheRest)
{
    IncomingMidiQueue queue;
    std::vector<IncomingMidiQueue::Entry> batch;
    const auto warm = [&]
    {
        for (int i = 0; i < 200; ++i)
        {
            queue.push (1, longSysEx ((juce::uint8) (i % 100)));
            queue.push (2, longSysEx ((juce::uint8) (i % 100)));
        }
        const int dropped = queue.discard (1);
        queue.takeAll (batch);
        return dropped;
    };
    warm();
    const auto before = heapInUse();

    for (int round = 0; round < 50; ++round)
    {
        ASSERT_EQ (warm(), 200);
        ASSERT_EQ (batch.size(), 200u);
        for (size_t i = 0; i < batch.size(); ++i)
        {
            ASSERT_EQ (batch[i].source, 2u);
            ASSERT_EQ (batch[i].message.getRawDataSize(), 200);
            ASSERT_EQ (batch[i].message.getRawData()[1], (juce::uint8) (i % 100)) << "order kept";
        }
    }
    batch.clear();

    // A leak would keep 50 rounds x 200 messages x 200 bytes = 2 MB.
    const auto after = heapInUse();
    EXPECT_LT (after > before ? after - before : 0, (size_t)500 * 1024);
}
