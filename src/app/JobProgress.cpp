/*
 * Writes a job's progress and messages through the writer. show remembers the label and percent
 * last written. On a terminal it redraws one line after a carriage return; elsewhere it writes one
 * line per tens step. note and the destructor close an open bar line first, so no message lands at
 * its end.
 */
#include "app/JobProgress.h"

JobProgress::JobProgress (bool terminal, Writer writer)
    : toTerminal (terminal)
    , write (std::move (writer))
{
}

JobProgress::~JobProgress() { finishLine(); }

void JobProgress::show (const juce::String& label, int percent)
{
    percent = juce::jlimit (0, 100, percent);
    const bool sameExchange = label == shownLabel && percent >= shownPercent;

    if (toTerminal)
    {
        if (sameExchange && percent == shownPercent)
            return;
        if (!sameExchange)
            finishLine();
        // Whole columns only: 45% of 30 fills 13.
        const int filled = percent * barWidth / 100;
        write ("\r" + label + " [" + juce::String::repeatedString ("#", filled) +
               juce::String::repeatedString (" ", barWidth - filled) + "] " +
               juce::String (percent).paddedLeft (' ', 3) + "%");
        lineOpen = true;
    }
    else
    {
        // Every tenth, and the start and the end of each exchange.
        const bool firstOfExchange = !sameExchange;
        // Given 3, 7, 12, 15 and then 100, only 3, 12 and 100 are written, and skipped values
        // leave the last shown one in place.
        if (!firstOfExchange && percent / 10 == shownPercent / 10 && percent != 100)
            return;
        if (!firstOfExchange && percent == shownPercent)
            return;
        write (label + ": " + juce::String (percent) + "%\n");
    }

    shownLabel = label;
    shownPercent = percent;
}

void JobProgress::note (const juce::String& text)
{
    finishLine();
    write (text + "\n");
}

void JobProgress::finishLine()
{
    if (lineOpen)
        write ("\n");
    lineOpen = false;
}
