#pragma once

#include "model/SoundDistance.h"
#include "presets/PatchMarks.h"

#include <juce_core/juce_core.h>

#include <vector>

class LocalPatchManager;

// Finding a sound among the library's 512: by patch or bank name, tag,
// category or star, the sounds
// that are the same (all 32 values equal) under other names or places, and the
// sounds closest to a given one (SoundDistance).
class SoundSearch final
{
public:
    struct Match
    {
        int bank = 0;
        int patch = 0;
        juce::String patchName;
        juce::String bankName;
        juce::String category; // chosen or guessed
        PatchMarks marks;

        bool operator== (const Match& other) const { return bank == other.bank && patch == other.patch; }
    };

    explicit SoundSearch (const LocalPatchManager& library);

    // Every patch whose name, or whose bank's name, holds the query (any case,
    // blanks around it ignored), in library order. An empty query finds nothing.
    std::vector<Match> find (const juce::String& query) const;

    struct Filter
    {
        juce::String text; // held by the patch's or bank's name, or by one of its tags
        bool favouritesOnly = false;
        juce::String category; // chosen or guessed (SoundCategory); empty: any
    };
    // Every patch that passes all parts of the filter, in library order. A
    // filter of an empty text and nothing else finds nothing.
    std::vector<Match> find (const Filter& filter) const;

    // Groups of two or more places holding the same 32 values, each in library
    // order, the groups in the order of their first place.
    std::vector<std::vector<Match>> findIdentical() const;

    struct Similar
    {
        Match match;
        int percent = 0; // SoundDistance::similarityPercent
        double distance = 0.0;
    };

    // The library's sounds closest to `sound`, closest first (library order
    // among equals), at most `count` of them; the place (bank, patch) that
    // holds the sound itself may be left out (bank -1: none).
    std::vector<Similar> findSimilar (const SoundDistance::Sound& sound, size_t count, int leaveOutBank = -1,
                                      int leaveOutPatch = -1) const;

private:
    Match matchAt (int bank, int patch) const;

    const LocalPatchManager& library;
};
