#pragma once

#include "device/MidiTrafficTap.h"
#include "monitor/MonitorMessageStore.h"

#include <atomic>
#include <functional>

// The MIDI monitor's core: the tap the device link reports its traffic to,
// time-stamped into a bounded store. While paused, messages are counted and
// not kept, so the rows a user is reading stay as they are.
class MidiMonitor final : public MidiTrafficTap
{
public:
    using Clock = std::function<double()>; // milliseconds, any origin

    // The default clock is juce::Time::getMillisecondCounterHiRes.
    explicit MidiMonitor (size_t capacity = MonitorMessageStore::defaultCapacity, Clock clock = {});

    void midiTraffic (Direction direction, const juce::String& port, const juce::String& identity,
                      const juce::MidiMessage& message) override;

    void setPaused (bool shouldPause);
    bool isPaused() const { return paused.load(); }
    juce::uint64 getMissedWhilePaused() const { return missedWhilePaused.load(); }

    // Every message seen since the monitor opened, kept or not.
    juce::uint64 getSeenCount() const { return seen.load(); }

    // Forgets every row; the time origin stays.
    void clear() { store.clear(); }

    MonitorMessageStore& getStore() { return store; }
    const MonitorMessageStore& getStore() const { return store; }

private:
    const Clock clock;
    const double startMs;
    MonitorMessageStore store;
    std::atomic<bool> paused { false };
    std::atomic<juce::uint64> missedWhilePaused { 0 };
    std::atomic<juce::uint64> seen { 0 };
};
