// The library file as the program meets it at start: loaded, its shape
// checked, rebuilt when broken; then a patch is stored and renamed with a name
// made from the input, and the library is opened again.
//
// Input: the file's bytes. The name and the position come from the file's last
// bytes, so a good file with changes is reached as easily as a broken one.
//
// Invariants: the file written afterwards loads again without a rebuild and
// holds 32 banks of at least 16 patches; what was stored reads back.

#include "FuzzSupport.h"

#include "common/BoundedFileReader.h"
#include "common/UntrustedXmlReader.h"
#include "model/SynthParameterMap.h"
#include "presets/LocalPatchManager.h"

namespace
{
// A name of up to 12 characters of any code point, one per two input bytes.
juce::String nameFrom (const juce::uint8* data, size_t size)
{
    juce::String name;
    for (size_t i = 0; i + 1 < size && name.length() < 12; i += 2)
    {
        const auto c = (juce::juce_wchar) (data[i] | (data[i + 1] << 8));
        if (c != 0 && !(c >= 0xD800 && c <= 0xDFFF))
            name += juce::String::charToString (c);
    }
    return name;
}

struct Harness
{
    const juce::File folder = fuzz_support::scratchFolder ("library");
    const juce::File file = folder.getChildFile ("PeltoApp/localSynthPatches.xml");
    fuzz_support::LogSink log;

    static void noNotice (const juce::String&, const juce::String&) {}

    void run (const juce::uint8* data, size_t size)
    {
        folder.deleteRecursively();
        file.getParentDirectory().createDirectory();
        FUZZ_CHECK (file.replaceWithData (data, size));

        const int bank = size > 0 ? data[size - 1] % LocalPatchManager::numBanks : 0;
        const int patch = size > 1 ? data[size - 2] % LocalPatchManager::patchesPerBank : 0;
        const auto tail = std::min<size_t> (size, 24);
        const auto name = nameFrom (data + size - tail, tail);

        LocalPatchManager::PatchValues values {};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (juce::uint16) (i < size ? data[i] & 0x7F : 0);

        bool stored = false;
        {
            LocalPatchManager library (folder, noNotice);
            for (int b = 0; b < LocalPatchManager::numBanks; ++b)
                FUZZ_CHECK (library.getPatchNames (b).size() == LocalPatchManager::patchesPerBank);

            library.storePatch (bank, patch, values, name);
            stored = library.getStatus() == "Patches successfully saved to disk";
            library.setBankName (bank, name);
        }

        LocalPatchManager again (folder, noNotice);
        FUZZ_CHECK (!again.isErrorDialogPending());

        const auto written = BoundedFileReader::read (file, LocalPatchManager::maxFileSize);
        FUZZ_CHECK (written.outcome == BoundedFileReader::Outcome::read);
        auto onDisk = UntrustedXmlReader().read (written.data.getData(), written.data.getSize());
        FUZZ_CHECK (onDisk != nullptr);
        FUZZ_CHECK (onDisk->getNumChildElements() == LocalPatchManager::numBanks);
        for (auto* b : onDisk->getChildIterator())
            FUZZ_CHECK (b->getNumChildElements() >= LocalPatchManager::patchesPerBank);

        if (stored)
        {
            FUZZ_CHECK (again.getPatchName (bank, patch) == LocalPatchManager::toStorableName (name));
            FUZZ_CHECK (again.getPatchValues (bank, patch) == values);
            FUZZ_CHECK (again.getBankName (bank) == LocalPatchManager::toStorableName (name));
        }
        log.next();
    }
};
} // namespace

PELTO_FUZZ_HARNESS (Harness)
