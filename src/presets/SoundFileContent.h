#pragma once

#include "model/SynthParameterMap.h"
#include "presets/PatchMarks.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// Sounds as a file carries them, before they go into the library: a name and
// the 32 values of patchParameterList (and the user's marks, where the file
// carries them), a bank of 16 of them with its name.
struct PatchContent final
{
    using ValueArray = std::array<juce::uint16, PatchParameters::count>;

    juce::String name;
    ValueArray values {};
    PatchMarks marks;

    bool operator== (const PatchContent& other) const
    {
        return name == other.name && values == other.values && marks == other.marks;
    }
    bool operator!= (const PatchContent& other) const { return !(*this == other); }
};

struct BankContent final
{
    juce::String name;
    std::vector<PatchContent> patches; // 16 once read from a file
};
