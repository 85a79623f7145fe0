/*
 * Builds the outcome of reading a sound file through one factory per kind. Each kind keeps its
 * sounds as a list of banks, so a patch is the single patch of a single unnamed bank and a bank is
 * the single bank.
 */
#include "presets/SoundFileImport.h"

#include "common/SoundName.h"

SoundFileImport SoundFileImport::refuse (const juce::String& problem)
{
    SoundFileImport result;
    // An empty problem still gives a message, so a refused import always has one to show.
    result.problem = problem.isNotEmpty() ? problem : juce::String ("the file cannot be read");
    return result;
}

SoundFileImport SoundFileImport::ofPatch (PatchContent patch)
{
    SoundFileImport result;
    result.kind = Kind::patch;
    result.banks.push_back ({ {}, { std::move (patch) } });
    return result;
}

SoundFileImport SoundFileImport::ofBank (BankContent bank)
{
    SoundFileImport result;
    result.kind = Kind::bank;
    result.banks.push_back (std::move (bank));
    return result;
}

SoundFileImport SoundFileImport::ofLibrary (std::vector<BankContent> banks)
{
    SoundFileImport result;
    result.kind = Kind::library;
    result.banks = std::move (banks);
    return result;
}

const PatchContent& SoundFileImport::getPatch() const
{
    jassert (kind == Kind::patch);
    static const PatchContent none;
    // On the wrong kind a debug build stops at the assertion; otherwise an empty static patch
    // comes back instead of reading banks.
    return kind == Kind::patch ? banks.front().patches.front() : none;
}

const BankContent& SoundFileImport::getBank() const
{
    jassert (kind == Kind::bank);
    static const BankContent none;
    return kind == Kind::bank ? banks.front() : none;
}

juce::String SoundFileImport::describeKind() const
{
    switch (kind)
    {
        case Kind::patch:
            return "patch";
        case Kind::bank:
            return "bank";
        case Kind::library:
            return "library";
        case Kind::refused:
            break;
    }
    // A refused import has no kind of its own and is called a file.
    return "file";
}

juce::String SoundFileImport::firstUnprintable (const juce::String& name)
{
    return SoundName::firstOutsideAscii (name);
}

juce::String SoundFileImport::printableName (const juce::String& name) { return SoundName::toAscii (name); }
