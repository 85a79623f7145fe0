/*
 * Checks LogFile, a sink that writes one .log file per run into a folder it creates. Lines are
 * queued from any thread, then written in the background, by writeQueued, or when the log is
 * destroyed, at which point it also stops being a sink. Only the newest defaultFilesKept .log
 * files are kept. A folder that cannot be made is reported as an error. After writeOnCrash, lines
 * queued before a fatal signal plus a crash note reach the file, which is checked in a forked
 * child process.
 */
#include "console/LogFile.h"
#include "console/ConsoleLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
juce::StringArray linesOf (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

juce::Array<juce::File> logFilesIn (const juce::File& folder)
{
    // Only *.log files at the top level are counted. Sorting by name lists them in creation order,
    // which the retention check relies on.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.log");
    files.sort();
    return files;
}

struct LogFileTest : ::testing::Test
{
    ~LogFileTest() override { folder.deleteRecursively(); }
    // The logs folder does not exist yet, so LogFile has to create it.
    juce::File folder = testing_support::makeScratchFolder ("pelto-logfile").getChildFile ("logs");
};
} // namespace

TEST_F (LogFileTest, HoldsEveryLineFromEveryThreadInOrderWithItsNumber)
{
    LogFile log (folder);
    ASSERT_TRUE (log.isOpen()) << log.getError();
    EXPECT_EQ (log.getFile().getParentDirectory(), folder);

    constexpr int threads = 4, perThread = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [&log, t]
            {
                for (int i = 0; i < perThread; ++i)
                    log.logLine (t * perThread + i, "t" + juce::String (t) + " " + juce::String (i));
            });
    for (auto& w : workers)
        w.join();
    // A negative number is written as the bare text.
    log.logLine (-1, "unnumbered");
    // Writes the queue now, so the file is complete before it is read.
    log.writeQueued();

    const auto lines = linesOf (log.getFile());
    ASSERT_EQ (lines.size(), threads * perThread + 1);
    std::vector<int> next (threads, 0);
    // Threads may interleave, but each thread's lines keep their order and their own numbers.
    for (int n = 0; n < lines.size() - 1; ++n)
    {
        const int t = lines[n].fromFirstOccurrenceOf (": t", false, false).getIntValue();
        ASSERT_TRUE (juce::isPositiveAndBelow (t, threads)) << lines[n];
        EXPECT_EQ (lines[n], juce::String (t * perThread + next[(size_t)t]) + ": t" + juce::String (t) + " " +
                                 juce::String (next[(size_t)t]));
        ++next[(size_t)t];
    }
    EXPECT_EQ (lines[lines.size() - 1], "unnumbered");
}

TEST_F (LogFileTest, WritesWithoutBeingAskedAndKeepsTheLinesOfAWholeRun)
{
    juce::File written;
    {
        LogFile log (folder);
        ConsoleLog::addSink (log);
        logToConsole ("through the entry point");
        written = log.getFile();
        // Waits up to 5 s for the background writer, without ever calling writeQueued.
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        while (!written.loadFileAsString().contains ("through the entry point") &&
               juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        EXPECT_TRUE (written.loadFileAsString().contains ("through the entry point"));
        logToConsole ("the last line");
    } // the log removes itself as a sink and writes what is queued

    // The destructor wrote the line still queued when the log went away.
    EXPECT_EQ (linesOf (written)[linesOf (written).size() - 1], "the last line");
    logToConsole ("after the file went");
    // The log is no longer a sink once destroyed.
    EXPECT_FALSE (written.loadFileAsString().contains ("after the file went"));
}

TEST_F (LogFileTest, OneFilePerRunAndTheLastFiveKept)
{
    folder.createDirectory();
    // A file without the .log extension is never removed.
    folder.getChildFile ("notes.txt").create(); // not ours: stays
    juce::StringArray made;
    // Seven runs with five kept leaves runs 2–6, each holding only its "0: run N" line.
    for (int run = 0; run < 7; ++run)
    {
        LogFile log (folder);
        log.logLine (0, "run " + juce::String (run));
        made.add (log.getFile().getFileName());
    }

    const auto files = logFilesIn (folder);
    ASSERT_EQ (files.size(), LogFile::defaultFilesKept);
    for (int i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ (files[i].getFileName(), made[i + 2]);
        EXPECT_EQ (linesOf (files[i]), juce::StringArray ("0: run " + juce::String (i + 2)));
    }
    EXPECT_TRUE (folder.getChildFile ("notes.txt").exists());
}

TEST_F (LogFileTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    // A plain file named "blocker" stands where a folder is needed, so the logs folder cannot be
    // created.
    folder.getParentDirectory().getChildFile ("blocker").create();
    LogFile log (folder.getParentDirectory().getChildFile ("blocker").getChildFile ("logs"));
    EXPECT_FALSE (log.isOpen());
    EXPECT_TRUE (log.getError().isNotEmpty());
    // A log that never opened accepts lines and write calls without writing anything.
    log.logLine (0, "nowhere");
    log.writeQueued();
}

// A crash (here a segmentation fault in a child process) leaves the lines
// logged just before it, and the crash itself, in the file.
TEST_F (LogFileTest, ACrashLeavesItsLastLinesInTheFile)
{
    folder.createDirectory();
    // The crash happens in a child process so the test process survives to read the file.
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        LogFile log (folder);
        ConsoleLog::addSink (log);
        // Arms crash handling before the lines are logged.
        log.writeOnCrash();
        for (int i = 0; i < 1000; ++i)
            logToConsole ("before the crash " + juce::String (i));
        std::raise (SIGSEGV);
        // Reached only if the signal did not end the child, which then exits with 0 and the check
        // below fails.
        _exit (0);
    }

    int status = 0;
    waitpid (child, &status, 0);
    // Any outcome but a clean exit with status 0 counts as a crash.
    EXPECT_FALSE (WIFEXITED (status) && WEXITSTATUS (status) == 0);

    const auto files = logFilesIn (folder);
    ASSERT_EQ (files.size(), 1);
    const auto text = files[0].loadFileAsString();
    EXPECT_TRUE (text.contains ("before the crash 999\n"));
    EXPECT_TRUE (text.contains ("PeltoApp crashed (signal " + juce::String (SIGSEGV) + ")"));
}
