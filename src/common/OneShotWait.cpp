/*
 * Runs a callback once when a wait runs out, measured by a juce::Timer or by the ManualClock that
 * exists at start. The clock keeps the wait in its list and fires it when advanced past its
 * deadline.
 */
#include "common/OneShotWait.h"

#include "common/ManualClock.h"

#include <algorithm>

OneShotWait::OneShotWait (std::function<void()> callback)
    : onTimeUp (std::move (callback))
{
}

OneShotWait::~OneShotWait() { stop(); }

void OneShotWait::start (int milliseconds)
{
    // Clearing any earlier wait first means the wait is never listed twice.
    stop();
    lengthMs = juce::jmax (1, milliseconds);
    auto* clock = ManualClock::current;
    if (clock == nullptr)
    {
        startTimer (lengthMs);
        return;
    }
    deadline = clock->now + lengthMs;
    clock->waiting.push_back (this);
}

void OneShotWait::stop()
{
    stopTimer();
    if (auto* clock = ManualClock::current)
    {
        auto& waiting = clock->waiting;
        waiting.erase (std::remove (waiting.begin(), waiting.end(), this), waiting.end());
    }
}

void OneShotWait::timerCallback()
{
    // A juce::Timer repeats, so it is stopped before the callback to make the wait fire once.
    stopTimer();
    if (onTimeUp)
        onTimeUp();
}
