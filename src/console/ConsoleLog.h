#pragma once

#include <juce_core/juce_core.h>

// Whoever listens to the log: the console on screen, the terminal, the log file.
// The code that logs never knows which of them are there.
class LogSink
{
public:
    virtual ~LogSink() = default;

    // Called from whichever thread logged, in logging order, with the log's lock
    // held: a sink must be quick and must not log itself. number is the line's
    // console number, or -1 for a line logged while no sink numbers lines.
    virtual void logLine (int number, const juce::String& text) = 0;

    // Lines are numbered only while a sink that shows the numbers listens (the
    // console), so the first line the console shows is line 0.
    virtual bool numbersLines() const { return false; }
};

// The one log entry point of the program. While no sink listens, lines go to
// the debugger output and are not numbered.
void logToConsole (const juce::String& text);

namespace ConsoleLog
{
// A sink stays registered until it is removed; once removeSink returns, no
// thread is inside the sink any more, so it may go.
void addSink (LogSink& sink);
void removeSink (LogSink& sink);

// The number the next numbered line will carry.
int getLineCounter();

// "number: text", as the console and the log file show a line; the text alone
// for an unnumbered one.
juce::String formatLine (int number, const juce::String& text);

// Every line also to stderr, unnumbered (for running from a terminal).
void setMirrorToStderr (bool shouldMirror);

// True when PELTO_LOG_STDERR is set to anything but "0" or an empty text.
bool mirrorRequestedByEnvironment();
} // namespace ConsoleLog
