#pragma once

#include <functional>

// Spaces a stream of messages one interval apart against a fixed schedule:
// message k leaves at start + k x interval. A plain sleep after each message
// would add every sleep's overshoot and every send's own time to the whole
// transfer; here they are absorbed by the next wait. The pacer never makes up
// for lost time by sending faster: two messages are always at least one
// interval apart, so a stall moves the rest of the schedule back.
class TransferPacer final
{
public:
    // Seconds on a monotonic clock, and a sleep of about that many seconds (it may overshoot).
    using Clock = std::function<double()>;
    using Sleep = std::function<void (double seconds)>;

    // The last stretch of each wait is spent reading the clock instead of
    // sleeping: a sleep on an idle machine ends some 50 to 100 us late. Longer
    // spins buy nothing on a busy machine, where the scheduler then takes the
    // core away for a whole time slice.
    static constexpr double spinSeconds = 0.0002;

    explicit TransferPacer (double intervalSeconds, Clock clock = steadySeconds, Sleep sleep = sleepSeconds);

    // Returns when the next message may leave: at once for the first, then at
    // its place in the schedule, and never sooner than one interval after the last.
    void waitForNextSlot();

    int getMessagesPaced() const { return paced; }

    static double steadySeconds();
    static void sleepSeconds (double seconds);

private:
    const double interval;
    Clock clock;
    Sleep sleep;
    double start = 0.0;
    double lastSlot = 0.0;
    int paced = 0;
};
