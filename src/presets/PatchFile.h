#pragma once

#include "presets/SoundFileImport.h"

#include <juce_core/juce_core.h>

class LocalPatchManager;

// Our own files of sounds, in the library's element shapes and without loss:
// a patch is an element "patch" with its name and the 32 value attributes
// ("cc:16" ...) in patchParameterList order, a bank an element "bank" with its
// name and the 16 patches "patch_0" to "patch_15", a library the library
// file's own "localPatches" with its 32 banks "bank_0" to "bank_31". No
// position is written, so a patch or bank file reads the same wherever it came from.
//
// Reading takes files from anyone: only through UntrustedXmlReader, and a file
// with any fault is refused whole with a message saying what is wrong.
class PatchFile final
{
public:
    static juce::String exportPatch (const LocalPatchManager& library, int bank, int patch);
    static juce::String exportBank (const LocalPatchManager& library, int bank);
    static juce::String exportLibrary (const LocalPatchManager& library);
    // A bank from anywhere (a synth's slots); rootAttributes go on the bank
    // element beside its name, where a bank reader ignores them.
    static juce::String exportBank (const BankContent& bank, const juce::StringPairArray& rootAttributes = {});

    static SoundFileImport read (const void* data, size_t size);

    // Writes a temporary file beside target and renames it over: a failed write
    // never leaves half a file. False when the file was not written.
    static bool write (const juce::File& target, const juce::String& text);
};
