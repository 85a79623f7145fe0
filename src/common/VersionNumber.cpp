/*
 * Parses a dotted version text into up to four non-negative integers and compares two texts part
 * by part.
 */
#include "common/VersionNumber.h"

VersionNumber::VersionNumber (const juce::String& text)
{
    const auto tokens = juce::StringArray::fromTokens (text.trim(), ".", "");
    // Parts past maxParts are ignored. A token that is not a number reads as 0.
    for (int i = 0; i < juce::jmin (maxParts, tokens.size()); ++i)
        parts[(size_t)i] = juce::jmax (0, tokens[i].getIntValue());
}

bool VersionNumber::looksLikeVersion (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 23 || !text.containsOnly ("0123456789."))
        return false;
    if (text.startsWithChar ('.') || text.endsWithChar ('.') || text.contains (".."))
        return false;
    // "1.2.3.4.5" has five parts, so it is refused.
    return juce::StringArray::fromTokens (text, ".", "").size() <= maxParts;
}

juce::String VersionNumber::fromVersionFile (const juce::String& text)
{
    // Every CR and LF is removed, not only trailing ones, so "1.2\r\n" becomes "1.2".
    const auto version = text.removeCharacters ("\r\n");
    return looksLikeVersion (version) ? version : juce::String();
}

int VersionNumber::compare (const juce::String& a, const juce::String& b)
{
    const VersionNumber va (a), vb (b);
    // "1.10" against "1.9": both first parts are 1, then 10 > 9 gives 1.
    for (int i = 0; i < maxParts; ++i)
        if (va.part (i) != vb.part (i))
            return va.part (i) < vb.part (i) ? -1 : 1;
    return 0;
}
