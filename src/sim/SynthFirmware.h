#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Our synth's firmware image format. The program's updater does not read it: it
// plays the file to the instrument one System Exclusive message at a time. The
// instrument (here, the simulator) checks it.
//
// An image is a sequence of complete System Exclusive messages, back to back:
//
//   data block  F0 00 2B 45 64 70 bh bl d0 d1 .. dn F7
//               block number bh * 128 + bl, counting from 0 without gaps;
//               d0..dn any number of firmware bytes (each 0x00..0x7F)
//   end         F0 00 2B 45 64 71 major minor ch cl sum F7
//               the version the instrument runs after the update (major.minor,
//               each 0..127); ch * 128 + cl = the number of data blocks;
//               sum = the sum of every firmware byte d of every block, modulo 128
//
// The end message is the last message of the file. Block 0 starts an image
// afresh, so a transfer can be repeated after a failed one. The instrument
// accepts the image when the end message matches everything before it, every
// message was complete (F0 .. F7) and every byte between F0 and F7 was below
// 0x80; then it reboots with the new version. Other complete System Exclusive
// messages in the stream are not part of the image and are passed over.
namespace SynthFirmware
{
constexpr juce::uint8 blockCommand = 0x70;
constexpr juce::uint8 endCommand = 0x71;
constexpr int maxBlocks = 128 * 128;

// A valid image of the given version (for tests, the demo and a test server).
juce::MemoryBlock build (int major, int minor, int blockCount = 16, int bytesPerBlock = 64);

// The messages of a file, cut the way the updater cuts them: each ends at the
// next 0xF7; bytes after the last 0xF7 form a last message without one.
juce::Array<juce::MemoryBlock> splitMessages (const juce::MemoryBlock& file);

// Reads an image message by message, as the instrument receives it.
class Reader final
{
public:
    enum class State
    {
        waiting,   // nothing of an image yet
        receiving, // blocks arriving in order
        accepted,  // the end message checked out
        rejected   // see getProblem(); a new block 0 starts over
    };

    // Takes one received message (its raw bytes).
    State read (const void* data, int size);
    State read (const juce::MidiMessage& message) { return read (message.getRawData(), message.getRawDataSize()); }

    State getState() const { return state; }
    juce::String getProblem() const { return problem; }
    int getMajor() const { return major; }
    int getMinor() const { return minor; }
    int getBlocksRead() const { return blocks; }

private:
    State reject (const juce::String& why);

    State state = State::waiting;
    juce::String problem;
    int blocks = 0, sum = 0, major = 0, minor = 0;
};

struct Verdict final
{
    bool accepted = false;
    int major = 0, minor = 0;
    juce::String problem; // why it is not accepted
};

// Reads a whole file as the instrument would; it is accepted only if its end
// message is its last message.
Verdict check (const juce::MemoryBlock& file);
} // namespace SynthFirmware
