#pragma once

#include "presets/SoundFileContent.h"

#include <vector>

// What reading a patch, bank or library file gave: either its sounds, or a
// message naming what is wrong with it ("value 200 of cc:34 in patch 3 is
// outside 0..127"). Nothing partial: a file with one fault gives no sounds.
class SoundFileImport final
{
public:
    enum class Kind
    {
        refused,
        patch,
        bank,
        library
    };

    static SoundFileImport refuse (const juce::String& problem);
    static SoundFileImport ofPatch (PatchContent patch);
    static SoundFileImport ofBank (BankContent bank);
    static SoundFileImport ofLibrary (std::vector<BankContent> banks);

    bool isUsable() const noexcept { return kind != Kind::refused; }
    Kind getKind() const noexcept { return kind; }
    const juce::String& getProblem() const noexcept { return problem; }

    // Only for the kind the file is.
    const PatchContent& getPatch() const;
    const BankContent& getBank() const;
    const std::vector<BankContent>& getLibrary() const noexcept { return banks; }

    // "patch", "bank" or "library", for questions and log lines.
    juce::String describeKind() const;

    // Files bigger than this are refused unread: no patch, bank or library file comes near it.
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

    // Names in files are printable ASCII, as the synth shows them; the first
    // character outside it, for the message, or an empty text.
    static juce::String firstUnprintable (const juce::String& name);
    // What a file of ours writes for a library name: each other character
    // becomes '?', and it is no longer than any name the library keeps.
    static juce::String printableName (const juce::String& name);

private:
    SoundFileImport() = default;

    Kind kind = Kind::refused;
    juce::String problem;
    std::vector<BankContent> banks; // a patch is the one patch of the one bank
};
