#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A job's progress on stderr: one line redrawn in place (a bar) when stderr is
// a terminal, plain lines (every tenth) when it goes to a file or a pipe, so a
// log stays readable. Messages between two bars start on a line of their own.
class JobProgress final
{
public:
    using Writer = std::function<void (const juce::String&)>;

    // write: where the text goes (stderr in the program, a string in tests).
    JobProgress (bool toTerminal, Writer write);
    ~JobProgress();

    // percent 0..100 of what label names; a value below the last one shown is
    // a new exchange of the same name.
    void show (const juce::String& label, int percent);
    // A message line of its own.
    void note (const juce::String& text);
    // The bar ends here (its line is kept).
    void finishLine();

    static constexpr int barWidth = 30;

private:
    const bool toTerminal;
    Writer write;
    juce::String shownLabel;
    int shownPercent = -1;
    bool lineOpen = false;
};
