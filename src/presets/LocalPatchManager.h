#pragma once

#include "model/SynthParameterMap.h"
#include "presets/LibraryHistory.h"
#include "presets/SoundFileContent.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The user's library of synth sounds: 32 banks of 16 named patches, each the 32
// values of patchParameterList, kept in localSynthPatches.xml in a PeltoApp
// folder of the application-data folder. Every change is written to disk at once.
//
// There is no lock: callers must not overlap their calls (the pages call it on
// the message thread; a bank receive must be handed over to that thread too).
class LocalPatchManager final : public juce::Timer
{
public:
    static constexpr int numBanks = 32;
    static constexpr int patchesPerBank = 16;

    using PatchValues = std::array<juce::uint16, PatchParameters::count>;

    // Shows the notice about a rebuilt library (title, text). The program shows a
    // message box; without a presenter the notice is only logged.
    using NoticePresenter = std::function<void (const juce::String& title, const juce::String& text)>;

    // applicationDataFolder is the folder that holds the PeltoApp folder; tests give a
    // scratch folder so that nothing touches a real user's library.
    explicit LocalPatchManager (const juce::File& applicationDataFolder =
                                    juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory),
                                NoticePresenter presentNotice = {});
    ~LocalPatchManager() override;

    static constexpr int backupsKept = 10;

    // A library file is some hundred kilobytes, and the largest one the program
    // can write about half a megabyte: a file above this is damage or an attack,
    // and is moved aside unread like any other broken library.
    static constexpr juce::int64 maxFileSize = 8 * 1024 * 1024;

    juce::StringArray getPatchNames (int bank) const;
    juce::String getBankName (int bank) const;
    juce::String getPatchName (int bank, int patch) const;
    // Values are MIDI data: whatever the file holds is read within 0..127.
    PatchValues getPatchValues (int bank, int patch) const;

    // The sound of an "INIT" patch, in patchParameterList order.
    const std::array<juce::uint8, PatchParameters::count>& getInitialPatchValues() const noexcept
    {
        return initialPatchValues;
    }

    // Replaces the p-th patch of the bank (whatever its tag) with name and values
    // (values beyond those given are 0; beyond 32 are ignored) and saves.
    void storePatch (int bank, int patch, const juce::uint16* values, int numValues, const juce::String& name);
    void storePatch (int bank, int patch, const juce::uint8* values, int numValues, const juce::String& name);
    void storePatch (int bank, int patch, const PatchValues& values, const juce::String& name);

    void setPatchName (int bank, int patch, const juce::String& name);

    // The user's star, tags and category of a patch. They describe a place's
    // sound, so storing a new sound or a name there keeps them; an import brings
    // the imported patch's own. Setting them writes the file without a backup:
    // a star is not a change of sound worth one of the kept backups.
    PatchMarks getPatchMarks (int bank, int patch) const;
    bool setPatchMarks (int bank, int patch, const PatchMarks& marks);
    // The category the user chose, or the one the patch's name suggests.
    juce::String getCategory (int bank, int patch) const;
    void setBankName (int bank, const juce::String& name);

    // Sounds read from a file replace a patch, a bank (its name and 16 patches)
    // or the whole library in one save: the library as it was goes into the
    // rotating backup first and the history names the import. When the save
    // fails the library stays as it was, in memory too: nothing half-imported.
    // True when the file now holds the imported sounds.
    bool importPatch (int bank, int patch, const PatchContent& content);
    bool importBank (int bank, const BankContent& content);
    bool importLibrary (const std::vector<BankContent>& banks);

    // Writes the library to its file; true when the file now holds it. The file
    // as it was is first kept as a backup beside it (see below).
    bool saveToDisk (const juce::String& change = "SAVE");

    // Every save that replaces library content first keeps the previous file as
    // localSynthPatches.backup-<date-time>.xml beside it, the last backupsKept of
    // them.
    juce::Array<juce::File> getBackups() const; // oldest first

    // Many saves of one bank for one user action (a bank receive): the library as
    // it was is kept once, at the set's first change, and the history lists the
    // set under its name. Whoever begins a set owns it; it ends when its owner lets
    // go of it (or calls end()). Several sets may be open at once, one per synth;
    // the end of one never ends another. A change to a bank belongs to the open set
    // writing that bank; changes to other banks keep their own backups meanwhile.
    // A set may outlive the library: its end then does nothing.
    class ChangeSet final
    {
    public:
        ~ChangeSet();
        void end(); // as letting go of it; a second end does nothing

        int getBank() const noexcept { return bank; }
        const juce::String& getName() const noexcept { return name; }
        bool isOpen() const noexcept { return library != nullptr; }

    private:
        friend class LocalPatchManager;
        ChangeSet (LocalPatchManager& library, int bank, const juce::String& name, const juce::String& busyText,
                   bool writesOnceAtEnd = false);

        juce::WeakReference<LocalPatchManager> library;
        const int bank;
        const juce::String name;
        const juce::String busyText; // why the bank takes no import meanwhile
        // The file is written when the set ends rather than at each change.
        const bool writesOnceAtEnd;
        bool backedUp = false;
        bool unwritten = false;

        JUCE_DECLARE_NON_COPYABLE (ChangeSet)
    };

    // A set of changes to `bank` listed as `name`.
    std::unique_ptr<ChangeSet> beginChangeSet (int bank, const juce::String& name);
    // A bank receive from a synth into `bank`: listed as "BANK RECEIVE INTO 7 <bank name>";
    // meanwhile imports into the bank are refused ("BANK 7 IS BEING RECEIVED FROM A SYNTH").
    // The file is written once, when the set ends, however far the receive got:
    // until then what came is still in the synth, and a write per patch held
    // every slot of the exchange up by a whole library's write and flush.
    std::unique_ptr<ChangeSet> beginBankReceive (int bank);

    // Why an import into `bank` (-1: the whole library) must wait, in the page's
    // upper case, or empty when nothing else is writing it.
    juce::String whyBankIsBusy (int bank) const;

    // The kept backups, newest first, with the time and the change that followed each.
    std::vector<LibraryHistory::Entry> getHistory() const;

    // Brings the library back as it was before an entry's change, after keeping
    // the library as it is now as a backup of its own (so a restore can be
    // restored away). A damaged backup is never restored. True when restored.
    bool restore (const LibraryHistory::Entry& entry);

    // Shows the rebuild notice if one is pending, then stops the timer.
    void timerCallback() override;

    const juce::File& getFile() const noexcept { return file; }
    const juce::String& getStatus() const noexcept { return status; }
    bool isErrorDialogPending() const noexcept { return errorDialogPending; }

    // Where a broken library file was kept at start, or File() when none was kept.
    const juce::File& getKeptCopy() const noexcept { return keptCopy; }

    // A name as the library stores it, by the one name rule (SoundName): at most
    // SoundName::maxLength printable characters, so the file stays well-formed XML 1.0;
    // and the start-up check must not mistake the name for a missing one.
    static juce::String toStorableName (const juce::String& name);

    static void logNotice (const juce::String& title, const juce::String& text);

    static const juce::String errorDialogTitle;
    static const juce::String errorDialogText;
    static const juce::String missingName;

private:
    void openOrCreateLibrary();
    bool loadFromDisk();
    void createFromFactorySet();
    void rebuildBrokenLibrary();
    void resetLibrary();
    bool keepCopyOfBrokenFile();
    void keepBackup (const juce::String& change);
    static std::unique_ptr<juce::XmlElement> readLibrary (const juce::MemoryBlock& contents);
    static void keepNamesByTheRule (juce::XmlElement& library);
    juce::String backupPrefix() const;
    void dropOldBackups();
    bool writeLibraryFile();
    void log (const juce::String& text);

    juce::XmlElement* getBank (int bank) const;
    juce::XmlElement* getPatch (int bank, int patch) const;
    bool isValidPosition (int bank, int patch, const juce::String& action);
    void storeValues (int bank, int patch, const PatchValues& values, const juce::String& name);
    static std::unique_ptr<juce::XmlElement> makeImportedPatch (int patch, const PatchContent& content);
    static std::unique_ptr<juce::XmlElement> makeImportedBank (int bank, const BankContent& content);
    bool saveImport (std::unique_ptr<juce::XmlElement> newRoot, const juce::String& change);
    bool refusesImport (int bank);
    bool saveChange (int bank, const juce::String& change);
    // Writes the library file as it is now (unless it must be left untouched).
    bool writeChanges();
    ChangeSet* openSetFor (int bank) const;

    std::array<juce::uint8, PatchParameters::count> initialPatchValues {};
    juce::String path;
    juce::File file;
    std::unique_ptr<juce::XmlElement> root;
    bool errorDialogPending = false;
    juce::String status;

    NoticePresenter presentNotice;
    juce::File keptCopy;
    std::unique_ptr<LibraryHistory> history;
    juce::String noticeText;

    // Set when a broken file could not be kept: it is then never overwritten in this run.
    bool leaveFileUntouched = false;
    // Set when the file was too big or no regular file: it is moved aside, never read.
    bool unreadableAsFile = false;

    std::vector<ChangeSet*> openSets; // oldest first; each set takes itself out when it ends

    JUCE_DECLARE_WEAK_REFERENCEABLE (LocalPatchManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalPatchManager)
};
