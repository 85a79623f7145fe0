#pragma once

#include <juce_core/juce_core.h>

// A look at the library file's bytes before the XML parser sees them. JUCE 7's
// XmlDocument reads past the end of its input on bytes that are not UTF-8, and
// loops for ever on a processing instruction followed by text inside an element
// (`<localPatches><?x?>b</localPatches>`). Our own writer produces neither, so a
// file holding one is treated like any other broken library.
namespace LibraryFileCheck
{
// Why the bytes must not be parsed, or an empty text when they may be.
juce::String findProblem (const void* data, size_t size);
} // namespace LibraryFileCheck
