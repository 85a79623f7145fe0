#include "update/TransferPacer.h"

#include "gui/PeltoJuceHeaders.h"

#include <benchmark/benchmark.h>

// The firmware transfer's pacing alone, 512 messages (a 64 KB image in 128-byte
// messages) against their floor of 5 ms each: the old way, a fixed 5 ms sleep
// after each message, beside the schedule the updater keeps now.
namespace
{
constexpr int messages = 512;
constexpr double interval = 0.005;

// What sending costs the updater thread besides the wait (a virtual port's queue).
void sendSomething (juce::MemoryBlock& sink)
{
    static const juce::uint8 message[128] = { 0xF0 };
    sink.append (message, sizeof (message));
}

template <typename Pace> void runPaced (benchmark::State& state, Pace&& pace)
{
    double total = 0.0;
    for (auto _ : state)
    {
        juce::MemoryBlock sink;
        const auto start = juce::Time::getHighResolutionTicks();
        pace (sink);
        const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        state.SetIterationTime (seconds);
        total += seconds;
    }
    state.counters["floor_ms"] = messages * interval * 1000.0;
    state.counters["time_over_floor"] = total / (double)state.iterations() / (messages * interval);
}

void BM_PacingFixedSleepAfterEachMessage (benchmark::State& state)
{
    runPaced (state,
              [] (juce::MemoryBlock& sink)
              {
                  for (int k = 0; k < messages; ++k)
                  {
                      sendSomething (sink);
                      if (k + 1 < messages)
                          juce::Thread::sleep (5);
                  }
              });
}
BENCHMARK (BM_PacingFixedSleepAfterEachMessage)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);

void BM_PacingAgainstTheSchedule (benchmark::State& state)
{
    runPaced (state,
              [] (juce::MemoryBlock& sink)
              {
                  TransferPacer pacer (interval);
                  for (int k = 0; k < messages; ++k)
                  {
                      pacer.waitForNextSlot();
                      sendSomething (sink);
                  }
              });
}
BENCHMARK (BM_PacingAgainstTheSchedule)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
