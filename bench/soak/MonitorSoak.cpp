// The MIDI monitor kept open for a long run at 1,000 messages a second, as a
// busy synth link would keep it: a feeder thread taps the messages in as the
// MIDI input thread does, and the window reads the store and paints the rows
// in view 20 times a second, as its timer does. Every report period it prints
// what the process used of a core in that period, its memory and the store's
// fill, so a long run shows whether the cost stays flat once the store is full
// (100,000 messages: after 100 s) and drops its oldest message for each new one.
//
//   pelto_monitor_soak [seconds, default 60] [report period in seconds, default 60, or 10 for short runs]
//
// A ten-minute run: pelto_monitor_soak 600. Not a test: run it by hand.
#include "gui/PeltoJuceHeaders.h"
#include "gui/monitor/MidiMonitorComponent.h"
#include "monitor/MidiMonitor.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace
{
constexpr int messagesPerSecond = 1000;
constexpr int refreshesPerSecond = 20;
constexpr int burstsPerSecond = 100; // the feeder wakes every 10 ms, as a driver delivers

using Clock = std::chrono::steady_clock;

double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double)resident * (double)sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

juce::MidiMessage trafficMessage (juce::uint64 i)
{
    // Mostly Control Changes, with the odd System Exclusive message as a synth sends them.
    if (i % 100 == 0)
    {
        const juce::uint8 name[] { 0x00, 0x2B, 0x45, 0x64, 0x03, 3, 'S', 'U', 'B', ' ', 'B', 'A', 'S', 'S' };
        return juce::MidiMessage::createSysExMessage (name, (int)sizeof (name));
    }
    return juce::MidiMessage::controllerEvent (1, 34, (int)(i & 0x7F));
}
} // namespace

int main (int argc, char* argv[])
{
    const int seconds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 60;
    const int period = argc > 2 ? juce::jmax (1, juce::String (argv[2]).getIntValue()) : (seconds >= 120 ? 60 : 10);

    juce::ScopedJuceInitialiser_GUI gui;
    MidiMonitor monitor;
    MidiMonitorComponent window (monitor, {});
    window.setSize (900, 560);
    juce::Image canvas (juce::Image::ARGB, 900, 560, true);

    std::atomic<bool> running { true };
    const auto start = Clock::now();
    std::thread feeder (
        [&]
        {
            juce::uint64 sent = 0;
            for (auto due = start; running.load(); due += std::chrono::milliseconds (1000 / burstsPerSecond))
            {
                std::this_thread::sleep_until (due);
                for (int m = 0; m < messagesPerSecond / burstsPerSecond; ++m)
                    monitor.midiTraffic (MidiTrafficTap::Direction::in, "Pelto Synth", "soak", trafficMessage (sent++));
            }
        });

    std::printf ("MIDI monitor open at %d messages a second for %d s, window refreshed and painted %d times a "
                 "second; one line per %d s\n",
                 messagesPerSecond, seconds, refreshesPerSecond, period);
    std::printf ("%8s %14s %10s %10s %12s %8s\n", "until s", "cpu % of core", "seen", "stored", "dropped", "rss MB");

    double lastCpu = cpuSeconds();
    auto lastReport = start;
    auto due = start;
    const auto end = start + std::chrono::seconds (seconds);
    while (due < end)
    {
        due += std::chrono::milliseconds (1000 / refreshesPerSecond);
        std::this_thread::sleep_until (due);
        window.refresh();
        juce::Graphics g (canvas);
        window.getList().paintEntireComponent (g, true);

        if (due - lastReport >= std::chrono::seconds (period) || due >= end)
        {
            const double cpu = cpuSeconds();
            const double wall = std::chrono::duration<double> (due - lastReport).count();
            std::printf ("%8.0f %14.2f %10llu %10zu %12llu %8.1f\n",
                         std::chrono::duration<double> (due - start).count(), 100.0 * (cpu - lastCpu) / wall,
                         (unsigned long long)monitor.getSeenCount(), monitor.getStore().size(),
                         (unsigned long long)monitor.getStore().getDroppedCount(), residentMegabytes());
            std::fflush (stdout);
            lastCpu = cpu;
            lastReport = due;
        }
    }

    running = false;
    feeder.join();
    return 0;
}
