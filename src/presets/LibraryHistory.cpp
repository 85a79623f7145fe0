/*
 * Keeps a tab-separated text index beside the library file that pairs each backup's file name with
 * a short description of the change. Every update reads the whole index, edits the list in memory
 * and writes it all back. getEntries joins the index with the disk: it lists only lines whose
 * backup exists and carries the library's backup prefix, takes the time from the file name and
 * sets the damaged flag from the load check.
 */
#include "presets/LibraryHistory.h"

#include "common/BoundedFileReader.h"
#include "common/SoundName.h"
#include "common/Utf8Text.h"

namespace
{
// The index is read back from disk and may be anything: long lines and
// strange bytes are cut, never trusted.
constexpr int maxIndexBytes = 64 * 1024;
// Descriptions pass through SoundName::toAscii with this limit, both when written and when read
// back.
constexpr int maxChangeLength = 120;

juce::String cleaned (const juce::String& text) { return SoundName::toAscii (text, maxChangeLength, ' ').trim(); }
} // namespace

LibraryHistory::LibraryHistory (const juce::File& libraryFile, LoadCheck loadCheck)
    : library (libraryFile)
    , index (libraryFile.getSiblingFile (libraryFile.getFileNameWithoutExtension() + ".history.txt"))
    , loads (std::move (loadCheck))
{
}

std::vector<LibraryHistory::Line> LibraryHistory::readIndex() const
{
    std::vector<Line> lines;
    const auto contents = BoundedFileReader::read (index, maxIndexBytes);
    // Any outcome other than a full read gives an empty list, so the next recordBackup writes an
    // index holding only its own line.
    if (contents.outcome != BoundedFileReader::Outcome::read)
        return lines;
    juce::StringArray rows;
    rows.addLines (Utf8Text::decode (contents.data.getData(), contents.data.getSize()));
    for (const auto& row : rows)
    {
        const auto name = row.upToFirstOccurrenceOf ("\t", false, false).trim();
        // Only a plain file name beside the library: the index never points elsewhere.
        if (name.isEmpty() || name.containsAnyOf ("/\\") || name.startsWith ("."))
            continue;
        // A row without a tab keeps its name and gets an empty change.
        lines.push_back ({ name, cleaned (row.fromFirstOccurrenceOf ("\t", false, false)) });
    }
    return lines;
}

void LibraryHistory::writeIndex (const std::vector<Line>& lines) const
{
    juce::String text;
    for (const auto& line : lines)
        text << line.fileName << "\t" << line.change << "\n";
    // The text goes to a temporary file first and replaces the index only once that write
    // succeeds, so a failed write leaves the old index as it was.
    juce::TemporaryFile temporary (index);
    if (!temporary.getFile().replaceWithText (text, false, false, "\n") ||
        !temporary.overwriteTargetFileWithTemporary())
        juce::Logger::writeToLog ("Could not write the library history at: " + index.getFullPathName());
}

void LibraryHistory::recordBackup (const juce::File& backup, const juce::String& change)
{
    auto lines = readIndex();
    lines.push_back ({ backup.getFileName(), cleaned (change) });
    writeIndex (lines);
}

void LibraryHistory::forgetMissingBackups()
{
    auto lines = readIndex();
    const auto before = lines.size();
    lines.erase (std::remove_if (lines.begin(), lines.end(),
                                 [this] (const Line& line)
                                 { return !library.getSiblingFile (line.fileName).existsAsFile(); }),
                 lines.end());
    // The index is written only when a line was removed, so an unchanged index is not rewritten.
    if (lines.size() != before)
        writeIndex (lines);
}

juce::Time LibraryHistory::timeFromName (const juce::String& name, const juce::String& prefix)
{
    // <prefix>YYYY-MM-DD-HHMMSS-mmm.xml, in local time.
    const auto stamp = name.fromFirstOccurrenceOf (prefix, false, false);
    // The stamp is 21 characters: year at 0, month at 5, day at 8, hours at 11, minutes at 13,
    // seconds at 15 and milliseconds at 18. A shorter stamp gives the default Time. The month is
    // made zero-based, as juce::Time takes it.
    if (stamp.length() < 21)
        return {};
    auto number = [&stamp] (int start, int length) { return stamp.substring (start, start + length).getIntValue(); };
    return juce::Time (number (0, 4), number (5, 2) - 1, number (8, 2), number (11, 2), number (13, 2), number (15, 2),
                       number (18, 3), true);
}

std::vector<LibraryHistory::Entry> LibraryHistory::getEntries() const
{
    const auto prefix = library.getFileNameWithoutExtension() + ".backup-";
    std::vector<Entry> entries;
    for (const auto& line : readIndex())
    {
        const auto backup = library.getSiblingFile (line.fileName);
        // A name without this library's backup prefix is skipped, even if such a file exists.
        if (!backup.existsAsFile() || !line.fileName.startsWith (prefix))
            continue;
        entries.push_back ({ backup, timeFromName (line.fileName, prefix), line.change, !loads (backup) });
    }
    // Sorting names in descending order puts the newest first, because the stamp's fixed-width
    // fields sort as the times do and the prefix is the same for all.
    std::sort (entries.begin(), entries.end(),
               [] (const Entry& a, const Entry& b) { return a.backup.getFileName() > b.backup.getFileName(); });
    return entries;
}
