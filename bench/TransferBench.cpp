#include "gui/PeltoJuceHeaders.h"

#include "device/MidiTrafficTap.h"
#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/SynthRoster.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

// Whole bank exchanges with simulated synths that answer L ms late, timed from
// the click to the end, against what no program could beat: 16 answers of L ms
// each plus the exchange's bytes at the MIDI port's speed. The counters say how
// far above that floor the exchange ended ("ratio"; "over_ms" is the time above
// floor). The virtual ports carry bytes at once, so the time above the answers
// alone ("over_answers_ms", above 16 x L) is what the program itself costs. Several synths exchange at once, each on
// its own ports, as a backup of every synth does: together they should take about as long as one.

namespace
{
// 31,250 baud, ten bits a byte.
constexpr double portBytesPerSecond = 3125.0;
constexpr int libraryBank = 3;

class ByteCount final : public MidiTrafficTap
{
public:
    void midiTraffic (Direction, const juce::String&, const juce::String&, const juce::MidiMessage& message) override
    {
        bytes += message.getRawDataSize();
    }
    std::atomic<juce::int64> bytes { 0 };
};

enum class Exchange
{
    bankReceive,
    bankSend
};

struct Rig
{
    Rig (int synthCount, int latencyMs)
    {
        roster.getManager().stopTimer();
        for (int n = 1; n <= synthCount; ++n)
        {
            sims.push_back (
                std::make_unique<PeltoSynthSimulator> (ports, PeltoSynthSimulator::inOutNames ("Pelto Synth", n)));
            sims.back()->setAnswerLatencyMs (latencyMs);
        }
        roster.getManager().timerCallback();
        pumpUntil ([&] { return allReady(); }, 20000);
        roster.getManager().setTrafficTap (&traffic);
    }

    ~Rig()
    {
        roster.getManager().setTrafficTap (nullptr);
        sims.clear();
        folder.deleteRecursively();
    }

    bool allReady() const
    {
        if (roster.size() != (int)sims.size())
            return false;
        for (int i = 0; i < roster.size(); ++i)
        {
            auto* synth = roster.getSynth (i);
            if (!synth->isBound() || !synth->hasBeenIdentified() || !synth->getPresets().isNameListComplete())
                return false;
        }
        return true;
    }

    bool anyRunning() const
    {
        for (int i = 0; i < roster.size(); ++i)
            if (roster.getSynth (i)->getPresets().isTransferRunning())
                return true;
        return false;
    }

    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return true;
    }

    // Starts the exchange on every synth as the PRESET page's clicks do.
    void start (Exchange exchange)
    {
        for (int i = 0; i < roster.size(); ++i)
        {
            auto& browser = roster.getSynth (i)->getPresets().getBrowser();
            browser.showBank (libraryBank);
            browser.enterMoveMode();
            if (exchange == Exchange::bankReceive)
                browser.armBankReceive();
            else
                browser.armBankSend();
            browser.save();
        }
    }

    bool allDone() const
    {
        for (int i = 0; i < roster.size(); ++i)
        {
            const auto* transfer = roster.getSynth (i)->getPresets().getTransfer();
            if (transfer == nullptr || transfer->getState() != PresetTransfer::State::done)
                return false;
        }
        return true;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("pelto-transfer-bench-" + juce::Uuid().toString());
    VirtualMidiPorts ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> sims;
    LocalPatchManager library { folder };
    SynthRoster roster { ports, library, nullptr };
    ByteCount traffic;
};

// args: synths, answer latency in ms.
void runExchange (benchmark::State& state, Exchange exchange)
{
    const int synthCount = (int)state.range (0);
    const int latencyMs = (int)state.range (1);
    Rig rig (synthCount, latencyMs);
    if (!rig.allReady())
    {
        state.SkipWithError ("the simulated synths were not identified");
        return;
    }

    double floorSum = 0, elapsedSum = 0;
    const double answersMs = 16.0 * latencyMs;
    for (auto _ : state)
    {
        rig.traffic.bytes = 0;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        rig.start (exchange);
        if (!Rig::pumpUntil ([&] { return !rig.anyRunning(); }, 60000) || !rig.allDone())
        {
            state.SkipWithError ("an exchange did not end well");
            return;
        }
        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - started;
        state.SetIterationTime (elapsedMs / 1000.0);

        // The synths exchange at once on ports of their own: the floor is one synth's.
        const double bytesPerSynth = (double)rig.traffic.bytes.load() / synthCount;
        floorSum += answersMs + 1000.0 * bytesPerSynth / portBytesPerSecond;
        elapsedSum += elapsedMs;
    }
    const double runs = (double)state.iterations();
    state.counters["floor_ms"] = floorSum / runs;
    state.counters["over_ms"] = (elapsedSum - floorSum) / runs;
    state.counters["ratio"] = elapsedSum / floorSum;
    state.counters["over_answers_ms"] = elapsedSum / runs - answersMs;
}
} // namespace

static void BM_BankReceive (benchmark::State& state) { runExchange (state, Exchange::bankReceive); }
BENCHMARK (BM_BankReceive)
    ->ArgsProduct ({ { 1, 4 }, { 0, 20, 100 } })
    ->ArgNames ({ "synths", "latency_ms" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

static void BM_BankSend (benchmark::State& state) { runExchange (state, Exchange::bankSend); }
BENCHMARK (BM_BankSend)
    ->ArgsProduct ({ { 1, 4 }, { 0, 20, 100 } })
    ->ArgNames ({ "synths", "latency_ms" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
