/*
 * Guesses a patch's category from its name by splitting the name into words and looking each up,
 * last word first, in one fixed table of categories and their telling words. The same table, in
 * its order and with OTHER appended, is the list all() gives to menus.
 */
#include "presets/SoundCategory.h"

#include <utility>
#include <vector>

const juce::String SoundCategory::other { "OTHER" };

namespace
{
// The words that tell each category, as a name holds them in upper case; a word
// also counts with "S" or "ES" after it (PADS, CHORDS, BRASSES).
const std::vector<std::pair<const char*, std::vector<const char*>>>& categoryWords()
{
    // Built once on first use; the table order is both the menu order and the order categoryOfWord
    // tries.
    static const std::vector<std::pair<const char*, std::vector<const char*>>> words {
        { "BASS", { "BASS", "SUB", "BASSLINE", "808" } },
        { "LEAD", { "LEAD", "SOLO", "SCREAMER", "WHISTLE", "MONO", "SYNC" } },
        { "PAD", { "PAD", "DRONE", "CHOIR", "ATMOSPHERE", "AMBIENT", "WASH" } },
        { "KEYS", { "KEY", "KEYS", "PIANO", "EPIANO", "ORGAN", "CLAV", "CHORD", "RHODES", "STAB" } },
        { "PLUCK", { "PLUCK", "HARP", "MARIMBA", "GUITAR", "PIZZ", "KALIMBA" } },
        { "BELL", { "BELL", "CHIME", "VIBE", "GLOCKEN" } },
        { "BRASS", { "BRASS", "HORN", "TRUMPET", "TROMBONE", "SAX" } },
        { "STRINGS", { "STRING", "STRINGS", "VIOLIN", "CELLO", "ORCHESTRA", "ENSEMBLE" } },
        { "FX",
          { "FX", "SFX", "NOISE", "SWEEP", "WIND", "LASER", "ZAP", "SIREN", "ROBOT", "THUNDER", "UFO", "RISER",
            "EFFECT" } },
        { "DRUM", { "DRUM", "KICK", "SNARE", "HAT", "HIHAT", "TOM", "PERC", "CLAP", "CONGA", "TOMS" } },
    };
    return words;
}

juce::String categoryOfWord (const juce::String& word)
{
    // The first category holding the word wins: "BASSES" matches BASS with "ES", and "KEYS"
    // matches KEY plus "S" before KEYS itself, both in KEYS. The empty text returned otherwise
    // tells guess to try the word before.
    for (const auto& [category, words] : categoryWords())
        for (const auto* w : words)
            if (word == w || word == juce::String (w) + "S" || word == juce::String (w) + "ES")
                return category;
    return {};
}
} // namespace

const juce::StringArray& SoundCategory::all()
{
    static const juce::StringArray categories = []
    {
        juce::StringArray list;
        for (const auto& [category, words] : categoryWords())
            list.add (category);
        list.add (other);
        return list;
    }();
    return categories;
}

juce::String SoundCategory::guess (const juce::String& patchName)
{
    // Words are runs of letters and digits: "E-PIANO" is E and PIANO, "BASS+LEAD" BASS and LEAD.
    juce::StringArray words;
    juce::String word;
    // The trailing blank ends the last word, so "FAT SAW BASS" yields FAT, SAW and BASS with no
    // extra step after the loop.
    for (auto c : patchName.toUpperCase() + " ")
    {
        if (juce::CharacterFunctions::isLetterOrDigit (c))
            word += juce::String::charToString (c);
        else if (word.isNotEmpty())
        {
            words.add (word);
            word.clear();
        }
    }
    // Reads from the last word back: for "FAT SAW BASS", BASS is tried first and returns BASS, and
    // "BASS PAD" gives PAD.
    for (int i = words.size(); --i >= 0;)
        if (const auto category = categoryOfWord (words[i]); category.isNotEmpty())
            return category;
    return other;
}
