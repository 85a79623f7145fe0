/*
 * Builds, cuts and checks firmware images made of System Exclusive messages. build writes numbered
 * data blocks of 7-bit bytes from a generator seeded by the version, then an end message with the
 * version, the block count and a 7-bit sum of those bytes. splitMessages cuts a file at each 0xF7.
 * Reader takes the resulting messages one at a time, keeping its state, block count and running
 * sum between calls. check runs a fresh Reader over a whole file and turns its final state into a
 * Verdict.
 */
#include "sim/SynthFirmware.h"

#include "device/PeltoProtocol.h"

#include <vector>

namespace SynthFirmware
{
namespace
{
// Wraps the payload in the protocol's synth framing, so Reader::read, which goes through
// PeltoProtocol::parse, sees these messages as commands.
juce::MidiMessage framed (juce::uint8 command, const std::vector<juce::uint8>& payload)
{
    return PeltoProtocol::synthMessage (command, payload);
}

// Two upper-case hex digits after "0x": 5 gives "0x05" and 0x8F gives "0x8F".
juce::String hexOf (int byte) { return "0x" + juce::String::toHexString (byte).paddedLeft ('0', 2).toUpperCase(); }
} // namespace

juce::MemoryBlock build (int major, int minor, int blockCount, int bytesPerBlock)
{
    // isPositiveAndBelow also accepts 0, so blockCount may be 0..maxBlocks.
    jassert (juce::isPositiveAndBelow (blockCount, maxBlocks + 1));
    juce::MemoryBlock file;
    int sum = 0;
    // Seeding with the version makes the same version always produce the same bytes; version 1.2
    // seeds 1002.
    juce::Random bytes (major * 1000 + minor);
    for (int block = 0; block < blockCount; ++block)
    {
        // The block number leads as high and low 7 bits: block 200 gives 1, 72.
        std::vector<juce::uint8> payload { (juce::uint8) (block >> 7), (juce::uint8) (block & 0x7F) };
        for (int i = 0; i < bytesPerBlock; ++i)
        {
            // nextInt (128) keeps each firmware byte in 0..127, so no byte between F0 and F7
            // reaches 0x80, and the sum covers exactly the bytes Reader adds.
            const auto b = (juce::uint8)bytes.nextInt (128);
            payload.push_back (b);
            sum += b;
        }
        const auto message = framed (blockCommand, payload);
        file.append (message.getRawData(), (size_t)message.getRawDataSize());
    }
    // Only the low 7 bits of the sum are sent: a sum of 8130 goes out as 8130 & 127 = 66.
    const auto end = framed (endCommand, { (juce::uint8) (major & 0x7F), (juce::uint8) (minor & 0x7F),
                                           (juce::uint8) (blockCount >> 7), (juce::uint8) (blockCount & 0x7F),
                                           (juce::uint8) (sum & 0x7F) });
    file.append (end.getRawData(), (size_t)end.getRawDataSize());
    return file;
}

juce::Array<juce::MemoryBlock> splitMessages (const juce::MemoryBlock& file)
{
    juce::Array<juce::MemoryBlock> messages;
    const auto* bytes = static_cast<const juce::uint8*> (file.getData());
    size_t start = 0;
    for (size_t i = 0; i < file.getSize(); ++i)
    {
        if (bytes[i] == 0xF7)
        {
            messages.add (juce::MemoryBlock (bytes + start, i + 1 - start));
            start = i + 1;
        }
    }
    // A tail without F7, as in "... F7 F0 01", becomes a last message "F0 01", which read then
    // rejects.
    if (start < file.getSize())
        messages.add (juce::MemoryBlock (bytes + start, file.getSize() - start));
    return messages;
}

Reader::State Reader::reject (const juce::String& why)
{
    // The first fault is the one worth reporting; later ones follow from it.
    if (state != State::rejected)
        problem = why;
    // Once rejected, only a block 0 in read brings the Reader back to receiving and clears the
    // problem.
    state = State::rejected;
    return state;
}

Reader::State Reader::read (const void* data, int size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    // These checks run before parsing, so any incomplete message, or one with a byte of 0x80 or
    // more, rejects the image even if it was never part of it.
    if (size < 2 || bytes[0] != 0xF0)
        return reject ("message does not start with F0");
    if (bytes[size - 1] != 0xF7)
        return reject ("message without F7 after block " + juce::String (blocks));
    for (int i = 1; i < size - 1; ++i)
        if (bytes[i] >= 0x80)
            return reject ("byte " + hexOf (bytes[i]) + " inside a message after block " + juce::String (blocks));

    const juce::MidiMessage message (data, size);
    const auto parsed = PeltoProtocol::parse (message);
    // A complete message that parse does not turn into a command is passed over and leaves the
    // state as it was.
    if (!parsed)
        return state;

    if (parsed->command == blockCommand)
    {
        if (parsed->payload.size() < 2)
            return reject ("block without a number");
        const int number = parsed->payload[0] * 128 + parsed->payload[1];
        // Block 0 restarts from any state, including rejected and accepted, and clears the count,
        // sum and problem; this is how a repeated transfer recovers.
        if (number == 0)
        {
            state = State::receiving;
            problem = {};
            blocks = sum = 0;
        }
        else if (state != State::receiving)
        {
            // Any non-zero block that arrives while waiting, rejected or accepted is refused.
            return reject ("block " + juce::String (number) + " without block 0");
        }
        else if (number != blocks)
        {
            // blocks holds the number due next, so after blocks 0..2 only block 3 is accepted.
            return reject ("block " + juce::String (number) + " where block " + juce::String (blocks) + " was due");
        }
        // Firmware bytes follow the two number bytes; the sum is kept whole and masked only when
        // compared.
        for (size_t i = 2; i < parsed->payload.size(); ++i)
            sum += parsed->payload[i];
        ++blocks;
        return state;
    }

    if (parsed->command == endCommand)
    {
        if (state != State::receiving)
            return reject ("end of image without block 0");
        if (parsed->payload.size() < 5)
            return reject ("short end message");
        // Payload bytes 2 and 3 are the count; the version in bytes 0 and 1 is stored only after
        // every check passes.
        const int count = parsed->payload[2] * 128 + parsed->payload[3];
        if (count != blocks)
            return reject ("end message counts " + juce::String (count) + " blocks, " + juce::String (blocks) +
                           " arrived");
        if (parsed->payload[4] != (sum & 0x7F))
            return reject ("checksum mismatch");
        major = parsed->payload[0];
        minor = parsed->payload[1];
        state = State::accepted;
        return state;
    }
    // Any other parsed command leaves the state unchanged.
    return state;
}

Verdict check (const juce::MemoryBlock& file)
{
    Reader reader;
    const auto messages = splitMessages (file);
    for (int i = 0; i < messages.size(); ++i)
    {
        // Any message after acceptance fails the whole file, so the end message must be last.
        if (reader.getState() == Reader::State::accepted)
            return { false, 0, 0, "messages after the end of the image" };
        const auto& m = messages.getReference (i);
        reader.read (m.getData(), (int)m.getSize());
    }

    switch (reader.getState())
    {
        case Reader::State::accepted:
            return { true, reader.getMajor(), reader.getMinor(), {} };
        case Reader::State::rejected:
            return { false, 0, 0, reader.getProblem() };
        // An empty file, or one holding only messages that were passed over, never leaves waiting.
        case Reader::State::waiting:
            return { false, 0, 0, "no image" };
        case Reader::State::receiving:
            break;
    }
    // Still receiving means no end message came; getBlocksRead() - 1 is the last block number, so
    // 16 blocks read gives "after block 15".
    return { false, 0, 0,
             "image ends after block " + juce::String (reader.getBlocksRead() - 1) + " without its end message" };
}
} // namespace SynthFirmware
