/*
 * Writes a synth's bank backups as files in a folder per identity under the root, and reads them
 * back. save pads the bank to the protocol's slot count and tags the root element with who, when,
 * why and how complete. It writes under a name built from the time, adding a counter when names
 * clash, then prunes through keepNewest. list and load go through describeFile, which reads with a
 * size bound, parses untrusted XML, checks the backup tags and reads the bank. Any failure there
 * gives a damaged entry rather than an error. Order comes from parseFileName, not from file times.
 */
#include "backup/SynthBackupStore.h"

#include "common/BoundedFileReader.h"
#include "common/UntrustedXmlReader.h"
#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"
#include "presets/PatchFile.h"

#include <algorithm>
#include <optional>

namespace
{
const juce::String filePrefix { "backup-" };
const juce::String fileSuffix { ".xml" };
// The format gives yyyy-mm-dd_hh-mm-ss in local time, and nameTimeLength must match its length.
const juce::String nameFormat { "%Y-%m-%d_%H-%M-%S" }; // 19 characters
constexpr int nameTimeLength = 19;
// Counters run from 2 to 999 and are written as three digits, so a stem is 19 or 23 characters
// long.
constexpr int maxSameSecond = 999;

// Root attributes a plain bank reader ignores.
const juce::String synthAttribute { "synthBackupOf" };
const juce::String timeAttribute { "backupTime" };
const juce::String reasonAttribute { "backupReason" };
const juce::String completeAttribute { "backupComplete" };
const juce::String slotsAttribute { "backupSlotsReceived" };

// A 64-bit FNV-1a of the identity's UTF-8: two identities that clean to the same text still differ.
juce::String shortHash (const juce::String& text)
{
    juce::uint64 hash = 14695981039346656037ull;
    for (auto* c = text.toRawUTF8(); *c != 0; ++c)
    {
        hash ^= (juce::uint8)*c;
        hash *= 1099511628211ull;
    }
    // The hex is padded to 16 digits and cut to its first 12, so every folder suffix has the same
    // length.
    return juce::String::toHexString ((juce::int64)hash).paddedLeft ('0', 16).substring (0, 12);
}

// The time and the counter a backup's file name holds; false for any other file.
bool parseFileName (const juce::String& name, juce::Time& time, int& counter)
{
    if (!name.startsWith (filePrefix) || !name.endsWith (fileSuffix))
        return false;
    const auto stem = name.substring (filePrefix.length(), name.length() - fileSuffix.length());
    if (stem.length() != nameTimeLength && stem.length() != nameTimeLength + 4)
        return false;
    const auto digitsAt = [&stem] (int start, int count) { return stem.substring (start, start + count); };
    const auto pattern = juce::String ("dddd-dd-dd_dd-dd-dd");
    // A position must hold a digit exactly where the pattern has d, and elsewhere the same
    // separator.
    for (int i = 0; i < nameTimeLength; ++i)
        if ((pattern[i] == 'd') != juce::CharacterFunctions::isDigit (stem[i]) ||
            (pattern[i] != 'd' && stem[i] != pattern[i]))
            return false;
    counter = 0;
    if (stem.length() > nameTimeLength)
    {
        const auto rest = stem.substring (nameTimeLength);
        // The four extra characters must be a dash followed by digits only.
        if (rest[0] != '-' || !rest.substring (1).containsOnly ("0123456789"))
            return false;
        counter = rest.substring (1).getIntValue();
    }
    // juce::Time counts months from 0, hence the - 1. The final true reads the fields as local
    // time, as formatted wrote them.
    time = juce::Time (digitsAt (0, 4).getIntValue(), digitsAt (5, 2).getIntValue() - 1, digitsAt (8, 2).getIntValue(),
                       digitsAt (11, 2).getIntValue(), digitsAt (14, 2).getIntValue(), digitsAt (17, 2).getIntValue(),
                       0, true);
    return true;
}

struct Named
{
    juce::File file;
    juce::Time time;
    int counter;
};

// Backup files of a folder, newest first.
std::vector<Named> backupFiles (const juce::File& folder)
{
    std::vector<Named> found;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        Named named { entry.getFile(), {}, 0 };
        if (parseFileName (named.file.getFileName(), named.time, named.counter))
            found.push_back (named);
    }
    // Newest first. Within one second the higher counter was written later, and a name without a
    // counter (0) was written first of all.
    std::sort (found.begin(), found.end(),
               [] (const Named& a, const Named& b)
               { return a.time != b.time ? a.time > b.time : a.counter > b.counter; });
    return found;
}

std::optional<SynthBackupStore::Reason> reasonFromText (const juce::String& text)
{
    using Reason = SynthBackupStore::Reason;
    // describe is the only source of these texts, so a stored reason must equal one of them
    // exactly.
    for (auto reason :
         { Reason::onDemand, Reason::beforeBankSend, Reason::beforeFirmwareUpdate, Reason::beforeRestore })
        if (SynthBackupStore::describe (reason) == text)
            return reason;
    return std::nullopt;
}
} // namespace

SynthBackupStore::SynthBackupStore (const juce::File& rootFolder)
    : root (rootFolder)
{
}

juce::String SynthBackupStore::describe (Reason reason)
{
    switch (reason)
    {
        case Reason::onDemand:
            return "ON DEMAND";
        case Reason::beforeBankSend:
            return "BEFORE BANK SEND";
        case Reason::beforeFirmwareUpdate:
            return "BEFORE FIRMWARE UPDATE";
        case Reason::beforeRestore:
            return "BEFORE RESTORE";
    }
    // An out-of-range value gives an empty text, which reasonFromText never matches.
    return {};
}

juce::String SynthBackupStore::Entry::caption() const
{
    auto text = "SYNTH BACKUP " + time.formatted ("%Y-%m-%d %H:%M:%S");
    // A damaged entry's reason was never read, so the caption leaves it out.
    if (damaged)
        return text + " DAMAGED";
    text += " " + describe (reason);
    return complete ? text : text + " INCOMPLETE";
}

juce::String SynthBackupStore::folderNameFor (const juce::String& synthIdentity)
{
    juce::String safe;
    // Letters and digits of ASCII, dash and underscore are kept, and anything else, dots and
    // slashes included, becomes an underscore. At most 40 characters are taken; the hash keeps
    // apart identities that clean to the same text.
    for (auto c = synthIdentity.getCharPointer(); !c.isEmpty() && safe.length() < 40;)
    {
        const auto character = c.getAndAdvance();
        const bool plain = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                           (character >= '0' && character <= '9') || character == '-' || character == '_';
        safe += plain ? character : (juce::juce_wchar)'_';
    }
    // An identity with no characters still gets a folder: "synth-" plus the hash of the empty
    // text.
    if (safe.isEmpty())
        safe = "synth";
    return safe + "-" + shortHash (synthIdentity);
}

juce::File SynthBackupStore::folderFor (const juce::String& synthIdentity) const
{
    return root.getChildFile (folderNameFor (synthIdentity));
}

juce::Result SynthBackupStore::checkWritable (const juce::String& synthIdentity) const
{
    const auto folder = folderFor (synthIdentity);
    // createDirectory also succeeds when the folder already exists. The folder is then checked as
    // a directory with write access, since it may exist and still not take files.
    if (!folder.createDirectory().wasOk() || !folder.isDirectory() || !folder.hasWriteAccess())
        return juce::Result::fail ("THE BACKUP FOLDER " + folder.getFullPathName() +
                                   " CANNOT BE WRITTEN (READ-ONLY OR FULL)");
    return juce::Result::ok();
}

juce::Result SynthBackupStore::save (const juce::String& synthIdentity, const BankContent& bank, Reason reason,
                                     bool complete, juce::File* written, juce::Time when)
{
    if (auto writable = checkWritable (synthIdentity); writable.failed())
        return writable;

    // A bank file holds 16 patches: the slots that did not come are filled and the file says so.
    BankContent kept = bank;
    // If 10 patches came, slots 10 to 15 are named NOT RECEIVED and complete is forced to false.
    // Any patches beyond the slot count are cut off by the resize.
    const int received = juce::jmin ((int)kept.patches.size(), PeltoProtocol::slotCount);
    kept.patches.resize ((size_t)PeltoProtocol::slotCount);
    for (int slot = received; slot < PeltoProtocol::slotCount; ++slot)
        kept.patches[(size_t)slot].name = "NOT RECEIVED";
    complete = complete && received == PeltoProtocol::slotCount;
    if (kept.name.isEmpty())
        kept.name = "SYNTH BACKUP";

    juce::StringPairArray attributes;
    // The identity is the device's text: kept printable, so that the file always reads back.
    attributes.set (synthAttribute, SoundFileImport::printableName (synthIdentity));
    attributes.set (timeAttribute, when.toISO8601 (true));
    attributes.set (reasonAttribute, describe (reason));
    attributes.set (completeAttribute, complete ? "1" : "0");
    attributes.set (slotsAttribute, juce::String (received));
    const auto text = PatchFile::exportBank (kept, attributes);

    const auto folder = folderFor (synthIdentity);
    const auto stem = filePrefix + when.formatted (nameFormat);
    auto target = folder.getChildFile (stem + fileSuffix);
    // A second save within the same second gets -002, the next -003, and so on up to -999; after
    // that the save is refused.
    for (int counter = 2; target.exists() && counter <= maxSameSecond; ++counter)
        target = folder.getChildFile (stem + "-" + juce::String (counter).paddedLeft ('0', 3) + fileSuffix);
    if (target.exists())
        return juce::Result::fail ("TOO MANY SYNTH BACKUPS IN ONE SECOND");

    if (!PatchFile::write (target, text))
    {
        // Whatever a failed write left under the target name is removed, so it is not listed later
        // as a damaged backup.
        target.deleteFile();
        return juce::Result::fail ("THE SYNTH BACKUP COULD NOT BE WRITTEN IN " + folder.getFullPathName() +
                                   " (READ-ONLY OR FULL)");
    }
    logToConsole ("[Backups] " + juce::String (complete ? "Kept" : "Kept an incomplete") + " backup of synth " +
                  synthIdentity + " (" + describe (reason).toLowerCase() + "): " + target.getFullPathName());
    if (written != nullptr)
        *written = target;
    // Pruning comes after the write, so the new file counts among the ones kept.
    keepNewest (folder);
    return juce::Result::ok();
}

void SynthBackupStore::keepNewest (const juce::File& folder) const
{
    const auto files = backupFiles (folder);
    // The list is newest first, so every index from keptPerSynth on is older. A file that cannot
    // be deleted stays, and the next save tries again.
    for (size_t i = (size_t)keptPerSynth; i < files.size(); ++i)
        if (files[i].file.deleteFile())
            logToConsole ("[Backups] Removed the old backup " + files[i].file.getFullPathName());
}

std::vector<SynthBackupStore::Entry> SynthBackupStore::list (const juce::String& synthIdentity) const
{
    std::vector<Entry> entries;
    const auto folder = folderFor (synthIdentity);
    // A missing folder gives an empty list and is not created here.
    if (!folder.isDirectory())
        return entries;
    for (const auto& named : backupFiles (folder))
        entries.push_back (describeFile (named.file));
    return entries;
}

SynthBackupStore::Entry SynthBackupStore::describeFile (const juce::File& file, SoundFileImport* content)
{
    Entry entry;
    entry.file = file;
    int counter = 0;
    // A file not named like a backup is dated by its modification time.
    if (!parseFileName (file.getFileName(), entry.time, counter))
        entry.time = file.getLastModificationTime();

    // Returns a copy of the entry marked damaged; its reason stays at the default.
    auto damaged = [&entry] (const juce::String& problem)
    {
        entry.damaged = true;
        entry.complete = false;
        entry.problem = problem;
        return entry;
    };

    const auto read = BoundedFileReader::read (file, SoundFileImport::maxFileSize);
    if (read.outcome != BoundedFileReader::Outcome::read)
        return damaged ("the file cannot be read");

    UntrustedXmlReader reader;
    const auto rootElement = reader.read (read.data.getData(), read.data.getSize());
    if (rootElement == nullptr)
        return damaged ("not a bank file, or cut short (" + reader.getLastError() + ")");
    const auto reason = reasonFromText (rootElement->getStringAttribute (reasonAttribute));
    // Both tags are required. A plain bank file without them is reported as damaged, never offered
    // for restore.
    if (!rootElement->hasAttribute (synthAttribute) || !reason.has_value())
        return damaged ("the file does not say it is a synth backup");

    // The same bytes are parsed again, this time as a bank file.
    auto bank = PatchFile::read (read.data.getData(), read.data.getSize());
    if (bank.getKind() != SoundFileImport::Kind::bank)
        return damaged (bank.isUsable() ? "the file holds a " + bank.describeKind() + ", not a bank"
                                        : bank.getProblem());

    entry.reason = *reason;
    entry.complete = rootElement->getStringAttribute (completeAttribute) == "1";
    const auto stamped = juce::Time::fromISO8601 (rootElement->getStringAttribute (timeAttribute));
    // A stamp that does not parse gives time zero, and then the time from the name is kept.
    if (stamped.toMilliseconds() != 0)
        entry.time = stamped;
    if (content != nullptr)
        *content = std::move (bank);
    return entry;
}

SoundFileImport SynthBackupStore::load (const juce::File& file)
{
    // content starts as a refusal and is replaced only when describeFile gets through every check.
    auto content = SoundFileImport::refuse ("the backup is damaged");
    const auto entry = describeFile (file, &content);
    if (entry.damaged)
        return SoundFileImport::refuse ("the backup is damaged: " + entry.problem);
    if (!entry.complete)
        return SoundFileImport::refuse ("the backup is incomplete: the synth did not send all 16 slots");
    return content;
}
