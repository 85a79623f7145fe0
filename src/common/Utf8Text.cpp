#include "common/Utf8Text.h"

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

        if (size - i < length)
            return (juce::int64)i;
        for (size_t k = 1; k < length; ++k)
        {
            if (!isContinuation (bytes[i + k]))
                return (juce::int64)i;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3Fu);
        }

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
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        size -= 3;
    }
    if (size == 0)
        return {};

    if (findInvalidUtf8 (bytes, size) < 0)
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int)size);

    juce::String text;
    text.preallocateBytes (size * 2);
    for (size_t i = 0; i < size; ++i)
        text += juce::String::charToString ((juce::juce_wchar)bytes[i]);
    return text;
}
} // namespace Utf8Text
