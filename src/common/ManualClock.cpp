#include "common/ManualClock.h"

#include "common/OneShotWait.h"

#include <algorithm>

ManualClock::ManualClock()
{
    jassert (current == nullptr);
    current = this;
}

ManualClock::~ManualClock()
{
    current = nullptr;
    for (auto* wait : waiting)
        wait->startTimerOfFullLength();
}

void ManualClock::advance (int milliseconds)
{
    const auto until = now + juce::jmax (0, milliseconds);
    // A wait that runs out may stop others and start new ones: the list is read afresh each time.
    for (;;)
    {
        const auto first = std::min_element (waiting.begin(), waiting.end(),
                                             [] (auto* a, auto* b) { return a->deadline < b->deadline; });
        if (first == waiting.end() || (*first)->deadline > until)
            break;
        auto* wait = *first;
        waiting.erase (first);
        now = juce::jmax (now, wait->deadline);
        wait->timerCallback();
    }
    now = until;
}
