/*
 * Passes each logged line to every registered sink, all under one mutex, and numbers the line only
 * when some sink asks for numbers. With no sink registered, the line goes to the debugger output.
 * Sinks are held as raw pointers, so each must be removed before it is destroyed.
 */
#include "console/ConsoleLog.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace
{
// One lock for the sink list and the counter: every sink sees the lines in the
// order of their numbers.
std::mutex logMutex;
std::vector<LogSink*> sinks;
int lineCounter = 0;

class StderrSink final : public LogSink
{
public:
    void logLine (int, const juce::String& text) override { std::fprintf (stderr, "%s\n", text.toRawUTF8()); }
};
StderrSink stderrSink;
} // namespace

void logToConsole (const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> guard (logMutex);
        if (!sinks.empty())
        {
            // The choice is made again for each line. With only the stderr sink, lines carry -1
            // and the counter does not advance.
            const bool numbered =
                std::any_of (sinks.begin(), sinks.end(), [] (const LogSink* s) { return s->numbersLines(); });
            const int number = numbered ? lineCounter++ : -1;
            for (auto* sink : sinks)
                sink->logLine (number, text);
            return;
        }
    }
    // This runs after the lock is released, so the debugger output is written outside it.
    juce::Logger::outputDebugString (text + "\n");
}

namespace ConsoleLog
{
void addSink (LogSink& sink)
{
    const std::lock_guard<std::mutex> guard (logMutex);
    // A sink added twice is listed once, so it never receives a line twice.
    if (std::find (sinks.begin(), sinks.end(), &sink) == sinks.end())
        sinks.push_back (&sink);
}

void removeSink (LogSink& sink)
{
    const std::lock_guard<std::mutex> guard (logMutex);
    sinks.erase (std::remove (sinks.begin(), sinks.end(), &sink), sinks.end());
}

void setMirrorToStderr (bool shouldMirror)
{
    if (shouldMirror)
        addSink (stderrSink);
    else
        removeSink (stderrSink);
}

int getLineCounter()
{
    const std::lock_guard<std::mutex> guard (logMutex);
    return lineCounter;
}

juce::String formatLine (int number, const juce::String& text)
{
    return number < 0 ? text : juce::String (number) + ": " + text;
}

bool mirrorRequestedByEnvironment()
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("PELTO_LOG_STDERR", {});
    return value.isNotEmpty() && value != "0";
}
} // namespace ConsoleLog
