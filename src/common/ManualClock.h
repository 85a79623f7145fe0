#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class OneShotWait;

// Waits (a synth's answer time-out, an audition's note length) are measured by
// juce::Timers. While a ManualClock exists they are measured on it instead, and
// time passes only when it is advanced: tests and the fuzzer see a time-out
// without waiting seconds for it. One clock at a time; message thread only.
// Waits still running when it goes fall back to a timer of their full length,
// so none ends early.
class ManualClock final
{
public:
    ManualClock();
    ~ManualClock();

    // Fires, in the order they ran out, every wait that runs out within that time.
    void advance (int milliseconds);

private:
    friend class OneShotWait;
    static inline ManualClock* current = nullptr;
    juce::int64 now = 0;
    std::vector<OneShotWait*> waiting;

    JUCE_DECLARE_NON_COPYABLE (ManualClock)
};
