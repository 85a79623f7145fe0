/*
 * Decides on construction whether a file's sounds fit the chosen place, keeping any reason in
 * problem, and adjusts the target. A bank import ignores the row it was dropped on, and a library
 * import keeps a bank only so that one of its banks can be picked. takeBank turns that choice into
 * a bank import, describeReplacement words the confirmation, and apply checks again for a busy
 * bank before handing the sounds to LocalPatchManager.
 */
#include "presets/LibraryImport.h"

#include "console/ConsoleLog.h"
#include "presets/LocalPatchManager.h"

namespace
{
juce::String placeText (int bank, int patch) { return juce::String (bank) + "/" + juce::String (patch); }
} // namespace

LibraryImport::LibraryImport (LocalPatchManager& libraryToChange, SoundFileImport soundsToImport, Place place,
                              const juce::String& name)
    : library (libraryToChange)
    , sounds (std::move (soundsToImport))
    , target (place)
    , fileName (name)
{
    const bool onBank = target.bank >= 0 && target.bank < LocalPatchManager::numBanks;
    // onRow implies onBank: a patch needs both indices in range, while a bank needs only the bank.
    const bool onRow = onBank && target.patch >= 0 && target.patch < LocalPatchManager::patchesPerBank;

    switch (sounds.getKind())
    {
        case SoundFileImport::Kind::refused:
            problem = sounds.getProblem();
            break;
        case SoundFileImport::Kind::patch:
            if (!onRow)
                problem = "a patch file goes into one slot: drop it onto a row of the USER list";
            break;
        case SoundFileImport::Kind::bank:
            if (!onBank)
                problem = "a bank file goes into one bank: drop it onto the bank name or the USER list";
            // A bank dropped on a row targets the whole bank, so Place {3, 5} becomes {3, -1}.
            target.patch = -1;
            break;
        case SoundFileImport::Kind::library:
            // A library dropped on a bank keeps that bank so that choosesBank asks which of its
            // banks to take. Dropped anywhere else, the target becomes {-1, -1}, the whole
            // library.
            if (onBank)
                target.patch = -1;
            else
                target = {};
            break;
    }

    // The busy check runs only when the file fits, and it receives -1 for a whole-library target.
    if (problem.isEmpty())
        problem = library.whyBankIsBusy (target.bank);
}

bool LibraryImport::choosesBank() const noexcept
{
    return sounds.getKind() == SoundFileImport::Kind::library && target.bank >= 0;
}

juce::StringArray LibraryImport::getBankChoices() const
{
    juce::StringArray choices;
    if (choosesBank())
        for (size_t b = 0; b < sounds.getLibrary().size(); ++b)
            choices.add (juce::String ((int)b) + " " + sounds.getLibrary()[b].name);
    return choices;
}

bool LibraryImport::takeBank (int source)
{
    if (!choosesBank() || source < 0 || source >= (int)sounds.getLibrary().size())
        return false;
    // The chosen bank is copied out before sounds is replaced, because the assignment drops the
    // library it came from.
    auto bank = sounds.getLibrary()[(size_t)source];
    sounds = SoundFileImport::ofBank (std::move (bank));
    return true;
}

juce::String LibraryImport::describeReplacement() const
{
    const auto from = " FROM " + fileName + "?";
    switch (sounds.getKind())
    {
        case SoundFileImport::Kind::patch:
            return "REPLACE PATCH " + placeText (target.bank, target.patch) + " " +
                   library.getPatchName (target.bank, target.patch) + " WITH " + sounds.getPatch().name + from;
        case SoundFileImport::Kind::bank:
            return "REPLACE BANK " + juce::String (target.bank) + " " + library.getBankName (target.bank) +
                   " AND ITS 16 PATCHES WITH " + sounds.getBank().name + from;
        case SoundFileImport::Kind::library:
            // A library still waiting for its bank choice falls through to the empty text, as does
            // a refused file.
            if (choosesBank())
                break;
            return "REPLACE THE WHOLE LIBRARY (ALL 32 BANKS) WITH THE LIBRARY" + from;
        case SoundFileImport::Kind::refused:
            break;
    }
    return {};
}

bool LibraryImport::apply()
{
    // A synth may have begun receiving into the bank while the question was open.
    if (const auto busy = library.whyBankIsBusy (target.bank); isPossible() && busy.isNotEmpty())
        problem = busy;

    // A library whose bank is not yet chosen is logged with its own reason, apart from a refused
    // or ill-fitting file.
    if (!isPossible() || choosesBank())
    {
        logToConsole ("Not imported: " + fileName + ": " +
                      (isPossible() ? juce::String ("no bank of the library file was chosen") : problem));
        return false;
    }

    switch (sounds.getKind())
    {
        case SoundFileImport::Kind::patch:
            return library.importPatch (target.bank, target.patch, sounds.getPatch());
        case SoundFileImport::Kind::bank:
            return library.importBank (target.bank, sounds.getBank());
        case SoundFileImport::Kind::library:
            return library.importLibrary (sounds.getLibrary());
        case SoundFileImport::Kind::refused:
            break;
    }
    return false;
}
