/*
 * Keeps the user's sound library as an XML tree in memory and writes changes to one file, always
 * through a temporary file, so a failed write leaves the old file whole. The constructor opens the
 * file, seeds it from the built-in factory set when it is missing, or keeps a copy of a broken one
 * and rebuilds it with empty patches, queuing a notice for the timer. Each save that changes
 * content first copies the file as it stands into a timestamped backup, records it in the history
 * and trims the oldest backups. Change sets, registered in openSets, let several saves to one bank
 * share one backup and, for a bank receive, one final write; they also make imports into that bank
 * wait. Imports and restores build the new tree apart and keep it only when the file write
 * succeeds.
 */
#include "presets/LocalPatchManager.h"

#include "common/BoundedFileReader.h"
#include "common/SoundName.h"
#include "common/UntrustedXmlReader.h"
#include "console/ConsoleLog.h"
#include "presets/SoundCategory.h"

#include <BinaryData.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

// Title of the notice queued when a broken library is rebuilt; timerCallback hands it to the
// presenter.
const juce::String LocalPatchManager::errorDialogTitle { "Local Patch File Error" };
// Start of every rebuild notice; rebuildBrokenLibrary appends either where the broken file was
// kept or that it was left as it was.
const juce::String LocalPatchManager::errorDialogText {
    "An error was encountered in the local patch data - Your local patch file has been reinitialised\n"
    "Please contact support if this message reoccurs."
};
// Returned by getBankName and getPatchName when the place is out of range or its element has no
// name attribute.
const juce::String LocalPatchManager::missingName { "NAME ERROR" };

namespace
{
const juce::String nameAttribute { "name" };

// The start-up check reads a name with this default, so a name equal to it counts as missing.
const juce::String nameCheckDefault { "error" };

// Tags written for new banks and patches, e.g. bank 5 gives "bank_5"; every read goes by child
// index, so a tag is never looked up.
juce::String bankTag (int bank) { return "bank_" + juce::String (bank); }
juce::String patchTag (int patch) { return "patch_" + juce::String (patch); }

// A place as the page, its menus and its questions show it: bank 0..31, patch 0..15.
juce::String placeText (int bank, int patch) { return juce::String (bank) + "/" + juce::String (patch); }
// Each parameter is an attribute named by its controller number, e.g. controller 74 gives "cc:74";
// storeValues relies on the "cc:" prefix to tell values from other attributes.
juce::String valueAttribute (int controller) { return "cc:" + juce::String (controller); }

// False both when the attribute is missing and when it reads exactly "error", which is why
// toStorableName never stores that exact name.
bool hasName (const juce::XmlElement& element)
{
    return element.getStringAttribute (nameAttribute, nameCheckDefault) != nameCheckDefault;
}

// Used at start-up and on backups: exactly numBanks children, each named and holding at least
// patchesPerBank children whose first patchesPerBank are named. Tags, values and patches past the
// sixteenth are not checked, so such a file still passes.
bool hasLibraryShape (const juce::XmlElement& library)
{
    if (library.getNumChildElements() != LocalPatchManager::numBanks)
        return false;

    for (auto* bank : library.getChildIterator())
    {
        if (!hasName (*bank) || bank->getNumChildElements() < LocalPatchManager::patchesPerBank)
            return false;

        for (int p = 0; p < LocalPatchManager::patchesPerBank; ++p)
            if (!hasName (*bank->getChildElement (p)))
                return false;
    }
    return true;
}

// The C library's atoi rules (leading blanks, a sign, the leading digits), without
// its undefined behaviour on numbers too large for an int.
int readValue (const juce::String& text)
{
    // Examples: " 42x" gives 42, "-3" gives -3, an empty or missing attribute gives 0; a number
    // past the long range saturates in strtol and the clamp then fits it into an int.
    const auto value = std::strtol (text.toRawUTF8(), nullptr, 10);
    return (int)std::clamp<long> (value, INT_MIN, INT_MAX);
}

// What a file of ours may be, read whole: a library (or a backup of one) and
// never more than the limit, whatever sits at its path.
std::unique_ptr<juce::XmlElement> readLibraryFile (const juce::File& file)
{
    // Any outcome but a full read (missing, too big, not a regular file, unreadable) gives null,
    // just as unparsable XML does.
    auto contents = BoundedFileReader::read (file, LocalPatchManager::maxFileSize);
    if (contents.outcome != BoundedFileReader::Outcome::read)
        return nullptr;
    UntrustedXmlReader reader;
    return reader.read (contents.data.getData(), contents.data.getSize());
}

// Writes a temporary file beside target and renames it over target only when every
// byte reached the disk, so a failed write never leaves a damaged or shortened file.
bool replaceFileSafely (const juce::File& target, const void* data, size_t numBytes)
{
    // The temporary file sits beside the target; on any early return the TemporaryFile is
    // destroyed and deletes it, leaving the target as it was.
    juce::TemporaryFile temporary (target);
    {
        // Closed at the end of this block, before the size is checked and the rename made.
        juce::FileOutputStream out (temporary.getFile());
        if (!out.openedOk())
            return false;
        // Zero bytes skips the write, leaving an empty file that still passes the size check
        // below.
        if (numBytes > 0 && !out.write (data, numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // Comparing the size on disk with numBytes catches a write that stopped short without setting
    // an error status.
    return temporary.getFile().getSize() == (juce::int64)numBytes && temporary.overwriteTargetFileWithTemporary();
}

std::unique_ptr<juce::XmlElement> makePatch (int patch, const juce::String& name)
{
    auto element = std::make_unique<juce::XmlElement> (patchTag (patch));
    element->setAttribute (nameAttribute, name);
    return element;
}
} // namespace

// An empty presenter falls back to logNotice, so the rebuild notice at least reaches the console.
LocalPatchManager::LocalPatchManager (const juce::File& applicationDataFolder, NoticePresenter presenter)
    : root (std::make_unique<juce::XmlElement> ("localPatches"))
    , presentNotice (presenter ? std::move (presenter) : NoticePresenter (logNotice))
{
    // Each entry is narrowed to uint8; the copy seeds the INIT patches and is returned by
    // getInitialPatchValues.
    for (size_t i = 0; i < initialPatchValues.size(); ++i)
        initialPatchValues[i] = (juce::uint8)PatchParameters::initialPatchValues[i];

    // Opening runs from the constructor, so a manager has loaded, seeded or rebuilt its file as
    // soon as it exists.
    path = applicationDataFolder.getFullPathName() + "/PeltoApp/localSynthPatches.xml";

    log ("\n------------------------------\n[LocalPatchManager]\n");
    openOrCreateLibrary();
    log ("------------------------------");
}

LocalPatchManager::~LocalPatchManager()
{
    // Stopped first so a pending notice cannot fire while the manager is being destroyed.
    stopTimer();
    // A receive still running when the program ends keeps what it received.
    if (std::any_of (openSets.begin(), openSets.end(), [] (const ChangeSet* set) { return set->unwritten; }))
        writeChanges();
}

void LocalPatchManager::openOrCreateLibrary()
{
    file = juce::File (path);
    // Built before any branch below returns, so keepBackup and getHistory can use it however the
    // file was opened; its check accepts a backup only if it reads whole and has the library's
    // shape.
    history = std::make_unique<LibraryHistory> (file,
                                                [] (const juce::File& backup)
                                                {
                                                    auto element = readLibraryFile (backup);
                                                    return element != nullptr && hasLibraryShape (*element);
                                                });

    // A missing file is seeded from the factory set; a file that fails to load or fails the shape
    // check is kept aside and rebuilt; only a good file is kept, its names brought to the rule in
    // memory.
    if (path.isEmpty() || !file.exists())
    {
        createFromFactorySet();
        return;
    }

    log ("Found existing local patch file at: " + path);
    if (!loadFromDisk())
    {
        rebuildBrokenLibrary();
        return;
    }

    log ("Checking XML contents...");
    if (hasLibraryShape (*root))
    {
        log ("XML contents good.");
        keepNamesByTheRule (*root);
        return;
    }
    rebuildBrokenLibrary();
}

bool LocalPatchManager::loadFromDisk()
{
    auto contents = BoundedFileReader::read (file, maxFileSize);
    // Only notAFile and tooBig set unreadableAsFile, so keepCopyOfBrokenFile moves those aside
    // unread; a missing or unreadable file is read again for its copy and, if that fails too, left
    // untouched.
    switch (contents.outcome)
    {
        case BoundedFileReader::Outcome::read:
            break;
        case BoundedFileReader::Outcome::notAFile:
            unreadableAsFile = true;
            log ("ERROR: the local patch file is not a file but a folder, a device or a pipe, and is not read: " +
                 path);
            return false;
        case BoundedFileReader::Outcome::tooBig:
            unreadableAsFile = true;
            // maxFileSize is 8 * 1024 * 1024 bytes, so the message reads "over 8 MB".
            log ("ERROR: the local patch file is over " + juce::String (maxFileSize / (1024 * 1024)) +
                 " MB, far more than any library, and is not read: " + path);
            return false;
        case BoundedFileReader::Outcome::missing:
        case BoundedFileReader::Outcome::unreadable:
            log ("ERROR: the local patch file could not be read: " + path);
            return false;
    }

    UntrustedXmlReader reader;
    auto element = reader.read (contents.data.getData(), contents.data.getSize());
    if (element == nullptr)
    {
        log ("ERROR: XML from localPatchFile was null: " + reader.getLastError());
        return false;
    }
    // root is replaced only after a successful parse; on failure it stays the constructor's empty
    // tree until rebuildBrokenLibrary replaces it.
    root = std::move (element);
    return true;
}

void LocalPatchManager::createFromFactorySet()
{
    log ("No patch XML file found, creating a new one...");

    int size = 0;
    // A missing resource gives null data, read as zero bytes, so the parse fails and root stays
    // the empty tree.
    const auto* data = BinaryData::getNamedResource ("factorySynthPatches_xml", size);
    // Read as the library file is read, so the seed and the file it becomes parse alike.
    UntrustedXmlReader factory;
    int numFactoryBanks = 0;

    if (auto element = factory.read (data, data != nullptr ? (size_t)size : 0))
    {
        root = std::move (element);
        numFactoryBanks = root->getNumChildElements();
    }
    else
    {
        log ("Factory patches xml error: " + factory.getLastError());
    }

    // Banks the factory set lacks are added as INIT patches carrying the initial values, e.g. a
    // factory set of 20 banks gets banks 20 to 31; with no factory set all 32 are INIT.
    for (int b = numFactoryBanks; b < numBanks; ++b)
    {
        auto* bank = root->createNewChildElement (bankTag (b));
        bank->setAttribute (nameAttribute, "BANK " + juce::String (b));

        for (int p = 0; p < patchesPerBank; ++p)
        {
            auto patch = makePatch (p, "INIT");
            for (int i = 0; i < PatchParameters::count; ++i)
                patch->setAttribute (valueAttribute (PatchParameters::patchParameterList[(size_t)i]),
                                     (int)initialPatchValues[(size_t)i]);
            bank->addChildElement (patch.release());
        }
    }

    // Only the folder is made here: an empty file left behind by a failed write would
    // read as a broken library at the next start.
    file.getParentDirectory().createDirectory();
    if (writeLibraryFile())
        log ("Local patch file created at: " + path);
    else
        log ("Local patch file creation failed." + path);
}

void LocalPatchManager::rebuildBrokenLibrary()
{
    // Not shown here: the one-second timer shows the notice from the message loop once
    // construction is over.
    errorDialogPending = true;
    startTimer (1000);
    log ("XML CONTENTS ERROR: rebuilding file...");

    if (keepCopyOfBrokenFile())
    {
        log ("Kept a copy of the previous patch file at: " + keptCopy.getFullPathName());
        noticeText = errorDialogText + "\nThe previous file was kept as: " + keptCopy.getFullPathName();
    }
    else
    {
        // Without a kept copy the broken file is the only record of the user's sounds, so this
        // flag stops every later write in this run, including the reset below.
        leaveFileUntouched = true;
        log ("Could not keep a copy of the previous patch file, so it is left as it was: " + path);
        noticeText = errorDialogText +
                     "\nThe previous file could not be copied and was left as it was, "
                     "and changes are not saved until the next start: " +
                     path;
    }

    resetLibrary();
}

bool LocalPatchManager::keepCopyOfBrokenFile()
{
    // A stamp to the second; getNonexistentSibling adds a suffix if that name is taken, so an
    // earlier kept copy is never overwritten.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d-%H%M%S");
    const auto copy =
        file.getSiblingFile (file.getFileNameWithoutExtension() + ".broken-" + stamp + file.getFileExtension())
            .getNonexistentSibling();

    // What cannot be read whole (too big, or no file at all) is moved aside as it is, never read.
    if (unreadableAsFile)
    {
        if (!file.moveFileTo (copy))
            return false;
        keptCopy = copy;
        return true;
    }

    // Copied rather than moved, so the broken file stays in place until resetLibrary overwrites
    // it.
    auto contents = BoundedFileReader::read (file, maxFileSize);
    if (contents.outcome != BoundedFileReader::Outcome::read ||
        !replaceFileSafely (copy, contents.data.getData(), contents.data.getSize()))
        return false;

    keptCopy = copy;
    return true;
}

void LocalPatchManager::resetLibrary()
{
    // A fresh root rather than the broken file's, whose tag and attributes may be anything.
    root = std::make_unique<juce::XmlElement> ("localPatches");

    // Each bank gets 16 patches named "EMPTY" with no value attributes, which getPatchValues reads
    // as all zeros.
    for (int b = 0; b < numBanks; ++b)
    {
        auto* bank = root->createNewChildElement (bankTag (b));
        bank->setAttribute (nameAttribute, "BANK " + juce::String (b));

        for (int p = 0; p < patchesPerBank; ++p)
            bank->addChildElement (makePatch (p, "EMPTY").release());
    }

    // The fresh tree is still used in memory; only the file is spared.
    if (leaveFileUntouched)
        return;

    if (writeLibraryFile())
        log ("Successfully reset XML patch file");
    else
        log ("Writing the reset XML patch file failed: " + path);
}

bool LocalPatchManager::writeLibraryFile()
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    const auto text = root->toString (format);
    // The byte count is of the UTF-8 text, matching the declared encoding, so names with non-ASCII
    // characters are not cut short.
    return replaceFileSafely (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Saves under bank -1, so it joins only a change set opened for -1; imports reach it only after
// refusesImport has turned such a set away, so they keep their own backup and write at once.
bool LocalPatchManager::saveToDisk (const juce::String& change) { return saveChange (-1, change); }

bool LocalPatchManager::saveChange (int bank, const juce::String& change)
{
    // The backup is skipped when the file must stay untouched or when this bank's open set already
    // kept one; a set's first change names the backup after the set instead of the change.
    auto* set = openSetFor (bank);
    if (!leaveFileUntouched && !(set != nullptr && set->backedUp))
    {
        keepBackup (set != nullptr ? set->name : change);
        if (set != nullptr)
            set->backedUp = true;
    }

    // A set that writes once at the end only marks itself unwritten: the tree changes now, the
    // file when the set ends or the manager is destroyed.
    if (set != nullptr && set->writesOnceAtEnd && !leaveFileUntouched)
    {
        set->unwritten = true;
        return true;
    }
    return writeChanges();
}

bool LocalPatchManager::writeChanges()
{
    // Returns false without writing when the broken file could not be kept, and also when the
    // write fails.
    if (leaveFileUntouched)
        log ("The previous patch file could not be kept, so it is not overwritten: " + path);
    else if (writeLibraryFile())
    {
        log ("Patches successfully saved to disk");
        return true;
    }

    log ("Saving patches to disk failed");
    return false;
}

LocalPatchManager::ChangeSet::ChangeSet (LocalPatchManager& libraryToChange, int bankToChange,
                                         const juce::String& setName, const juce::String& busy, bool onceAtEnd)
    : library (&libraryToChange)
    , bank (bankToChange)
    , name (setName)
    , busyText (busy)
    , writesOnceAtEnd (onceAtEnd)
{
    // Registers itself so openSetFor and whyBankIsBusy see it until end() takes it out.
    library->openSets.push_back (this);
}

LocalPatchManager::ChangeSet::~ChangeSet() { end(); }

void LocalPatchManager::ChangeSet::end()
{
    // A weak reference: once the manager is gone get() is null and ending does nothing.
    if (auto* owner = library.get())
    {
        auto& sets = owner->openSets;
        sets.erase (std::remove (sets.begin(), sets.end(), this), sets.end());
        // A deferred set writes the whole library once here, with whatever changes reached it.
        if (unwritten)
            owner->writeChanges();
    }
    // Cleared so a second end(), including the one from the destructor, does nothing and isOpen()
    // turns false.
    library = nullptr;
}

std::unique_ptr<LocalPatchManager::ChangeSet> LocalPatchManager::beginChangeSet (int bank, const juce::String& name)
{
    // Writes at each change; only the backup is shared. E.g. bank 7 with name "TIDY" is busy as
    // "BANK 7 IS BEING CHANGED (TIDY)".
    return std::unique_ptr<ChangeSet> (
        new ChangeSet (*this, bank, name, "BANK " + juce::String (bank) + " IS BEING CHANGED (" + name + ")"));
}

std::unique_ptr<LocalPatchManager::ChangeSet> LocalPatchManager::beginBankReceive (int bank)
{
    // The bank's name is read now, so a rename during the receive does not change how the history
    // lists the set.
    return std::unique_ptr<ChangeSet> (
        new ChangeSet (*this, bank, "BANK RECEIVE INTO " + juce::String (bank) + " " + getBankName (bank),
                       "BANK " + juce::String (bank) + " IS BEING RECEIVED FROM A SYNTH", true));
}

LocalPatchManager::ChangeSet* LocalPatchManager::openSetFor (int bank) const
{
    // If several open sets share the bank, the oldest is used.
    for (auto* set : openSets)
        if (set->bank == bank)
            return set;
    return nullptr;
}

juce::String LocalPatchManager::whyBankIsBusy (int bank) const
{
    // -1 asks about the whole library, so any open set makes it busy, and a set opened for a
    // negative bank makes every bank busy; the oldest matching set's text is returned.
    for (auto* set : openSets)
        if (bank < 0 || set->bank < 0 || set->bank == bank)
            return set->busyText;
    return {};
}

bool LocalPatchManager::refusesImport (int bank)
{
    const auto busy = whyBankIsBusy (bank);
    if (busy.isEmpty())
        return false;
    log ("Not imported (the library is unchanged): " + busy);
    return true;
}

juce::String LocalPatchManager::backupPrefix() const { return file.getFileNameWithoutExtension() + ".backup-"; }

juce::Array<juce::File> LocalPatchManager::getBackups() const
{
    // Only files directly beside the library whose names match the prefix and the library's
    // extension.
    auto found = file.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                           backupPrefix() + "*" + file.getFileExtension());
    // The names hold the date and time down to the millisecond, so they sort oldest first.
    std::sort (found.begin(), found.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    return found;
}

void LocalPatchManager::keepBackup (const juce::String& change)
{
    // The file on disk, not the tree, is copied, so the backup holds the library as it was before
    // the change now being saved; if it cannot be read whole, no backup or history entry is made.
    auto read = BoundedFileReader::read (file, maxFileSize);
    if (read.outcome != BoundedFileReader::Outcome::read)
        return;
    const auto& contents = read.data;

    auto time = juce::Time::getCurrentTime();
    auto backupAt = [this] (juce::Time t)
    {
        // Milliseconds are padded to three digits, e.g. 7 becomes "007", so names sort in time
        // order.
        return file.getSiblingFile (backupPrefix() + t.formatted ("%Y-%m-%d-%H%M%S-") +
                                    juce::String (t.getMilliseconds()).paddedLeft ('0', 3) + file.getFileExtension());
    };
    // Two saves within a millisecond: the later one takes the next free millisecond, so the order holds.
    auto backup = backupAt (time);
    while (backup.exists())
        backup = backupAt (time += juce::RelativeTime::milliseconds (1));

    if (!replaceFileSafely (backup, contents.getData(), contents.getSize()))
    {
        log ("Could not keep a backup of the patch file at: " + backup.getFullPathName());
        return;
    }
    log ("Kept a backup of the patch file at: " + backup.getFullPathName());
    // Recorded only once the copy is fully written; trimming follows each new backup.
    history->recordBackup (backup, change);
    dropOldBackups();
}

void LocalPatchManager::dropOldBackups()
{
    const auto backups = getBackups();
    // With 12 backups and backupsKept at 10 this deletes the two oldest; with 10 or fewer the
    // bound is not positive and nothing is deleted.
    for (int i = 0; i < backups.size() - backupsKept; ++i)
        if (backups[i].deleteFile())
            log ("Removed the oldest patch file backup: " + backups[i].getFullPathName());
    history->forgetMissingBackups();
}

std::vector<LibraryHistory::Entry> LocalPatchManager::getHistory() const { return history->getEntries(); }

bool LocalPatchManager::restore (const LibraryHistory::Entry& entry)
{
    juce::MemoryBlock contents;
    std::unique_ptr<juce::XmlElement> restored;
    // A backup marked damaged is not even read; any other must read whole and pass the shape check
    // in readLibrary.
    if (!entry.damaged)
    {
        auto read = BoundedFileReader::read (entry.backup, maxFileSize);
        if (read.outcome == BoundedFileReader::Outcome::read)
        {
            contents = std::move (read.data);
            restored = readLibrary (contents);
        }
    }
    if (restored == nullptr || leaveFileUntouched)
    {
        log ("Not restored: the backup " + entry.backup.getFullPathName() + " does not load as a library");
        return false;
    }

    // The library as it is now is kept first, so the restore can be undone in turn.
    keepBackup ("RESTORE " + entry.time.formatted ("%Y-%m-%d %H:%M:%S") + " (" + entry.change + ")");
    // The backup's own bytes are written, not the parsed tree, so the file becomes exactly the
    // backup.
    if (!replaceFileSafely (file, contents.getData(), contents.getSize()))
    {
        log ("Restoring the backup " + entry.backup.getFullPathName() + " failed: the library is unchanged");
        return false;
    }
    // root changes only after the write succeeded; names are then brought to the rule in memory
    // and reach the file with the next save.
    root = std::move (restored);
    keepNamesByTheRule (*root);
    log ("Restored the library from the backup: " + entry.backup.getFullPathName());
    return true;
}

std::unique_ptr<juce::XmlElement> LocalPatchManager::readLibrary (const juce::MemoryBlock& contents)
{
    UntrustedXmlReader reader;
    auto element = reader.read (contents.getData(), contents.getSize());
    if (element == nullptr || !hasLibraryShape (*element))
        return nullptr;
    return element;
}

void LocalPatchManager::timerCallback()
{
    // The flag limits the notice to one showing per rebuild; the timer is one-shot because it
    // stops itself on its first tick.
    if (errorDialogPending)
    {
        errorDialogPending = false;
        presentNotice (errorDialogTitle, noticeText);
    }
    stopTimer();
}

void LocalPatchManager::logNotice (const juce::String& title, const juce::String& text)
{
    logToConsole (title + ": " + text);
}

juce::XmlElement* LocalPatchManager::getBank (int bank) const
{
    // Places are child indexes, not tags: bank 3 is the fourth child whatever its tag.
    return bank >= 0 && bank < numBanks ? root->getChildElement (bank) : nullptr;
}

juce::XmlElement* LocalPatchManager::getPatch (int bank, int patch) const
{
    auto* bankElement = getBank (bank);
    return bankElement != nullptr && patch >= 0 && patch < patchesPerBank ? bankElement->getChildElement (patch)
                                                                          : nullptr;
}

juce::StringArray LocalPatchManager::getPatchNames (int bank) const
{
    juce::StringArray names;
    for (int p = 0; p < patchesPerBank; ++p)
        names.add (getPatchName (bank, p));
    return names;
}

juce::String LocalPatchManager::getBankName (int bank) const
{
    auto* element = getBank (bank);
    return element != nullptr ? element->getStringAttribute (nameAttribute, missingName) : missingName;
}

juce::String LocalPatchManager::getPatchName (int bank, int patch) const
{
    auto* element = getPatch (bank, patch);
    return element != nullptr ? element->getStringAttribute (nameAttribute, missingName) : missingName;
}

LocalPatchManager::PatchValues LocalPatchManager::getPatchValues (int bank, int patch) const
{
    // A place out of range gives all zeros; each value is clamped on read, e.g. "300" gives 127
    // and "-5" gives 0.
    PatchValues values {};
    if (auto* element = getPatch (bank, patch))
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (juce::uint16)juce::jlimit (
                0, 127,
                readValue (element->getStringAttribute (valueAttribute (PatchParameters::patchParameterList[i]))));
    return values;
}

bool LocalPatchManager::isValidPosition (int bank, int patch, const juce::String& action)
{
    if (bank >= 0 && bank < numBanks && patch >= 0 && patch < patchesPerBank)
        return true;

    log ("Patch position out of range (bank " + juce::String (bank) + ", patch " + juce::String (patch) +
         "): " + action + " ignored");
    return false;
}

void LocalPatchManager::storePatch (int bank, int patch, const juce::uint16* values, int numValues,
                                    const juce::String& name)
{
    PatchValues stored {};
    // Values are stored unclamped from here; only reads clamp them to 0..127.
    for (int i = 0; values != nullptr && i < std::min (numValues, PatchParameters::count); ++i)
        stored[(size_t)i] = values[i];
    storeValues (bank, patch, stored, name);
}

void LocalPatchManager::storePatch (int bank, int patch, const juce::uint8* values, int numValues,
                                    const juce::String& name)
{
    PatchValues stored {};
    for (int i = 0; values != nullptr && i < std::min (numValues, PatchParameters::count); ++i)
        stored[(size_t)i] = values[i];
    storeValues (bank, patch, stored, name);
}

void LocalPatchManager::storePatch (int bank, int patch, const PatchValues& values, const juce::String& name)
{
    storeValues (bank, patch, values, name);
}

void LocalPatchManager::storeValues (int bank, int patch, const PatchValues& values, const juce::String& name)
{
    if (!isValidPosition (bank, patch, "store patch"))
        return;

    auto* bankElement = getBank (bank);
    if (bankElement == nullptr)
    {
        log ("No Element found with tag: " + bankTag (bank));
        return;
    }

    // Built in full before the old patch is touched, so a missing place leaves the bank unchanged.
    auto replacement = makePatch (patch, toStorableName (name));
    for (size_t i = 0; i < values.size(); ++i)
        replacement->setAttribute (valueAttribute (PatchParameters::patchParameterList[i]), (int)values[i]);

    // The p-th child, as every reader takes it, whatever its tag says.
    auto* current = bankElement->getChildElement (patch);
    if (current == nullptr)
    {
        log ("No Element found with tag: " + patchTag (patch) + " in " + bankTag (bank) + ", patch not stored");
        return;
    }
    // The place's marks, and whatever else a newer program wrote there, stay with it.
    for (int i = 0; i < current->getNumAttributes(); ++i)
    {
        const auto attribute = current->getAttributeName (i);
        if (attribute != nameAttribute && !attribute.startsWith ("cc:"))
            replacement->setAttribute (attribute, current->getAttributeValue (i));
    }

    bankElement->replaceChildElement (current, replacement.release());
    // The history uses the cleaned name, e.g. "SAVE 3/15 BASS".
    saveChange (bank, "SAVE " + placeText (bank, patch) + " " + toStorableName (name));
}

void LocalPatchManager::setPatchName (int bank, int patch, const juce::String& name)
{
    if (!isValidPosition (bank, patch, "patch rename"))
        return;

    if (auto* element = getPatch (bank, patch))
    {
        element->setAttribute (nameAttribute, toStorableName (name));
        saveChange (bank, "RENAME " + placeText (bank, patch) + " " + toStorableName (name));
    }
}

PatchMarks LocalPatchManager::getPatchMarks (int bank, int patch) const
{
    auto* element = getPatch (bank, patch);
    return element != nullptr ? PatchMarks::readFrom (*element) : PatchMarks {};
}

juce::String LocalPatchManager::getCategory (int bank, int patch) const
{
    const auto chosen = getPatchMarks (bank, patch).category;
    return chosen.isNotEmpty() ? chosen : SoundCategory::guess (getPatchName (bank, patch));
}

bool LocalPatchManager::setPatchMarks (int bank, int patch, const PatchMarks& marks)
{
    if (!isValidPosition (bank, patch, "marks"))
        return false;
    auto* element = getPatch (bank, patch);
    if (element == nullptr)
        return false;

    // Written with no regard to open sets either: changes a deferred bank receive has made so far
    // reach the file with the marks.
    marks.cleaned().writeTo (*element);

    if (leaveFileUntouched)
    {
        log ("The previous patch file could not be kept, so it is not overwritten: " + path);
        return false;
    }
    if (writeLibraryFile())
    {
        log ("Marks of " + placeText (bank, patch) + " saved");
        return true;
    }
    log ("Saving patches to disk failed");
    return false;
}

void LocalPatchManager::setBankName (int bank, const juce::String& name)
{
    // Patch 0 is passed only so the shared range check tests the bank alone.
    if (!isValidPosition (bank, 0, "bank rename"))
        return;

    if (auto* element = getBank (bank))
    {
        element->setAttribute (nameAttribute, toStorableName (name));
        saveChange (bank, "RENAME BANK " + juce::String (bank) + " " + toStorableName (name));
    }
}

juce::String LocalPatchManager::toStorableName (const juce::String& name)
{
    const auto storable = SoundName::clean (name);
    // E.g. a name cleaned to "error" is stored as "ERROR", which hasName accepts.
    return storable == nameCheckDefault ? storable.toUpperCase() : storable;
}

void LocalPatchManager::keepNamesByTheRule (juce::XmlElement& library)
{
    // Only names that break the rule are touched (a file from before the rule, or
    // edited by hand): they change in memory and reach the file with the next save.
    auto keep = [] (juce::XmlElement& element)
    {
        const auto name = element.getStringAttribute (nameAttribute);
        // A name already within the rule leaves the element untouched.
        if (const auto storable = toStorableName (name); storable != name)
            element.setAttribute (nameAttribute, storable);
    };
    for (auto* bank : library.getChildIterator())
    {
        keep (*bank);
        // Only the first patchesPerBank patches are checked, the ones every read uses.
        for (int p = 0; p < patchesPerBank; ++p)
            if (auto* patch = bank->getChildElement (p))
                keep (*patch);
    }
}

std::unique_ptr<juce::XmlElement> LocalPatchManager::makeImportedPatch (int patch, const PatchContent& content)
{
    auto element = makePatch (patch, toStorableName (content.name));
    for (size_t i = 0; i < content.values.size(); ++i)
        element->setAttribute (valueAttribute (PatchParameters::patchParameterList[i]),
                               juce::jlimit (0, 127, (int)content.values[i]));
    content.marks.cleaned().writeTo (*element);
    return element;
}

std::unique_ptr<juce::XmlElement> LocalPatchManager::makeImportedBank (int bank, const BankContent& content)
{
    auto element = std::make_unique<juce::XmlElement> (bankTag (bank));
    element->setAttribute (nameAttribute, toStorableName (content.name));
    // Places past the content's end get a default-built PatchContent; extra patches in the content
    // are dropped.
    for (int p = 0; p < patchesPerBank; ++p)
        element->addChildElement (
            makeImportedPatch (p, p < (int)content.patches.size() ? content.patches[(size_t)p] : PatchContent {})
                .release());
    return element;
}

bool LocalPatchManager::importPatch (int bank, int patch, const PatchContent& content)
{
    if (!isValidPosition (bank, patch, "import") || refusesImport (bank))
        return false;

    // The edit goes into a deep copy of the tree, so a refused or failed save leaves root as it
    // was.
    auto newRoot = std::make_unique<juce::XmlElement> (*root);
    auto* bankElement = newRoot->getChildElement (bank);
    auto* current = bankElement != nullptr ? bankElement->getChildElement (patch) : nullptr;
    if (current == nullptr)
        return false;
    bankElement->replaceChildElement (current, makeImportedPatch (patch, content).release());
    return saveImport (std::move (newRoot),
                       "IMPORT INTO " + placeText (bank, patch) + " " + toStorableName (content.name));
}

bool LocalPatchManager::importBank (int bank, const BankContent& content)
{
    if (!isValidPosition (bank, 0, "import") || refusesImport (bank))
        return false;

    auto newRoot = std::make_unique<juce::XmlElement> (*root);
    auto* current = newRoot->getChildElement (bank);
    if (current == nullptr)
        return false;
    newRoot->replaceChildElement (current, makeImportedBank (bank, content).release());
    return saveImport (std::move (newRoot),
                       "IMPORT INTO BANK " + juce::String (bank) + " " + toStorableName (content.name));
}

bool LocalPatchManager::importLibrary (const std::vector<BankContent>& banks)
{
    if ((int)banks.size() != numBanks)
    {
        log ("A library of " + juce::String ((int)banks.size()) + " banks is not imported: it takes 32");
        return false;
    }
    // -1 makes any open set, on any bank, block a whole-library import.
    if (refusesImport (-1))
        return false;

    // A fresh root: nothing of the current top element or its attributes carries over.
    auto newRoot = std::make_unique<juce::XmlElement> ("localPatches");
    for (int b = 0; b < numBanks; ++b)
        newRoot->addChildElement (makeImportedBank (b, banks[(size_t)b]).release());
    return saveImport (std::move (newRoot), "IMPORT LIBRARY");
}

bool LocalPatchManager::saveImport (std::unique_ptr<juce::XmlElement> newRoot, const juce::String& change)
{
    if (leaveFileUntouched)
    {
        log ("Not imported: the previous patch file could not be kept, so it is not overwritten: " + path);
        return false;
    }

    // Swapped in only for the save: a failed save puts the library back as it was.
    std::swap (root, newRoot);
    // saveToDisk backs up the file as it was and names the backup after the import.
    if (saveToDisk (change))
    {
        log ("Imported: " + change);
        return true;
    }
    std::swap (root, newRoot);
    log ("Not imported (the library is unchanged): " + change);
    return false;
}

void LocalPatchManager::log (const juce::String& text)
{
    // status keeps the latest message for getStatus.
    status = text;
    logToConsole (text);
}
