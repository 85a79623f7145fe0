#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <mutex>
#include <vector>

// Messages from the input ports on their way to the message thread. Port
// threads only copy a message in and return; one consumer takes everything
// queued so far, in arrival order. Each entry carries the serial number of the
// device record whose port received it, so messages of a record that has gone
// meanwhile are recognised and dropped.
class IncomingMidiQueue final
{
public:
    // Longer messages are not copied: a device never sends one, and a flood of
    // them must not fill memory. They are queued as a rejection to be logged.
    static constexpr int maxMessageSize = 1024;

    struct Entry
    {
        juce::uint64 source = 0;
        juce::MidiMessage message;
        int rejectedSize = -1; // >= 0: the message was empty or too long and was not copied

        bool isRejected() const { return rejectedSize >= 0; }
    };

    IncomingMidiQueue() = default;

    // messageQueued is called on the pushing thread after each push, outside the
    // lock (to wake the consumer); it must not block.
    explicit IncomingMidiQueue (std::function<void()> messageQueued);

    // Any thread. Returns at once; the lock is held only for the copy.
    void push (juce::uint64 source, const juce::MidiMessage& message);

    // Consumer only: moves everything queued into batch (which is cleared first).
    void takeAll (std::vector<Entry>& batch);

    // Consumer only: forgets every queued message of one source.
    int discard (juce::uint64 source);

    size_t size() const;

    // The most entries ever waiting at once.
    size_t getHighWaterMark() const;

private:
    const std::function<void()> messageQueued;
    mutable std::mutex mutex;
    std::vector<Entry> pending;
    size_t highWaterMark = 0;
};
