#pragma once

#include <juce_core/juce_core.h>

// The one rule for the name of a patch or a bank, applied where a name comes
// in: from a file, from a synth's name message, from the library file, from
// what the user types. A name is at most maxLength characters and printable;
// anything longer is cut, anything unprintable becomes '?'. The work is done on
// the first maxLength characters only, so a name of a million characters costs
// what a short one costs, and nothing after the entry looks at it again.
//
// Why 32: the synth holds 16 characters, and the library may keep a name that
// says a little more ("FAT SAW BASS (SLOW FILTER)"), about what a row of the
// preset lists shows. At 32 the largest library the program can hold (every
// name at the bound and made of characters XML must escape) stays well under
// half the size that a library import accepts, so every export imports.
namespace SoundName
{
constexpr int maxLength = 32;

// A name as the library keeps it: letters of any script stay; control
// characters and those XML 1.0 cannot carry become '?'.
juce::String clean (const juce::String& name);

// The first maxLength characters of a name, as they are: for a reader that
// refuses a name with a character its format does not allow.
juce::String cut (const juce::String& name);

// A name as a synth or a System Exclusive message carries it: one character
// per byte up to the first zero byte, then clean().
juce::String fromBytes (const juce::uint8* bytes, size_t size);

// What our files and a synth's display can show: printable ASCII, any other
// character the replacement, at most maxChars characters.
juce::String toAscii (const juce::String& name, int maxChars = maxLength, juce::juce_wchar replacement = '?');

// The first character of the name outside printable ASCII as "0xE9", or an empty text.
juce::String firstOutsideAscii (const juce::String& name);
} // namespace SoundName
