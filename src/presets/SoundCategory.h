#pragma once

#include <juce_core/juce_core.h>

// What kind of sound a patch is (BASS, LEAD, PAD ...), for finding it among
// 512. Guessed from the patch's name; the user may choose another, which the
// library keeps with the patch (PatchMarks).
class SoundCategory final
{
public:
    // Every category, in the order menus list them; "OTHER" is what no word of a name tells.
    static const juce::StringArray& all();
    static const juce::String other;

    static bool isCategory (const juce::String& text) { return all().contains (text); }

    // The category the name's words tell, read from its last word back, since the
    // last word names the kind ("STRING PAD" is a pad, "FAT SAW BASS" a bass);
    // "OTHER" when no word does.
    static juce::String guess (const juce::String& patchName);
};
