#include "presets/LibraryFileCheck.h"

#include <cstring>

namespace LibraryFileCheck
{
namespace
{
bool isContinuation (juce::uint8 b) { return (b & 0xC0) == 0x80; }

// Where the document proper starts: after a byte order mark and an XML declaration.
size_t skipDeclaration (const juce::uint8* bytes, size_t size)
{
    size_t start = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;

    static constexpr char declaration[] = "<?xml";
    constexpr size_t declarationLength = sizeof (declaration) - 1;
    if (size - start <= declarationLength || std::memcmp (bytes + start, declaration, declarationLength) != 0)
        return start;

    const auto after = bytes[start + declarationLength];
    if (after != ' ' && after != '\t' && after != '\r' && after != '\n')
        return start;

    for (size_t i = start + declarationLength; i + 1 < size; ++i)
        if (bytes[i] == '?' && bytes[i + 1] == '>')
            return i + 2;
    return start; // an unclosed declaration: its "<?" is refused below
}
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

juce::String findProblem (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    const auto invalid = findInvalidUtf8 (bytes, size);
    if (invalid >= 0)
        return "byte " + juce::String (invalid) + " is not UTF-8";

    for (size_t i = skipDeclaration (bytes, size); i + 1 < size; ++i)
        if (bytes[i] == '<' && bytes[i + 1] == '?')
            return "byte " + juce::String ((juce::int64)i) + " starts a processing instruction";

    return {};
}
} // namespace LibraryFileCheck
