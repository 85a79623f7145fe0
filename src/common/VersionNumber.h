#pragma once

#include <juce_core/juce_core.h>

#include <array>

// A dot-separated version text ("1.9", "1.10", "1.1.0") compared part by part
// as integers, left to right, missing parts counting as 0. Comparing such texts
// as decimal numbers would make "1.10" older than "1.9".
class VersionNumber final
{
public:
    static constexpr int maxParts = 4;

    explicit VersionNumber (const juce::String& text);

    // True for texts made only of digits and dots, starting with a digit, at most
    // maxParts parts and a sensible length: safe to put in a URL or a file name.
    static bool looksLikeVersion (const juce::String& text);

    // The version a server's version file names: its text without line breaks,
    // or an empty text when that is not a plain version (an error page, say).
    static juce::String fromVersionFile (const juce::String& text);

    // < 0 when a is older than b, 0 when equal, > 0 when newer.
    static int compare (const juce::String& a, const juce::String& b);
    static bool isNewer (const juce::String& candidate, const juce::String& current)
    {
        return compare (candidate, current) > 0;
    }

    int part (int index) const { return parts[(size_t)index]; }

private:
    std::array<int, maxParts> parts {};
};
