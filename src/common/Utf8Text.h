#pragma once

#include <juce_core/juce_core.h>

// Bytes from outside (a file, a web server) turned into text without trusting
// them. JUCE 7 reads past the end of a buffer that is not valid UTF-8 (in its
// XML parser, and in String::createStringFromData for a bare byte order mark),
// so every such text is checked here first.
namespace Utf8Text
{
// The offset of the first byte that breaks UTF-8 (overlong forms, surrogates and
// code points above U+10FFFF included), or -1 when all of it is valid.
juce::int64 findInvalidUtf8 (const juce::uint8* bytes, size_t size);

// The text the bytes hold: a leading byte order mark skipped, strict UTF-8
// decoded as such, anything else read one character per byte (Latin-1), so a
// wrong byte shows up in a message instead of cutting the text short.
juce::String decode (const void* data, size_t size);
} // namespace Utf8Text
