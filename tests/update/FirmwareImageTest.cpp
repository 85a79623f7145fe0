/*
 * Checks FirmwareImage::parse against a table of byte images. An image is accepted only as a run
 * of whole system-exclusive messages, each running from 0xF0 to its 0xF7 with nothing between
 * them, and each accepted message must come back byte for byte in file order. A rejected image
 * must give no value and a non-empty problem text. A load from a path that does not exist must
 * fail in the same way.
 */
#include "update/FirmwareImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct ImageCase
{
    const char* what;
    std::vector<juce::uint8> bytes;
    std::vector<size_t> messageSizes; // empty: the image is refused
};

// In the second case the sizes 3, 2 and 4 add up to the nine input bytes, which the totalBytes
// check in the test requires.
const ImageCase imageCases[] = {
    { "one message", { 0xF0, 0x01, 0x02, 0xF7 }, { 4 } },
    { "messages back to back", { 0xF0, 0x7F, 0xF7, 0xF0, 0xF7, 0xF0, 0x00, 0x00, 0xF7 }, { 3, 2, 4 } },
    { "empty file", {}, {} },
    { "ends without 0xF7", { 0xF0, 0x01, 0xF7, 0xF0, 0x01, 0x02 }, {} },
    { "a lone 0xF0", { 0xF0 }, {} },
    { "data before the first 0xF0", { 0x01, 0xF0, 0x01, 0xF7 }, {} },
    { "data between two messages", { 0xF0, 0xF7, 0x05, 0xF0, 0xF7 }, {} },
    { "status byte inside a message", { 0xF0, 0x01, 0x90, 0x40, 0xF7 }, {} },
    { "a new 0xF0 before the 0xF7", { 0xF0, 0x01, 0xF0, 0x02, 0xF7 }, {} },
    { "a stray 0xF7", { 0xF7 }, {} },
};
} // namespace

TEST (FirmwareImage, AcceptsOnlyCompleteSystemExclusiveMessagesBackToBack)
{
    for (const auto& c : imageCases)
    {
        SCOPED_TRACE (c.what);
        juce::String problem;
        const auto parsed = FirmwareImage::parse (c.bytes.data(), c.bytes.size(), problem);

        // An empty size list marks a case that must be refused, so only the refusal and its reason
        // are checked.
        if (c.messageSizes.empty())
        {
            EXPECT_FALSE (parsed.has_value());
            EXPECT_TRUE (problem.isNotEmpty());
            continue;
        }

        ASSERT_TRUE (parsed.has_value()) << problem;
        EXPECT_EQ (parsed->totalBytes, (juce::int64)c.bytes.size());
        ASSERT_EQ (parsed->messages.size(), c.messageSizes.size());

        // offset walks the input in step with the expected sizes, so message i is compared with
        // the bytes starting at offset; in the second case the messages start at 0, 3 and 5.
        size_t offset = 0;
        for (size_t i = 0; i < c.messageSizes.size(); ++i)
        {
            const auto& message = parsed->messages[i];
            ASSERT_EQ ((size_t)message.getRawDataSize(), c.messageSizes[i]);
            EXPECT_EQ (0, memcmp (message.getRawData(), c.bytes.data() + offset, c.messageSizes[i]))
                << "message " << i << " is sent unchanged";
            offset += c.messageSizes[i];
        }
    }
}

TEST (FirmwareImage, LoadRefusesAMissingFile)
{
    juce::String problem;
    EXPECT_FALSE (FirmwareImage::load (juce::File ("/nonexistent/peltosynth_1.3.syx"), problem).has_value());
    EXPECT_TRUE (problem.isNotEmpty());
}
