#include "gui/PeltoJuceHeaders.h"

#include "console/ConsoleLog.h"
#include "console/LogFile.h"
#include "gui/console/LoggerComponent.h"

#include <benchmark/benchmark.h>

#include <memory>

// A flood of log lines, as a synth or a keyboard sending malformed messages
// makes the device path log one line per message: what a line costs the thread
// that logs it with the console alone (the program before the log file) and with
// the console and the log file. What the message thread then pays to show the
// lines is BM_ConsoleFlush.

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
    if (state.thread_index() == 0)
        listeners = std::make_unique<Listeners> (state.range (0) != 0);

    const juce::String text =
        "Ignored a Pelto message without a command from device " + juce::String (state.thread_index());
    for (auto _ : state)
    {
        // Nobody shows the console's lines here: it keeps the last ones pending,
        // its steady state in a flood.
        for (int i = 0; i < linesPerIteration; ++i)
            logToConsole (text);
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

// The console's timer moving a batch of lines (the argument) into a view that
// already shows its last 10,000, as it does every 50 ms in a long session.
static void BM_ConsoleFlush (benchmark::State& state)
{
    Listeners listeners (false);
    const int batch = (int)state.range (0);
    for (int i = 0; i < LoggerComponent::maxShownLines; ++i)
        logToConsole ("Ignored a Pelto message without a command from device 0");
    listeners.console.flushPending();

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < batch; ++i)
            logToConsole ("Ignored a Pelto message without a command from device 1");
        state.ResumeTiming();
        listeners.console.flushPending();
    }
    state.SetItemsProcessed (state.iterations() * batch);
    state.counters["shownLines"] = listeners.console.getNumShownLines();
}
BENCHMARK (BM_ConsoleFlush)->Arg (10)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
