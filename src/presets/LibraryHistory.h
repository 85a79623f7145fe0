#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// What happened to the library file lately: every change that replaced its
// content first kept the file as it was as a backup beside it; this index says
// when and what the change was ("SAVE 3/5 FAT SAW BASS"), so that any of them
// can be brought back in one step. The index is a small text file of its own
// beside the library (one line a backup: file name, tab, what changed), never
// part of the library file, whose format stays as it is.
class LibraryHistory final
{
public:
    struct Entry
    {
        juce::File backup;    // the library as it was before the change
        juce::Time time;      // when the change was made
        juce::String change;  // what the change was
        bool damaged = false; // the backup does not load: it is listed, never restored
    };

    // Whether a file's bytes load as a library (the library's own check).
    using LoadCheck = std::function<bool (const juce::File&)>;

    LibraryHistory (const juce::File& libraryFile, LoadCheck loads);

    // A backup was kept before a change described by `change`.
    void recordBackup (const juce::File& backup, const juce::String& change);

    // The backups that exist, newest first, with what changed after each.
    std::vector<Entry> getEntries() const;

    // Lines whose backup is gone (dropped as the oldest) go from the index too.
    void forgetMissingBackups();

    const juce::File& getIndexFile() const { return index; }

private:
    struct Line
    {
        juce::String fileName;
        juce::String change;
    };
    std::vector<Line> readIndex() const;
    void writeIndex (const std::vector<Line>& lines) const;
    static juce::Time timeFromName (const juce::String& name, const juce::String& prefix);

    juce::File library;
    juce::File index;
    LoadCheck loads;
};
