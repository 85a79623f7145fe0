#pragma once

#include "device/MidiTrafficTap.h"

#include <deque>
#include <mutex>
#include <vector>

// The monitor's memory: the last messages seen, each with its time, port and
// direction. It holds at most a fixed number of messages and of bytes; the
// oldest go first and are counted. Every message has a sequence number that
// stays its own, so a view can ask for what came after the last one it showed.
//
// Thread-safe: firmware blocks arrive from the updater's thread.
class MonitorMessageStore final
{
public:
    static constexpr size_t defaultCapacity = 100000;
    // A firmware transfer is thousands of long messages: bytes are bounded too.
    static constexpr size_t defaultByteCapacity = 32 * 1024 * 1024;

    struct Entry
    {
        juce::uint64 sequence = 0;
        double timeMs = 0.0;         // on the monitor's clock
        juce::int64 clockTimeMs = 0; // wall clock, for "clock time"
        MidiTrafficTap::Direction direction = MidiTrafficTap::Direction::in;
        juce::String port;
        juce::String identity;
        juce::MidiMessage message;
    };

    explicit MonitorMessageStore (size_t capacity = defaultCapacity, size_t byteCapacity = defaultByteCapacity);

    void add (Entry entry); // its sequence number is given here

    // Copies of the entries with a sequence number from `from` on (at most maxCount), oldest first.
    std::vector<Entry> entriesFrom (juce::uint64 from, size_t maxCount = SIZE_MAX) const;

    // The entry with that sequence number, if it is still held.
    bool getEntry (juce::uint64 sequence, Entry& result) const;

    void clear(); // what was dropped is forgotten too

    size_t size() const;
    juce::uint64 getNextSequence() const;
    juce::uint64 getFirstSequence() const; // of the oldest entry held
    juce::uint64 getDroppedCount() const;  // the oldest that went to make room
    size_t getByteCount() const;

private:
    void dropOldest();

    const size_t capacity, byteCapacity;
    mutable std::mutex mutex;
    std::deque<Entry> entries;
    juce::uint64 nextSequence = 0;
    juce::uint64 dropped = 0;
    size_t bytes = 0;
};
