#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Walks a Standard MIDI File from outside and decodes it in the same pass, so
// the events that are checked are the events that are used: nothing else reads
// the file (JUCE's MidiFile only writes ours).
//
// By the format's rules: a header chunk of 6 bytes or more (the rest is
// skipped), chunks other than "MTrk" skipped, running status set by channel
// messages only and cancelled by System Exclusive and meta events, a track read
// up to its End of Track. Anything else is refused with what is wrong: a chunk
// or an event cut short, a data byte without a status byte or above 127, a
// System Exclusive message whose length disagrees with where its F7 is (the
// only kind read is one whole message: F0, length, data bytes, F7), system
// messages that do not belong in a file, bytes after the last track.
class StandardMidiFileReader final
{
public:
    struct Event
    {
        juce::int64 tick = 0;
        // 0x80..0xEF: a channel message (its own status, also under running status),
        // 0xF0: System Exclusive, 0xFF: meta event.
        juce::uint8 status = 0;
        juce::uint8 metaType = 0;
        juce::uint8 data1 = 0;
        juce::uint8 data2 = 0;
        // System Exclusive: the data bytes between F0 and F7; meta event: its
        // data. They point into the bytes given to read().
        const juce::uint8* bytes = nullptr;
        juce::uint32 size = 0; // within one chunk, whose length has 32 bits
    };

    struct Result
    {
        juce::String problem; // empty when the file was read
        // Every track's events, merged in time order; at the same time, earlier tracks first.
        std::vector<Event> events;
    };

    static Result read (const void* data, size_t size);
};
