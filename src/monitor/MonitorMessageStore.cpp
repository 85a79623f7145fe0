/*
 * Keeps the monitor's rows in a mutex-guarded deque, trimmed from the oldest end by an entry count
 * and a heap-byte budget. Each added entry gets the next sequence number. Readers address rows by
 * sequence, and a row dropped from the front simply falls out of range.
 */
#include "monitor/MonitorMessageStore.h"

namespace
{
// What an entry costs beyond the deque's slot: the bytes of a message that do
// not fit in the message object itself.
size_t heapBytes (const juce::MidiMessage& message) { return (size_t)message.getRawDataSize(); }
} // namespace

// A capacity of zero is raised to one, so the newest entry always stays.
MonitorMessageStore::MonitorMessageStore (size_t capacityToUse, size_t byteCapacityToUse)
    : capacity (juce::jmax ((size_t)1, capacityToUse))
    , byteCapacity (byteCapacityToUse)
{
}

void MonitorMessageStore::add (Entry entry)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Sequence numbers only grow, and clear leaves nextSequence alone, so readers' positions stay
    // valid.
    entry.sequence = nextSequence++;
    bytes += heapBytes (entry.message);
    entries.push_back (std::move (entry));
    // The count limit always applies, but the byte limit stops at one entry, so a single oversized
    // message is still kept.
    while (entries.size() > capacity || (bytes > byteCapacity && entries.size() > 1))
        dropOldest();
}

void MonitorMessageStore::dropOldest()
{
    bytes -= heapBytes (entries.front().message);
    entries.pop_front();
    ++dropped;
}

std::vector<MonitorMessageStore::Entry> MonitorMessageStore::entriesFrom (juce::uint64 from, size_t maxCount) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    std::vector<Entry> result;
    if (entries.empty())
        return result;
    const auto first = entries.front().sequence;
    // Stored sequences are consecutive, so from - first is an index: with first 100, from 105
    // starts at position 5, and any from below first starts at the oldest row.
    const size_t start = from > first ? (size_t)(from - first) : 0;
    for (size_t i = start; i < entries.size() && result.size() < maxCount; ++i)
        result.push_back (entries[i]);
    return result;
}

bool MonitorMessageStore::getEntry (juce::uint64 sequence, Entry& result) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Rejects sequences already dropped or not yet given out.
    if (entries.empty() || sequence < entries.front().sequence || sequence >= nextSequence)
        return false;
    result = entries[(size_t)(sequence - entries.front().sequence)];
    return true;
}

void MonitorMessageStore::clear()
{
    const std::lock_guard<std::mutex> lock (mutex);
    entries.clear();
    bytes = 0;
    dropped = 0;
}

size_t MonitorMessageStore::size() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return entries.size();
}

juce::uint64 MonitorMessageStore::getNextSequence() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return nextSequence;
}

juce::uint64 MonitorMessageStore::getFirstSequence() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return entries.empty() ? nextSequence : entries.front().sequence;
}

juce::uint64 MonitorMessageStore::getDroppedCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return dropped;
}

size_t MonitorMessageStore::getByteCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return bytes;
}
