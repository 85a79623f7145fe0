#include "model/SoundDistance.h"
#include "presets/LocalPatchManager.h"
#include "presets/SoundSearch.h"

#include <benchmark/benchmark.h>

#include <memory>

// SIMILAR on the PRESET page: the closest of the library's 512 sounds to one
// sound, as the page asks for them on the message thread (goal: well under
// 20 ms). The baseline reads the 512 sounds' values alone, so the difference is
// what the distances and the ordering cost. The library is the factory one
// with its other banks filled by varied sounds, so that no shortcut for equal
// values applies.
namespace
{
struct Library
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("pelto-similar-bench-" + juce::Uuid().toString());
    std::unique_ptr<LocalPatchManager> library;

    Library()
    {
        folder.createDirectory();
        library = std::make_unique<LocalPatchManager> (folder, [] (const juce::String&, const juce::String&) {});
        for (int b = 3; b < LocalPatchManager::numBanks; ++b)
            for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
            {
                LocalPatchManager::PatchValues values {};
                for (size_t i = 0; i < values.size(); ++i)
                    values[i] = (juce::uint16) ((b * 37 + p * 11 + (int)i * 5) % 128);
                library->storePatch (b, p, values, "SOUND " + juce::String (b) + "." + juce::String (p));
            }
    }

    ~Library()
    {
        library = nullptr;
        folder.deleteRecursively();
    }
};

Library& sharedLibrary()
{
    static Library made;
    return made;
}

void readAllValues (benchmark::State& state)
{
    auto& library = *sharedLibrary().library;
    for (auto _ : state)
        for (int b = 0; b < LocalPatchManager::numBanks; ++b)
            for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
                benchmark::DoNotOptimize (library.getPatchValues (b, p));
}

void similarInWholeLibrary (benchmark::State& state)
{
    auto& library = *sharedLibrary().library;
    const auto sound = library.getPatchValues (0, 1);
    SoundSearch search (library);
    for (auto _ : state)
        benchmark::DoNotOptimize (search.findSimilar (sound, 24, 0, 1));
}
} // namespace

BENCHMARK (readAllValues)->Name ("SimilarSounds/baseline_read_512_sounds")->Unit (benchmark::kMillisecond);
BENCHMARK (similarInWholeLibrary)->Name ("SimilarSounds/closest_24_of_512")->Unit (benchmark::kMillisecond);
