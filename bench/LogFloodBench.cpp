#include "PeltoJuceHeaders.h"

#include "console/ConsoleLog.h"
#include "console/LogFile.h"
#include "console/LoggerComponent.h"

#include <benchmark/benchmark.h>

#include <memory>

// A flood of log lines, as a synth or a keyboard sending malformed messages
// makes the device path log one line per message: what a line costs the thread
// that logs it with the console alone (the program before the log file) and with
// the console and the log file. The message thread moves the console's lines
// into the view every 50 ms, as its timer does.

namespace
{
struct Listeners
{
    explicit Listeners (bool withFile)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("pelto-log-bench-" + juce::Uuid().toString()))
    {
        ConsoleLog::setTarget (&console);
        if (withFile)
        {
            file = std::make_unique<LogFile> (folder);
            ConsoleLog::addSink (*file);
        }
    }

    ~Listeners()
    {
        ConsoleLog::setTarget (nullptr);
        file = nullptr;
        folder.deleteRecursively();
    }

    juce::File folder;
    LoggerComponent console;
    std::unique_ptr<LogFile> file;
};

constexpr int linesPerIteration = 1000;
} // namespace

static void BM_LoggedFlood (benchmark::State& state)
{
    static std::unique_ptr<Listeners> listeners;
    static juce::uint32 lastFlush = 0;
    if (state.thread_index() == 0)
    {
        listeners = std::make_unique<Listeners> (state.range (0) != 0);
        lastFlush = juce::Time::getMillisecondCounter();
    }

    const juce::String text =
        "Ignored a Pelto message without a command from device " + juce::String (state.thread_index());
    for (auto _ : state)
    {
        for (int i = 0; i < linesPerIteration; ++i)
            logToConsole (text);

        if (state.thread_index() == 0 && juce::Time::getMillisecondCounter() - lastFlush >= 50)
        {
            state.PauseTiming();
            listeners->console.flushPending();
            lastFlush = juce::Time::getMillisecondCounter();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed (state.iterations() * linesPerIteration);

    if (state.thread_index() == 0)
    {
        if (listeners->file != nullptr)
        {
            ConsoleLog::removeSink (*listeners->file);
            listeners->file->writeQueued();
            juce::StringArray lines;
            lines.addLines (listeners->file->getFile().loadFileAsString());
            lines.removeEmptyStrings();
            state.counters["fileLines"] = (double)lines.size();
        }
        listeners = nullptr;
    }
}
BENCHMARK (BM_LoggedFlood)->ArgName ("logFile")->Arg (0)->Arg (1)->Threads (1)->Threads (4)->UseRealTime();
