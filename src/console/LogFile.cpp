#include "console/LogFile.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace
{
const juce::String namePrefix = "PeltoApp-";
const juce::String nameSuffix = ".log";

std::atomic<LogFile*> crashTarget { nullptr };

// Names sort in the order the files were made: a time to the millisecond, then
// "_2", "_3" for files started within the same millisecond.
juce::File newFileIn (const juce::File& folder)
{
    const auto now = juce::Time::getCurrentTime();
    const auto stamp = now.formatted ("%Y%m%d-%H%M%S-") + juce::String (now.getMilliseconds()).paddedLeft ('0', 3);
    auto candidate = folder.getChildFile (namePrefix + stamp + nameSuffix);
    for (int n = 2; candidate.exists(); ++n)
        candidate = folder.getChildFile (namePrefix + stamp + "_" + juce::String (n) + nameSuffix);
    return candidate;
}

void keepNewest (const juce::File& folder, int count)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, namePrefix + "*" + nameSuffix);
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    for (int i = 0; i < files.size() - count; ++i)
        files.getReference (i).deleteFile();
}
} // namespace

LogFile::LogFile (const juce::File& folder, int filesKept)
    : juce::Thread ("PeltoApp log file")
{
    if (const auto made = folder.createDirectory(); made.failed())
    {
        error = made.getErrorMessage();
        return;
    }

    keepNewest (folder, juce::jmax (0, filesKept - 1));
    file = newFileIn (folder);

    // No buffer of the stream's own: every write goes straight to the system.
    auto opened = std::make_unique<juce::FileOutputStream> (file, 0);
    if (opened->failedToOpen())
    {
        error = opened->getStatus().getErrorMessage();
        return;
    }
    stream = std::move (opened);
    startThread (juce::Thread::Priority::low);
}

LogFile::~LogFile()
{
    auto* self = this;
    crashTarget.compare_exchange_strong (self, nullptr);
    ConsoleLog::removeSink (*this);
    stopThread (2000);
    writeQueued();
}

juce::File LogFile::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("PeltoApp")
        .getChildFile ("logs");
}

void LogFile::logLine (int number, const juce::String& text)
{
    if (stream == nullptr)
        return;

    // The line goes into the batch as the file will hold it: no allocation
    // (the batch keeps its capacity), nothing shared with the writer thread.
    char prefix[16];
    int prefixLength = 0;
    if (number >= 0)
    {
        prefixLength = (int)(std::to_chars (prefix, prefix + sizeof (prefix) - 2, number).ptr - prefix);
        prefix[prefixLength++] = ':';
        prefix[prefixLength++] = ' ';
    }

    bool first = false;
    {
        const std::lock_guard<std::mutex> guard (queueMutex);
        first = queued.empty();
        queued.append (prefix, (size_t)prefixLength);
        queued.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        queued.push_back ('\n');
    }
    // The writer is woken once per batch, not once per line.
    if (first)
        notify();
}

void LogFile::run()
{
    while (!threadShouldExit())
    {
        wait (-1);
        // Woken by the first line of a batch: the lines of the next few
        // milliseconds join it, so a flood costs one wake-up and one write per
        // batch, not per line. A crash still writes what is queued.
        if (!threadShouldExit())
            juce::Thread::sleep (batchMilliseconds);
        writeQueued();
    }
}

void LogFile::writeQueued() { writeQueued (true); }

void LogFile::writeQueued (bool mayWait)
{
    // The crash handler waits a little for the writer thread to finish a batch,
    // but the crash may have happened while its own thread held a lock: then it
    // gives up rather than hang.
    const auto take = [mayWait] (std::unique_lock<std::mutex>& lock)
    {
        if (mayWait)
            lock.lock();
        for (int attempt = 0; !lock.owns_lock() && attempt < 500; ++attempt)
            if (!lock.try_lock())
                juce::Thread::sleep (1);
        return lock.owns_lock();
    };

    std::unique_lock<std::mutex> writer (writeMutex, std::defer_lock);
    if (!take (writer) || stream == nullptr)
        return;

    {
        std::unique_lock<std::mutex> queue (queueMutex, std::defer_lock);
        if (!take (queue))
            return;
        writing.swap (queued);
    }
    if (writing.empty())
        return;

    stream->write (writing.data(), writing.size());
    writing.clear();
}

void LogFile::writeOnCrash()
{
    crashTarget = this;
    juce::SystemStats::setApplicationCrashHandler (&LogFile::crashed);
}

void LogFile::crashed (void* signal)
{
    auto* log = crashTarget.load();
    if (log == nullptr)
        return;

    {
        std::unique_lock<std::mutex> queue (log->queueMutex, std::try_to_lock);
        if (queue.owns_lock())
            log->queued += ("PeltoApp crashed (signal " + juce::String ((int)(juce::pointer_sized_int)signal) + ")\n" +
                            juce::SystemStats::getStackBacktrace() + "\n")
                               .toStdString();
    }
    log->writeQueued (false);
}
