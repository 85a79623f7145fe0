#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// Reads the monitor's send box: hex bytes, with or without spaces
// ("F0 00 2B 45 64 01 01 F7", "F0002B45640101F7"), that must make exactly one
// complete MIDI message. Anything else is refused with the reason, so nothing
// half-valid ever reaches a synth.
namespace SendLineParser
{
constexpr int maxBytes = 1024;

struct Result
{
    std::optional<juce::MidiMessage> message;
    juce::String problem; // upper case, for the user; empty when there is a message
};

Result parse (const juce::String& line);
} // namespace SendLineParser
