#include "update/TransferPacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double interval = 0.005;

// A clock that moves only when read or slept on: each sleep ends late by `overshoot`,
// each reading costs a microsecond, and the first `stall` seconds of one chosen
// wait are lost to something else.
struct FakeTime
{
    double now = 100.0;
    double overshoot = 0.0;
    int stallAtWait = -1;
    double stall = 0.0;
    int sleeps = 0;

    TransferPacer pacer()
    {
        return TransferPacer (
            interval,
            [this]
            {
                now += 1e-6;
                return now;
            },
            [this] (double seconds)
            {
                ++sleeps;
                now += seconds + overshoot;
            });
    }
};

// The moment each of `count` messages was let go.
std::vector<double> slots (FakeTime& time, TransferPacer& pacer, int count)
{
    std::vector<double> times;
    for (int k = 0; k < count; ++k)
    {
        if (k == time.stallAtWait)
            time.now += time.stall;
        pacer.waitForNextSlot();
        times.push_back (time.now);
        time.now += 0.0003; // the send itself
    }
    return times;
}
} // namespace

TEST (TransferPacer, KeepsToTheScheduleWhenEverySleepEndsALittleLate)
{
    // Late wake-ups as an idle machine has them, shorter than the pacer's last stretch.
    for (const double overshoot : { 0.0, 0.5 * TransferPacer::spinSeconds, 0.9 * TransferPacer::spinSeconds })
    {
        FakeTime time;
        time.overshoot = overshoot;
        auto pacer = time.pacer();
        const auto times = slots (time, pacer, 500);

        for (size_t k = 1; k < times.size(); ++k)
            ASSERT_GE (times[k] - times[k - 1], interval) << "message " << k << ", overshoot " << overshoot;

        // Only the clock readings of each last stretch add up, not the overshoots nor the sends.
        const double floor = (double)(times.size() - 1) * interval;
        EXPECT_LT ((times.back() - times.front()) / floor, 1.005) << "overshoot " << overshoot;
        EXPECT_GT (time.sleeps, 0) << "it sleeps through most of each wait";
    }
}

TEST (TransferPacer, AStallMovesTheRestBackWithoutABurstToCatchUp)
{
    FakeTime time;
    time.stallAtWait = 100;
    time.stall = 0.02;
    auto pacer = time.pacer();
    const auto times = slots (time, pacer, 200);

    for (size_t k = 1; k < times.size(); ++k)
        ASSERT_GE (times[k] - times[k - 1], interval) << "message " << k;
    EXPECT_NEAR (times[101] - times[100], interval, 1e-5);
}
