#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What a MIDI message means, in the words of the program's own tables: the
// parameter map names Control Changes, the protocol names the synth's System
// Exclusive commands. A message that breaks the MIDI framing, or a synth
// command without the bytes it needs, reads "MALFORMED".
namespace MonitorDecoder
{
// The kinds the monitor filters by.
enum class Kind
{
    note,
    controlChange,
    programChange,
    pitchBend,
    sysEx,
    realtime, // clock, start, stop, continue, active sensing, reset
    other     // aftertouch, channel pressure, song position, tune request ...
};
constexpr int kindCount = 7;

Kind kindOf (const juce::MidiMessage& message);
juce::String kindName (Kind kind); // "NOTES", "CC" ...

// "CC 34 CUTOFF 60", "NOTE ON C3 100", "PROGRAM 5", "PATCH NAME 3 'SUB BASS'".
juce::String describe (const juce::MidiMessage& message);

// The bytes as upper-case hex pairs with spaces: "F0 00 2B 45 64 01 01 F7".
juce::String hexBytes (const juce::MidiMessage& message);
} // namespace MonitorDecoder
