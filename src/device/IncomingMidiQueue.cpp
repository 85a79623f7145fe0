#include "device/IncomingMidiQueue.h"

#include <algorithm>
#include <utility>

IncomingMidiQueue::IncomingMidiQueue (std::function<void()> messageQueuedToUse)
    : messageQueued (std::move (messageQueuedToUse))
{
}

void IncomingMidiQueue::push (juce::uint64 source, const juce::MidiMessage& message)
{
    const auto size = message.getRawDataSize();
    const bool acceptable = size > 0 && size <= maxMessageSize;

    // Copy before taking the lock so the lock is held as briefly as possible.
    Entry entry;
    entry.source = source;
    if (acceptable)
        entry.message = message;
    else
        entry.rejectedSize = size;

    {
        const std::lock_guard<std::mutex> guard (mutex);
        pending.push_back (std::move (entry));
        highWaterMark = std::max (highWaterMark, pending.size());
    }
    if (messageQueued)
        messageQueued();
}

void IncomingMidiQueue::takeAll (std::vector<Entry>& batch)
{
    batch.clear();
    const std::lock_guard<std::mutex> guard (mutex);
    // Swapping hands both buffers' capacity back and forth: no allocation once warm.
    std::swap (batch, pending);
}

int IncomingMidiQueue::discard (juce::uint64 source)
{
    // The kept entries are move-constructed into a new vector. Erasing in place
    // would move-assign onto live messages, and JUCE 7's MidiMessage move
    // assignment does not free the heap data of the message it overwrites.
    const std::lock_guard<std::mutex> guard (mutex);
    std::vector<Entry> kept;
    kept.reserve (pending.capacity());
    for (auto& entry : pending)
        if (entry.source != source)
            kept.push_back (std::move (entry));

    const auto dropped = pending.size() - kept.size();
    pending.swap (kept);
    return (int)dropped;
}

size_t IncomingMidiQueue::size() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return pending.size();
}

size_t IncomingMidiQueue::getHighWaterMark() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return highWaterMark;
}
