#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class LocalPatchManager;

// Finding a sound among the library's 512: by patch or bank name, and the
// sounds that are the same (all 32 values equal) under other names or places.
class SoundSearch final
{
public:
    struct Match
    {
        int bank = 0;
        int patch = 0;
        juce::String patchName;
        juce::String bankName;

        bool operator== (const Match& other) const { return bank == other.bank && patch == other.patch; }
    };

    explicit SoundSearch (const LocalPatchManager& library);

    // Every patch whose name, or whose bank's name, holds the query (any case,
    // blanks around it ignored), in library order. An empty query finds nothing.
    std::vector<Match> find (const juce::String& query) const;

    // Groups of two or more places holding the same 32 values, each in library
    // order, the groups in the order of their first place.
    std::vector<std::vector<Match>> findIdentical() const;

private:
    Match matchAt (int bank, int patch) const;

    const LocalPatchManager& library;
};
