#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The console: numbered log lines, collected from any thread and shown by a
// 50 ms timer so that logging never waits on the user interface.
class LoggerComponent final : public juce::Component,
                              public juce::Logger,
                              public juce::Button::Listener,
                              private juce::Timer
{
public:
    LoggerComponent();
    ~LoggerComponent() override;

    void logMessage (const juce::String& text) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Moves pending lines into the view now (what the timer does every 50 ms).
    void flushPending();

    // The mailto URL for the view's text, every part percent-encoded.
    juce::String buildMailUrl() const;
    void mailLog();

    juce::String getText() const { return textView.getText(); }
    juce::String getPendingText() const;

    // The process-wide line counter (the number the next line will carry).
    static int getLineCounter();

    static const juce::String mailSubject;
    static const juce::String mailBodyHeader;

private:
    void timerCallback() override { flushPending(); }

    juce::TextEditor textView;
    juce::String pending;
    juce::Font font { "Arial", "sans-serif", 12.0f };
    juce::TextButton emailButton { "Email this" };
    juce::TextButton clearButton { "Clear" };
    juce::TextButton hideButton { "Hide" };
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoggerComponent)
};
