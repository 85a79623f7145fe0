/*
 * Tests SynthFirmware's image checking. Images made by build, and one image written by hand, must
 * pass check and report their version. A table of damaged variants of the hand-made image must
 * each be refused with a non-empty reason. Further tests show that a Reader starts a new image
 * whenever block 0 arrives, even after a rejection, and that splitMessages keeps an unterminated
 * tail as its own part.
 */
#include "sim/SynthFirmware.h"

#include "device/PeltoProtocol.h"

#include <gtest/gtest.h>

namespace
{
// Each int is cast to uint8, so a value above 255 would wrap. Every value used here fits.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
    {
        const auto b = (juce::uint8)v;
        block.append (&b, 1);
    }
    return block;
}

// Parts are appended in the order given, which the "blocks swapped" case relies on.
juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock block;
    for (auto& p : parts)
        block.append (p.getData(), p.getSize());
    return block;
}

// Messages of the format written out by hand: header 00 2B 45 64, then the command.
const auto block0 = bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x70, 0x00, 0x00, 0x01, 0x02, 0xF7 });
const auto block1 = bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x70, 0x00, 0x01, 0x7F, 0xF7 });
const auto end2 = bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x71, 0x03, 0x0C, 0x00, 0x02, 0x02, 0xF7 }); // 1+2+127 = 130
} // namespace

TEST (SynthFirmware, BuiltImagesAreAccepted)
{
    // The three builds go from the smallest case up to 127 for both major and minor.
    for (auto [major, minor, blocks, size] : { std::tuple { 1, 2, 1, 0 }, { 2, 15, 16, 64 }, { 127, 127, 300, 100 } })
    {
        const auto verdict = SynthFirmware::check (SynthFirmware::build (major, minor, blocks, size));
        EXPECT_TRUE (verdict.accepted) << verdict.problem;
        EXPECT_EQ (verdict.major, major);
        EXPECT_EQ (verdict.minor, minor);
    }
    const auto handMade = SynthFirmware::check (join ({ block0, block1, end2 }));
    EXPECT_TRUE (handMade.accepted) << handMade.problem;
    EXPECT_EQ (PeltoProtocol::firmwareVersionText (handMade.major, handMade.minor), "3.12");
}

TEST (SynthFirmware, BadImagesAreRefused)
{
    const juce::MidiMessage foreign =
        juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> { 0x7D, 0x01 }.data(), 2);
    // This is a complete System Exclusive message with a different header, used at the end to show
    // that such messages are skipped.
    const juce::MemoryBlock foreignBytes (foreign.getRawData(), (size_t)foreign.getRawDataSize());

    // Each case is a damaged variant of the good image. For the cut, block0 is 11 bytes and block1
    // is 10, so keeping 25 bytes stops 4 bytes into the 12-byte end message.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", {} },
        { "end message missing", join ({ block0, block1 }) },
        { "cut inside the end message", juce::MemoryBlock (join ({ block0, block1, end2 }).getData(), 25) },
        { "a block missing", join ({ block0, end2 }) },
        { "blocks swapped", join ({ block1, block0, end2 }) },
        { "no block 0", join ({ block1, end2 }) },
        { "wrong checksum",
          join ({ block0, bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x70, 0x00, 0x01, 0x7E, 0xF7 }), end2 }) },
        { "byte 0x80 inside",
          join ({ block0, bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x70, 0x00, 0x01, 0x80, 0xF7 }), end2 }) },
        { "F7 missing",
          join ({ bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x70, 0x00, 0x00, 0x01, 0x02 }), block1, end2 }) },
        { "junk before the first message", join ({ bytes ({ 0x01 }), block0, block1, end2 }) },
        { "messages after the end", join ({ block0, block1, end2, block0 }) },
        { "short end message", join ({ block0, bytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x71, 0x01, 0xF7 }) }) },
    };
    for (auto& [what, file] : cases)
    {
        const auto verdict = SynthFirmware::check (file);
        EXPECT_FALSE (verdict.accepted) << what;
        // A refusal must also say why.
        EXPECT_TRUE (verdict.problem.isNotEmpty()) << what;
    }

    // Other System Exclusive messages in the stream are not part of the image.
    EXPECT_TRUE (SynthFirmware::check (join ({ block0, foreignBytes, block1, end2 })).accepted);
}

TEST (SynthFirmware, ReaderStartsOverAtBlockZero)
{
    SynthFirmware::Reader reader;
    // The reader rejects block 1 first, yet the same reader accepts block 0 right after with no
    // problem left over.
    EXPECT_EQ (reader.read (block1.getData(), (int)block1.getSize()), SynthFirmware::Reader::State::rejected);
    EXPECT_EQ (reader.read (block0.getData(), (int)block0.getSize()), SynthFirmware::Reader::State::receiving);
    EXPECT_TRUE (reader.getProblem().isEmpty());
    reader.read (block1.getData(), (int)block1.getSize());
    EXPECT_EQ (reader.read (end2.getData(), (int)end2.getSize()), SynthFirmware::Reader::State::accepted);
}

TEST (SynthFirmware, SplitsLikeTheUpdater)
{
    // The trailing F0 01 has no F7, and it comes back as a third part instead of being dropped.
    const auto parts = SynthFirmware::splitMessages (join ({ block0, block1, bytes ({ 0xF0, 0x01 }) }));
    ASSERT_EQ (parts.size(), 3);
    EXPECT_EQ (parts[0], block0);
    EXPECT_EQ (parts[1], block1);
    EXPECT_EQ (parts[2], bytes ({ 0xF0, 0x01 }));
}
