#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// One wait that calls back once when its time is up: on a juce::Timer, or on
// the ManualClock that exists when it starts. Message thread only.
class OneShotWait final : private juce::Timer
{
public:
    explicit OneShotWait (std::function<void()> onTimeUp);
    ~OneShotWait() override;

    // Starts the wait anew, whether or not one was running.
    void start (int milliseconds);
    void stop();
    // The length of the wait last started.
    int getLengthMs() const { return lengthMs; }

private:
    friend class ManualClock;
    void timerCallback() override;
    void startTimerOfFullLength() { startTimer (lengthMs); }

    std::function<void()> onTimeUp;
    int lengthMs = 1;
    juce::int64 deadline = 0; // on the manual clock, while waiting on it

    JUCE_DECLARE_NON_COPYABLE (OneShotWait)
};
