#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// A page's periodic timer that tests can drive by hand: the waits it measures
// (seconds of them) are counted in ticks, so a test fires the ticks instead of
// sleeping through them. In the program it is a plain juce::Timer.
class Ticker final : private juce::Timer
{
public:
    explicit Ticker (std::function<void()> onTickToUse)
        : onTick (std::move (onTickToUse))
    {
    }

    ~Ticker() override { stopTimer(); }

    // (Re)starts at this period; a running ticker starts its period afresh.
    void start (int periodMs)
    {
        running = true;
        period = periodMs;
        if (!manual)
            startTimer (periodMs);
    }

    void stop()
    {
        running = false;
        stopTimer();
    }

    bool isRunning() const { return running; }
    int getPeriod() const { return period; }

    // From now on nothing fires by itself: fire() stands in for the passing time.
    void setManual()
    {
        manual = true;
        stopTimer();
    }

    // One period gone by, in manual mode: ticks only while running, as the timer would.
    void fire()
    {
        if (running)
            onTick();
    }

private:
    void timerCallback() override { onTick(); }

    std::function<void()> onTick;
    bool running = false;
    bool manual = false;
    int period = 0;

    JUCE_DECLARE_NON_COPYABLE (Ticker)
};
