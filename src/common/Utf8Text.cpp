/*
 * Checks bytes as strict UTF-8 and turns them into text. If any check fails, the whole buffer is
 * read as one character per byte instead.
 */
#include "common/Utf8Text.h"

#include <string>

namespace Utf8Text
{
namespace
{
bool isContinuation (juce::uint8 b) { return (b & 0xC0) == 0x80; }
} // namespace

juce::int64 findInvalidUtf8 (const juce::uint8* bytes, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        const auto lead = bytes[i];
        size_t length = 0;
        juce::uint32 codePoint = 0;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 are not accepted as leads because they could only start overlong two-byte
        // forms. Leads from 0xF5 up are refused because they would exceed U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            codePoint = lead & 0x1Fu;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            codePoint = lead & 0x0Fu;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            codePoint = lead & 0x07u;
        }
        else
        {
            return (juce::int64)i;
        }

        // A sequence cut off by the end of the buffer is reported at its lead byte.
        if (size - i < length)
            return (juce::int64)i;
        for (size_t k = 1; k < length; ++k)
        {
            if (!isContinuation (bytes[i + k]))
                return (juce::int64)i;
            // For E2 82 AC: 0x2, then (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C = 0x20AC.
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3Fu);
        }

        // Two-byte overlong forms never get here, since their leads were refused above.
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (overlong || surrogate || codePoint > 0x10FFFF)
            return (juce::int64)i;
        i += length;
    }
    return -1;
}

juce::String decode (const void* data, size_t size)
{
    auto bytes = static_cast<const juce::uint8*> (data);
    // A buffer holding only the byte order mark becomes an empty text.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        size -= 3;
    }
    if (size == 0)
        return {};

    if (findInvalidUtf8 (bytes, size) < 0)
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int)size);

    // Each byte is its own character: rewritten as UTF-8 and made a String once,
    // since appending to a String one character at a time takes quadratic time.
    std::string latin1;
    // Each byte becomes at most two UTF-8 bytes.
    latin1.reserve (size * 2);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == 0)
            continue; // it would end the text
        if (bytes[i] < 0x80)
        {
            latin1.push_back ((char)bytes[i]);
            continue;
        }
        // The byte 0xE9 becomes C3 A9, the UTF-8 form of U+00E9.
        latin1.push_back ((char)(0xC0 | (bytes[i] >> 6)));
        latin1.push_back ((char)(0x80 | (bytes[i] & 0x3F)));
    }
    return juce::String::fromUTF8 (latin1.data(), (int)latin1.size());
}
} // namespace Utf8Text
