/*
 * Copies at most a given number of a name's characters into a UTF-32 buffer and replaces each
 * character the chosen test rejects. It then builds the String once from that buffer.
 */
#include "common/SoundName.h"

#include <vector>

namespace SoundName
{
namespace
{
bool isAsciiPrintable (juce::juce_wchar c) { return c >= 0x20 && c <= 0x7E; }

bool isPrintable (juce::juce_wchar c)
{
    // C0 controls, DEL and the C1 range 0x80–0x9F all count as control characters.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    // Surrogates, U+FFFE, U+FFFF and values beyond Unicode cannot appear in XML 1.0.
    const bool xmlCannotCarry = (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
    return !control && !xmlCannotCarry;
}

// JUCE's String grows by copying itself for every character appended, so a
// name is gathered here and made a String once.
template <typename Keep>
juce::String firstCharacters (juce::String::CharPointerType c, int maxChars, Keep keep,
                              juce::juce_wchar replacement = '?')
{
    std::vector<juce::juce_wchar> kept;
    // The extra slot holds the zero that ends the text.
    kept.reserve ((size_t)juce::jmax (0, maxChars) + 1);
    // A negative maxChars reads nothing, which gives an empty text.
    for (int n = 0; n < maxChars && !c.isEmpty(); ++n)
    {
        const auto character = c.getAndAdvance();
        kept.push_back (keep (character) ? character : replacement);
    }
    kept.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (kept.data()));
}
} // namespace

juce::String clean (const juce::String& name)
{
    return firstCharacters (name.getCharPointer(), maxLength, isPrintable);
}

juce::String cut (const juce::String& name)
{
    return firstCharacters (name.getCharPointer(), maxLength, [] (juce::juce_wchar) { return true; });
}

juce::String fromBytes (const juce::uint8* bytes, size_t size)
{
    std::vector<juce::juce_wchar> kept;
    // Each byte is taken as the code point of the same value, so 0x41 0x85 gives "A?": 0x85 is a
    // C1 control. Reading stops at size, at a zero byte or after maxLength characters, whichever
    // comes first.
    for (size_t i = 0; i < size && bytes[i] != 0 && kept.size() < (size_t)maxLength; ++i)
        kept.push_back (isPrintable (bytes[i]) ? (juce::juce_wchar)bytes[i] : (juce::juce_wchar)'?');
    kept.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (kept.data()));
}

juce::String toAscii (const juce::String& name, int maxChars, juce::juce_wchar replacement)
{
    return firstCharacters (name.getCharPointer(), maxChars, isAsciiPrintable, replacement);
}

juce::String firstOutsideAscii (const juce::String& name)
{
    for (auto c = name.getCharPointer(); !c.isEmpty();)
        if (const auto character = c.getAndAdvance(); !isAsciiPrintable (character))
            return "0x" + juce::String::toHexString ((int)character).toUpperCase();
    return {};
}
} // namespace SoundName
