#pragma once

#include "presets/SoundFileImport.h"

class LocalPatchManager;

// One file's sounds on their way into the library, at the place the user
// chose or dropped the file on: a patch goes into a slot (a USER list row), a
// bank into a bank (its name, or any of its rows), a library replaces the
// library (the title), or gives one of its banks to a bank (takeBank). The
// page asks first with describeReplacement(), then apply().
class LibraryImport final
{
public:
    // A place in the library: a patch of a bank, a whole bank (patch -1) or the
    // whole library (bank -1).
    struct Place
    {
        int bank = -1;
        int patch = -1;
    };

    LibraryImport (LocalPatchManager& library, SoundFileImport sounds, Place place, const juce::String& fileName);

    // False when the file is refused, does not fit the place, or the place is being
    // written by a synth's bank receive; getProblem() then says why.
    bool isPossible() const noexcept { return problem.isEmpty(); }
    const juce::String& getProblem() const noexcept { return problem; }

    // A library file put on a bank: one of its 32 banks is to be chosen first.
    bool choosesBank() const noexcept;
    juce::StringArray getBankChoices() const; // "0 BASS + LEAD", ...
    // Takes bank `source` of the library file as the bank to import; false when there is no such bank.
    bool takeBank (int source);

    // The question before anything is replaced, in the page's upper case:
    // "REPLACE PATCH 3/5 FAT SAW BASS WITH ACID LEAD FROM acid.xml?"
    juce::String describeReplacement() const;

    // Into the library in one save (LocalPatchManager keeps the backup and the
    // history); true when imported. Logs what happened either way; when a bank
    // receive began writing the place meanwhile, getProblem() says so.
    bool apply();

    // The place the sounds go to: for a bank dropped on a row, the row's bank.
    const Place& getTarget() const noexcept { return target; }
    const SoundFileImport& getSounds() const noexcept { return sounds; }

private:
    LocalPatchManager& library;
    SoundFileImport sounds;
    Place target;
    juce::String fileName;
    juce::String problem;
};
