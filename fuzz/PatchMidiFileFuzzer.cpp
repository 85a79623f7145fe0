// A Standard MIDI File a user brings as a patch or a bank: made by us, by a
// sequencer that recorded the synth's dump, or by anyone.
//
// Input: the file's bytes (an "MThd" is put in front when the input lacks it,
// so the reader gets past the first check). The fallback name comes from the
// last bytes.
//
// Invariants: a refused file comes with a message; an accepted one is a patch
// or a bank of 16, values 0..127, names printable ASCII within the name bound;
// a patch or bank written again as a Standard MIDI File reads back the same.

#include "FuzzSupport.h"

#include "common/SoundName.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchMidiFile.h"
#include "presets/PresetTransfer.h"

namespace
{
struct Harness
{
    const juce::File folder = fuzz_support::scratchFolder ("patch-midi-file");
    fuzz_support::LogSink log;
    LocalPatchManager library { folder, [] (const juce::String&, const juce::String&) {} };

    void run (const juce::uint8* data, size_t size)
    {
        juce::MemoryBlock input;
        if (size < 4 || std::memcmp (data, "MThd", 4) != 0)
            input.append ("MThd", 4);
        input.append (data, size);

        juce::String fallback;
        for (size_t i = size > 8 ? size - 8 : 0; i < size; ++i)
            fallback += juce::String::charToString ((juce::juce_wchar)data[i]);

        const auto sounds = PatchMidiFile::read (input.getData(), input.getSize(), fallback);
        FUZZ_CHECK (sounds.isUsable() == sounds.getProblem().isEmpty());
        FUZZ_CHECK (sounds.getKind() != SoundFileImport::Kind::library);

        if (sounds.getKind() == SoundFileImport::Kind::patch)
        {
            FUZZ_CHECK (library.importPatch (3, 4, sounds.getPatch()));
            const auto bytes = PatchMidiFile::toBytes (PatchMidiFile::exportPatch (library, 3, 4));
            const auto again = PatchMidiFile::read (bytes.getData(), bytes.getSize(), {});
            FUZZ_CHECK (again.getKind() == SoundFileImport::Kind::patch);
            FUZZ_CHECK (again.getPatch().values == sounds.getPatch().values);
        }
        else if (sounds.getKind() == SoundFileImport::Kind::bank)
        {
            FUZZ_CHECK (sounds.getBank().patches.size() == 16);
            FUZZ_CHECK (SoundFileImport::firstUnprintable (sounds.getBank().name).isEmpty());
            FUZZ_CHECK (sounds.getBank().name.length() <= SoundName::maxLength);
            FUZZ_CHECK (library.importBank (5, sounds.getBank()));
            const auto bytes = PatchMidiFile::toBytes (PatchMidiFile::exportBank (library, 5));
            const auto again = PatchMidiFile::read (bytes.getData(), bytes.getSize(), {});
            FUZZ_CHECK (again.getKind() == SoundFileImport::Kind::bank);
            for (size_t p = 0; p < 16; ++p)
            {
                const auto& patch = sounds.getBank().patches[p];
                FUZZ_CHECK (SoundFileImport::firstUnprintable (patch.name).isEmpty());
                FUZZ_CHECK (patch.name.length() <= SoundName::maxLength);
                for (auto value : patch.values)
                    FUZZ_CHECK (value <= 127);
                FUZZ_CHECK (again.getBank().patches[p].values == patch.values);
                FUZZ_CHECK (again.getBank().patches[p].name ==
                            PresetTransfer::deviceName (LocalPatchManager::toStorableName (patch.name)));
            }
        }
        log.next();
    }
};
} // namespace

PELTO_FUZZ_HARNESS (Harness)
