#include "presets/SoundSearch.h"

#include "presets/LocalPatchManager.h"

#include <map>

SoundSearch::SoundSearch (const LocalPatchManager& libraryToSearch)
    : library (libraryToSearch)
{
}

SoundSearch::Match SoundSearch::matchAt (int bank, int patch) const
{
    return { bank, patch, library.getPatchName (bank, patch), library.getBankName (bank) };
}

std::vector<SoundSearch::Match> SoundSearch::find (const juce::String& query) const
{
    std::vector<Match> found;
    const auto wanted = query.trim();
    if (wanted.isEmpty())
        return found;

    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
    {
        const bool bankMatches = library.getBankName (b).containsIgnoreCase (wanted);
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
            if (bankMatches || library.getPatchName (b, p).containsIgnoreCase (wanted))
                found.push_back (matchAt (b, p));
    }
    return found;
}

std::vector<std::vector<SoundSearch::Match>> SoundSearch::findIdentical() const
{
    // Keyed by the values; the first place seen of each sound orders the groups.
    std::map<LocalPatchManager::PatchValues, size_t> groupOf;
    std::vector<std::vector<Match>> groups;

    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        {
            const auto values = library.getPatchValues (b, p);
            const auto [entry, isNew] = groupOf.try_emplace (values, groups.size());
            if (isNew)
                groups.emplace_back();
            groups[entry->second].push_back (matchAt (b, p));
        }

    std::vector<std::vector<Match>> identical;
    for (auto& group : groups)
        if (group.size() > 1)
            identical.push_back (std::move (group));
    return identical;
}
