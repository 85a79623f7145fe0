#pragma once

#include "console/ConsoleLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>

// The console: numbered log lines, collected from any thread and shown 50 ms
// after the first of them arrives, so that logging never waits on the user
// interface and a flood is shown in batches. The timer runs only while lines
// wait: an idle console never wakes the program. The lines are
// shown as rows of a list, which paints only what is visible: a text editor
// lays out all of its text on every change, seconds for 10,000 lines.
class LoggerComponent final : public juce::Component,
                              public LogSink,
                              public juce::Button::Listener,
                              private juce::ListBoxModel,
                              private juce::Timer
{
public:
    LoggerComponent();
    ~LoggerComponent() override;

    void logLine (int number, const juce::String& text) override;
    bool numbersLines() const override { return true; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    // Ctrl+C (Cmd+C) copies the selected lines.
    bool keyPressed (const juce::KeyPress& key) override;

    // Moves pending lines into the view now (what the timer does 50 ms after the first line waits).
    void flushPending();

    // True while lines wait for the timer to show them; the timer runs only then.
    bool isWaitingToShowLines() const { return isTimerRunning(); }

    // The mailto URL for the view's text, every part percent-encoded.
    juce::String buildMailUrl() const;
    void mailLog();

    // Where the whole log of this run is written; the mail tells it.
    void setLogFile (const juce::File& file);

    // The shown lines, each ended by a newline.
    juce::String getText() const;
    juce::String getPendingText() const;
    int getNumShownLines() const { return (int)shownLines.size(); }

    // The process-wide line counter (the number the next line will carry).
    static int getLineCounter() { return ConsoleLog::getLineCounter(); }

    // The view keeps this many lines (the log file keeps them all). Lines pending
    // beyond it would only be pushed out of the view again, so they are not kept.
    static constexpr int maxShownLines = 10000;

    // How long a line waits for others to join its batch.
    static constexpr int flushDelayMs = 50;

    static const juce::String mailSubject;
    static const juce::String mailBodyHeader;

private:
    void timerCallback() override;
    int getNumRows() override { return (int)shownLines.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void clearShownLines();

    juce::ListBox lineView { "console", this };
    // A line is numbered when it is shown: the thread that logs only shares the text.
    struct PendingLine
    {
        int number;
        juce::String text;
    };
    std::deque<PendingLine> pending;
    std::deque<juce::String> shownLines;
    juce::File logFile;
    juce::Font font { "Arial", "sans-serif", 12.0f };
    juce::TextButton emailButton { "Email this" };
    juce::TextButton clearButton { "Clear" };
    juce::TextButton hideButton { "Hide" };
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoggerComponent)
};

namespace ConsoleLog
{
// The console on screen: at most one is registered as a sink at a time; setting
// another (or none) removes the previous one. A console removes itself when it
// is destroyed, so a thread logging during shut-down never reaches a dead one.
void setTarget (LoggerComponent* console);
LoggerComponent* getTarget();
} // namespace ConsoleLog
