// A patch, bank or library file of ours as someone else may have made it, read
// and imported as a drop onto a USER list row does.
//
// Input: the file's bytes. The row comes from the last two bytes.
//
// Invariants: a refused file comes with a message and leaves the library file
// as it was, byte for byte; an accepted one holds what its kind holds (one
// patch, 16 patches, 32 banks of 16), every value 0..127 and every name
// printable ASCII of at most SoundName::maxLength characters, and once
// imported it exports and reads back the same.

#include "FuzzSupport.h"

#include "common/SoundName.h"
#include "presets/LibraryImport.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/SoundFileReader.h"

namespace
{
void checkContent (const PatchContent& patch)
{
    FUZZ_CHECK (SoundFileImport::firstUnprintable (patch.name).isEmpty());
    FUZZ_CHECK (patch.name.length() <= SoundName::maxLength);
    for (auto value : patch.values)
        FUZZ_CHECK (value <= 127);
    FUZZ_CHECK (patch.marks == patch.marks.cleaned());
}

void checkContent (const BankContent& bank)
{
    FUZZ_CHECK (SoundFileImport::firstUnprintable (bank.name).isEmpty());
    FUZZ_CHECK (bank.name.length() <= SoundName::maxLength);
    FUZZ_CHECK (bank.patches.size() == 16);
    for (const auto& patch : bank.patches)
        checkContent (patch);
}

struct Harness
{
    const juce::File folder = fuzz_support::scratchFolder ("patch-file");
    fuzz_support::LogSink log;
    LocalPatchManager library { folder, [] (const juce::String&, const juce::String&) {} };

    void run (const juce::uint8* data, size_t size)
    {
        const LibraryImport::Place row { size > 0 ? data[size - 1] % 32 : 0, size > 1 ? data[size - 2] % 16 : 0 };
        auto sounds = SoundFileReader::read (data, size, "FUZZ");
        FUZZ_CHECK (sounds.isUsable() == sounds.getProblem().isEmpty());

        if (!sounds.isUsable())
        {
            juce::MemoryBlock before, after;
            FUZZ_CHECK (library.getFile().loadFileAsData (before));
            LibraryImport import (library, sounds, row, "fuzz.xml");
            FUZZ_CHECK (!import.isPossible() && !import.apply());
            FUZZ_CHECK (library.getFile().loadFileAsData (after));
            FUZZ_CHECK (before == after);
            log.next();
            return;
        }

        // A library goes onto the title (all of it) or, for odd inputs, onto the row's bank (one of its banks).
        const bool whole = sounds.getKind() == SoundFileImport::Kind::library && size % 2 == 0;
        LibraryImport import (library, sounds, whole ? LibraryImport::Place {} : row, "fuzz.xml");
        FUZZ_CHECK (import.isPossible());
        if (import.choosesBank())
        {
            FUZZ_CHECK (import.getBankChoices().size() == 32);
            FUZZ_CHECK (import.takeBank (size > 2 ? data[size - 3] % 32 : 0));
            FUZZ_CHECK (!import.choosesBank());
        }
        FUZZ_CHECK (import.describeReplacement().isNotEmpty());
        FUZZ_CHECK (import.apply());

        const auto& target = import.getTarget();
        switch (sounds.getKind())
        {
            case SoundFileImport::Kind::patch:
            {
                checkContent (sounds.getPatch());
                auto again =
                    PatchFile::read (PatchFile::exportPatch (library, target.bank, target.patch).toRawUTF8(),
                                     PatchFile::exportPatch (library, target.bank, target.patch).getNumBytesAsUTF8());
                FUZZ_CHECK (again.getKind() == SoundFileImport::Kind::patch);
                FUZZ_CHECK (again.getPatch().values == sounds.getPatch().values);
                FUZZ_CHECK (again.getPatch().marks == sounds.getPatch().marks);
                FUZZ_CHECK (again.getPatch().name == LocalPatchManager::toStorableName (sounds.getPatch().name));
                break;
            }
            case SoundFileImport::Kind::bank:
            {
                checkContent (sounds.getBank());
                const auto text = PatchFile::exportBank (library, target.bank);
                auto again = PatchFile::read (text.toRawUTF8(), text.getNumBytesAsUTF8());
                FUZZ_CHECK (again.getKind() == SoundFileImport::Kind::bank);
                for (size_t p = 0; p < 16; ++p)
                    FUZZ_CHECK (again.getBank().patches[p].values == sounds.getBank().patches[p].values);
                break;
            }
            case SoundFileImport::Kind::library:
            {
                FUZZ_CHECK (sounds.getLibrary().size() == 32);
                for (const auto& bank : sounds.getLibrary())
                    checkContent (bank);
                const auto text = PatchFile::exportLibrary (library);
                FUZZ_CHECK (PatchFile::read (text.toRawUTF8(), text.getNumBytesAsUTF8()).getKind() ==
                            SoundFileImport::Kind::library);
                break;
            }
            case SoundFileImport::Kind::refused:
                FUZZ_CHECK (false);
        }
        log.next();
    }
};
} // namespace

PELTO_FUZZ_HARNESS (Harness)
