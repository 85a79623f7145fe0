#pragma once

#include <juce_core/juce_core.h>

// What the user marks a library patch with to find it again: a star, free
// tags and a category chosen over the one its name suggests. The library file
// keeps them as three attributes of the patch's element ("favourite", "tags",
// "category"), which a reader that does not know them passes over; our files
// of sounds carry them the same way.
struct PatchMarks final
{
    bool favourite = false;
    juce::StringArray tags; // each in upper case, printable ASCII without commas, never empty
    juce::String category;  // one of SoundCategory::all(), or empty: the one the name suggests

    static constexpr int maxTags = 8;
    static constexpr int maxTagLength = 20;

    bool isEmpty() const { return !favourite && tags.isEmpty() && category.isEmpty(); }
    bool operator== (const PatchMarks& other) const
    {
        return favourite == other.favourite && tags == other.tags && category == other.category;
    }
    bool operator!= (const PatchMarks& other) const { return !(*this == other); }

    // Tags as the user types them, separated by commas: each trimmed, in upper
    // case, unprintable characters dropped, cut to maxTagLength; empty ones and
    // repeats left out, at most maxTags.
    static juce::StringArray cleanTags (const juce::String& typed);
    // The marks as the file would read them back.
    PatchMarks cleaned() const;
    juce::String tagsText() const { return tags.joinIntoString (", "); }

    // Read from a patch element, whatever its attributes hold: anything that is
    // not a mark we know reads as no mark.
    static PatchMarks readFrom (const juce::XmlElement& patch);
    // Sets the three attributes of the element, and removes those that hold no mark.
    void writeTo (juce::XmlElement& patch) const;

    static const juce::Identifier favouriteAttribute, tagsAttribute, categoryAttribute;
};
