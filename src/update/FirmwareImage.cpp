/*
 * Turns a firmware file into its System Exclusive messages. load refuses a missing or oversized
 * file, reads the rest whole and hands the bytes to parse. parse walks message by message and
 * stops at the first break in the layout, giving the reason in problem.
 */
#include "update/FirmwareImage.h"

namespace FirmwareImage
{
std::optional<Parsed> parse (const void* data, size_t size, juce::String& problem)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    Parsed parsed;
    size_t start = 0;

    while (start < size)
    {
        if (bytes[start] != 0xF0)
        {
            problem = "byte " + juce::String ((juce::int64)start) + " does not start a System Exclusive message";
            return std::nullopt;
        }

        size_t end = start + 1;
        // Data bytes are below 0x80; the scan stops at the first status byte or at the end of the
        // data.
        while (end < size && bytes[end] < 0x80)
            ++end;

        if (end == size)
        {
            problem = "the file ends inside a message";
            return std::nullopt;
        }
        // For F0 01 90 the scan stops at 90, which is not F7, so the image is refused.
        if (bytes[end] != 0xF7)
        {
            problem = "byte " + juce::String ((juce::int64)end) + " is a status byte inside a message";
            return std::nullopt;
        }

        // The length counts both F0 and F7: F0 01 02 F7 at start 0 gives end 3 and length 4.
        const auto length = (int)(end + 1 - start);
        parsed.messages.emplace_back (bytes + start, length);
        start = end + 1;
    }

    // Zero bytes never enter the loop and end here as empty.
    if (parsed.messages.empty())
    {
        problem = "the file is empty";
        return std::nullopt;
    }
    parsed.totalBytes = (juce::int64)size;
    return parsed;
}

std::optional<Parsed> load (const juce::File& file, juce::String& problem)
{
    if (!file.existsAsFile())
    {
        problem = "no file " + file.getFullPathName();
        return std::nullopt;
    }
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory.
    if (file.getSize() > maxFileBytes)
    {
        problem = "the file is too large";
        return std::nullopt;
    }

    juce::MemoryBlock contents;
    if (!file.loadFileAsData (contents))
    {
        problem = "cannot read " + file.getFullPathName();
        return std::nullopt;
    }
    return parse (contents.getData(), contents.getSize(), problem);
}
} // namespace FirmwareImage
