/*
 * Turns each reported MIDI message into a time-stamped entry in the store unless paused, counting
 * every message seen and every one skipped while paused.
 */
#include "monitor/MidiMonitor.h"

// The clock member is declared before startMs, so startMs reads the chosen clock and timeMs counts
// from construction.
MidiMonitor::MidiMonitor (size_t capacity, Clock clockToUse)
    : clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
    , startMs (clock())
    , store (capacity)
{
}

void MidiMonitor::midiTraffic (Direction direction, const juce::String& port, const juce::String& identity,
                               const juce::MidiMessage& message)
{
    ++seen;
    if (paused.load())
    {
        ++missedWhilePaused;
        return;
    }

    MonitorMessageStore::Entry entry;
    entry.timeMs = clock() - startMs;
    entry.clockTimeMs = juce::Time::currentTimeMillis();
    entry.direction = direction;
    entry.port = port;
    entry.identity = identity;
    entry.message = message;
    store.add (std::move (entry));
}

void MidiMonitor::setPaused (bool shouldPause)
{
    // Only a change from running to paused resets the missed count, so a repeated pause keeps it.
    if (shouldPause && !paused.load())
        missedWhilePaused = 0;
    paused = shouldPause;
}
