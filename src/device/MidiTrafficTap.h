#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Sees every message the device link sends or takes from a port, as it goes.
// The link holds none while nobody watches, so then the traffic costs one test
// of a null pointer. Called on the message thread, and on the updater's thread
// for firmware blocks; it must not block or send.
class MidiTrafficTap
{
public:
    enum class Direction
    {
        in,
        out
    };

    virtual ~MidiTrafficTap() = default;

    // port: the port's name; identity: the synth's (empty for a port that is no
    // synth, such as a controller keyboard).
    virtual void midiTraffic (Direction direction, const juce::String& port, const juce::String& identity,
                              const juce::MidiMessage& message) = 0;
};
