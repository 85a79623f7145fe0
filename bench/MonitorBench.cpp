#include "gui/PeltoJuceHeaders.h"
#include "gui/monitor/MidiMonitorComponent.h"
#include "monitor/MidiMonitor.h"

#include <benchmark/benchmark.h>

// The MIDI monitor at 1,000 messages a second. Ten minutes of that is six
// times what the store keeps, so a long run is a full store that drops its
// oldest message for each new one: the figures with a full store (argument
// 100000) against those of a fresh one (0) show whether the cost stays flat.
namespace
{
constexpr int messagesPerSecond = 1000;
constexpr int refreshesPerSecond = 20; // the window reads the store every 50 ms

juce::MidiMessage trafficMessage (int i)
{
    // Mostly Control Changes, with the odd System Exclusive message as a synth sends them.
    if (i % 100 == 0)
    {
        const juce::uint8 name[] { 0x00, 0x2B, 0x45, 0x64, 0x03, 3, 'S', 'U', 'B', ' ', 'B', 'A', 'S', 'S' };
        return juce::MidiMessage::createSysExMessage (name, (int)sizeof (name));
    }
    return juce::MidiMessage::controllerEvent (1, 34, i & 0x7F);
}

void fill (MidiMonitor& monitor, int count)
{
    for (int i = 0; i < count; ++i)
        monitor.midiTraffic (MidiTrafficTap::Direction::in, "Pelto Synth", "bench", trafficMessage (i));
}
} // namespace

// One message through the tap into the store.
static void BM_MonitorTapOneMessage (benchmark::State& state)
{
    MidiMonitor monitor;
    fill (monitor, (int)state.range (0));
    int i = 0;
    for (auto _ : state)
        monitor.midiTraffic (MidiTrafficTap::Direction::in, "Pelto Synth", "bench", trafficMessage (i++));
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_MonitorTapOneMessage)->Arg (0)->Arg (100000);

// One second of traffic with the window open: the messages, the window's 20
// reads of the store and a paint of the rows in view after each.
static void BM_MonitorWindowOneSecond (benchmark::State& state)
{
    MidiMonitor monitor;
    MidiMonitorComponent window (monitor, {});
    window.setSize (900, 560);
    fill (monitor, (int)state.range (0));
    for (int i = 0; i < 6; ++i) // the window catches up with what was there before it opened
        window.refresh();
    juce::Image canvas (juce::Image::ARGB, 900, 560, true);

    int i = 0;
    for (auto _ : state)
    {
        for (int r = 0; r < refreshesPerSecond; ++r)
        {
            for (int m = 0; m < messagesPerSecond / refreshesPerSecond; ++m)
                monitor.midiTraffic (MidiTrafficTap::Direction::in, "Pelto Synth", "bench", trafficMessage (i++));
            window.refresh();
            juce::Graphics g (canvas);
            window.getList().paintEntireComponent (g, true);
        }
    }
    state.counters["rows"] = window.getNumShownRows();
}
BENCHMARK (BM_MonitorWindowOneSecond)->Arg (0)->Arg (100000)->Unit (benchmark::kMillisecond);
