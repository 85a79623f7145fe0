#include "device/IncomingMidiQueue.h"

#include <algorithm>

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

    const std::lock_guard<std::mutex> guard (mutex);
    pending.push_back (std::move (entry));
    highWaterMark = std::max (highWaterMark, pending.size());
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
    const std::lock_guard<std::mutex> guard (mutex);
    const auto before = pending.size();
    pending.erase (
        std::remove_if (pending.begin(), pending.end(), [source] (const Entry& e) { return e.source == source; }),
        pending.end());
    return (int)(before - pending.size());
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
