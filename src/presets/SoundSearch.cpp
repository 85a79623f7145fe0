/*
 * Searches the given library by reading each bank and patch place through matchAt, which gathers
 * the name, bank name, category and marks into a Match. find filters those places, findIdentical
 * groups places with equal values through a map, and findSimilar ranks places by SoundDistance,
 * reading names only for the ones it keeps.
 */
#include "presets/SoundSearch.h"

#include "presets/LocalPatchManager.h"

#include <algorithm>
#include <map>

SoundSearch::SoundSearch (const LocalPatchManager& libraryToSearch)
    : library (libraryToSearch)
{
}

SoundSearch::Match SoundSearch::matchAt (int bank, int patch) const
{
    return { bank,
             patch,
             library.getPatchName (bank, patch),
             library.getBankName (bank),
             library.getCategory (bank, patch),
             library.getPatchMarks (bank, patch) };
}

// A bare query is a filter with no favourite or category condition.
std::vector<SoundSearch::Match> SoundSearch::find (const juce::String& query) const { return find (Filter { query }); }

std::vector<SoundSearch::Match> SoundSearch::find (const Filter& filter) const
{
    std::vector<Match> found;
    const auto wanted = filter.text.trim();
    // With no condition at all, nothing is listed rather than the whole library.
    if (wanted.isEmpty() && !filter.favouritesOnly && filter.category.isEmpty())
        return found;

    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
    {
        // Computed once per bank; a bank whose name holds the text lets all its patches pass the
        // text test. An empty text is held by every name, so a filter of only a category or
        // favourites passes every patch that meets it.
        const bool bankMatches = library.getBankName (b).containsIgnoreCase (wanted);
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
        {
            auto match = matchAt (b, p);
            if (filter.favouritesOnly && !match.marks.favourite)
                continue;
            if (filter.category.isNotEmpty() && match.category != filter.category)
                continue;
            const bool textMatches =
                bankMatches || match.patchName.containsIgnoreCase (wanted) ||
                std::any_of (match.marks.tags.begin(), match.marks.tags.end(),
                             [&] (const juce::String& tag) { return tag.containsIgnoreCase (wanted); });
            if (textMatches)
                found.push_back (std::move (match));
        }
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
            // try_emplace keeps the index of the first group for these values; a later place with
            // equal values finds that index and joins the group.
            const auto [entry, isNew] = groupOf.try_emplace (values, groups.size());
            if (isNew)
                groups.emplace_back();
            groups[entry->second].push_back (matchAt (b, p));
        }

    // Groups of one place are dropped, since a sound held only once has nothing identical.
    std::vector<std::vector<Match>> identical;
    for (auto& group : groups)
        if (group.size() > 1)
            identical.push_back (std::move (group));
    return identical;
}

std::vector<SoundSearch::Similar> SoundSearch::findSimilar (const SoundDistance::Sound& sound, size_t count,
                                                            int leaveOutBank, int leaveOutPatch) const
{
    // Names are read only for what is listed: the values of all 512 are what costs.
    std::vector<Similar> all;
    all.reserve ((size_t)(LocalPatchManager::numBanks * LocalPatchManager::patchesPerBank));
    for (int b = 0; b < LocalPatchManager::numBanks; ++b)
        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
            if (b != leaveOutBank || p != leaveOutPatch)
            {
                Similar similar;
                similar.match.bank = b;
                similar.match.patch = p;
                similar.distance = SoundDistance::distance (sound, library.getPatchValues (b, p));
                all.push_back (similar);
            }

    // Clamped, so a count larger than the number of places lists them all, and 0 lists nothing.
    const auto listed = std::min (count, all.size());
    // Library order breaks ties, so equal distances list as the library holds them.
    std::partial_sort (all.begin(), all.begin() + (std::ptrdiff_t)listed, all.end(),
                       [] (const Similar& x, const Similar& y)
                       {
                           if (x.distance != y.distance)
                               return x.distance < y.distance;
                           return std::make_pair (x.match.bank, x.match.patch) <
                                  std::make_pair (y.match.bank, y.match.patch);
                       });
    // Only the listed entries get names and a percent, derived from their distance.
    all.resize (listed);
    for (auto& similar : all)
    {
        similar.match = matchAt (similar.match.bank, similar.match.patch);
        similar.percent = SoundDistance::similarityPercent (similar.distance);
    }
    return all;
}
