#pragma once

#include "console/ConsoleLog.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <string>

// Every log line of a run, also in a file: one file per run in a folder of
// their own, the newest few kept. Lines are queued by whichever thread logs and
// written by a thread of the file's own, so a flood of log lines never waits on
// the disk. Each batch is handed to the system as soon as it is written (no
// buffer of ours holds it), so a crash of the program loses nothing written;
// the crash handler writes what is still queued.
class LogFile final : public LogSink, private juce::Thread
{
public:
    // Starts a new file in folder, first deleting the oldest files so that at
    // most filesKept remain with the new one.
    explicit LogFile (const juce::File& folder, int filesKept = defaultFilesKept);
    ~LogFile() override;

    static constexpr int defaultFilesKept = 5;
    static constexpr int batchMilliseconds = 20;

    // The program's own folder: the application-data folder's PeltoApp/logs.
    static juce::File defaultFolder();

    bool isOpen() const { return stream != nullptr; }
    const juce::File& getFile() const { return file; }
    // Why the file could not be opened, when it could not.
    juce::String getError() const { return error; }

    void logLine (int number, const juce::String& text) override;

    // Writes what is queued now, on the calling thread.
    void writeQueued();

    // Until this log file goes, a crash writes its signal and the lines still
    // queued into it before the program ends.
    void writeOnCrash();

private:
    void run() override;
    void writeQueued (bool mayWait);
    static void crashed (void* signal);

    juce::File file;
    juce::String error;
    std::unique_ptr<juce::FileOutputStream> stream;
    std::mutex queueMutex;
    std::string queued;  // the lines not yet written, as the file holds them
    std::string writing; // the writer's, swapped with queued so both keep their capacity
    std::mutex writeMutex;

    JUCE_DECLARE_NON_COPYABLE (LogFile)
};
