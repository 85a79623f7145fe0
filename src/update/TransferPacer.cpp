#include "update/TransferPacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

TransferPacer::TransferPacer (double intervalSeconds, Clock clockToUse, Sleep sleepToUse)
    : interval (intervalSeconds)
    , clock (std::move (clockToUse))
    , sleep (std::move (sleepToUse))
{
}

double TransferPacer::steadySeconds()
{
    using namespace std::chrono;
    return duration<double> (steady_clock::now().time_since_epoch()).count();
}

void TransferPacer::sleepSeconds (double seconds)
{
    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
}

void TransferPacer::waitForNextSlot()
{
    if (paced == 0)
    {
        start = lastSlot = clock();
        ++paced;
        return;
    }

    const double due = std::max (start + paced * interval, lastSlot + interval);
    double now = clock();
    // Yielding in the last stretch would hand the core to whatever else runs and
    // come back a time slice late: it is spent reading the clock instead.
    for (; now < due; now = clock())
        if (due - now > spinSeconds)
            sleep (due - now - spinSeconds);

    lastSlot = now;
    ++paced;
}
