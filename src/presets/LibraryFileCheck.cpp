/*
 * Scans a library file's raw bytes for two things it refuses before XML parsing: invalid UTF-8,
 * and any "<?" after the opening declaration. skipDeclaration finds where that scan starts, so a
 * leading byte order mark and one <?xml ...?> declaration are let through.
 */
#include "presets/LibraryFileCheck.h"

#include "common/Utf8Text.h"

#include <cstring>

namespace LibraryFileCheck
{
namespace
{
// Where the document proper starts: after a byte order mark and an XML declaration.
size_t skipDeclaration (const juce::uint8* bytes, size_t size)
{
    size_t start = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;

    static constexpr char declaration[] = "<?xml";
    constexpr size_t declarationLength = sizeof (declaration) - 1;
    // The <= also ensures a byte follows "<?xml", which the next line reads.
    if (size - start <= declarationLength || std::memcmp (bytes + start, declaration, declarationLength) != 0)
        return start;

    const auto after = bytes[start + declarationLength];
    if (after != ' ' && after != '\t' && after != '\r' && after != '\n')
        return start;

    // For <?xml version="1.0"?><a/>, the '?' is at 19, so the scan of findProblem starts at 21.
    for (size_t i = start + declarationLength; i + 1 < size; ++i)
        if (bytes[i] == '?' && bytes[i + 1] == '>')
            return i + 2;
    return start; // an unclosed declaration: its "<?" is refused below
}
} // namespace

juce::String findProblem (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    const auto invalid = Utf8Text::findInvalidUtf8 (bytes, size);
    if (invalid >= 0)
        return "byte " + juce::String (invalid) + " is not UTF-8";

    for (size_t i = skipDeclaration (bytes, size); i + 1 < size; ++i)
        if (bytes[i] == '<' && bytes[i + 1] == '?')
            return "byte " + juce::String ((juce::int64)i) + " starts a processing instruction";

    return {};
}
} // namespace LibraryFileCheck
