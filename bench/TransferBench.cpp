#include "gui/PeltoJuceHeaders.h"

#include "backup/SynthBackupStore.h"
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
    bankSend,
    backup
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
            if (const auto& presets = roster.getSynth (i)->getPresets();
                presets.isTransferRunning() || presets.isBackupJobBusy())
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

    // Starts the exchange on every synth: a bank receive as the PRESET page's
    // clicks do, a bank send of a library bank alone (its backup is timed as
    // the backup), a backup of every synth as --backup does.
    void start (Exchange exchange)
    {
        failures = 0;
        if (exchange == Exchange::backup)
        {
            roster.backUpAll (
                SynthBackupStore::Reason::onDemand,
                [this] (const std::vector<SynthRoster::BackupResult>& results)
                {
                    for (const auto& result : results)
                        failures += result.outcome.ok ? 0 : 1;
                },
                &backups);
            return;
        }
        for (int i = 0; i < roster.size(); ++i)
        {
            auto& presets = roster.getSynth (i)->getPresets();
            if (exchange == Exchange::bankSend)
            {
                presets.sendBankContent (
                    libraryBankContent(), "bench", [this] (bool ok, const juce::String&) { failures += ok ? 0 : 1; },
                    true);
                continue;
            }
            auto& browser = presets.getBrowser();
            browser.showBank (libraryBank);
            browser.enterMoveMode();
            browser.armBankReceive();
            browser.save();
        }
    }

    BankContent libraryBankContent() const
    {
        BankContent bank { library.getBankName (libraryBank), {} };
        for (int slot = 0; slot < 16; ++slot)
        {
            const auto values = library.getPatchValues (libraryBank, slot);
            PatchContent patch { library.getPatchName (libraryBank, slot), {} };
            std::copy (values.begin(), values.end(), patch.values.begin());
            bank.patches.push_back (patch);
        }
        return bank;
    }

    bool allDone (Exchange exchange) const
    {
        if (failures > 0)
            return false;
        if (exchange != Exchange::bankReceive)
            return true;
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
    SynthBackupStore backups { folder.getChildFile ("Backups") };
    ByteCount traffic;
    int failures = 0;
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
        if (!Rig::pumpUntil ([&] { return !rig.anyRunning(); }, 60000) || !rig.allDone (exchange))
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
    ->ArgsProduct ({ { 1 }, { 0, 20, 100 } })
    ->ArgNames ({ "synths", "latency_ms" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

static void BM_BankSend (benchmark::State& state) { runExchange (state, Exchange::bankSend); }
BENCHMARK (BM_BankSend)
    ->ArgsProduct ({ { 1 }, { 0, 20, 100 } })
    ->ArgNames ({ "synths", "latency_ms" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);

static void BM_Backup (benchmark::State& state) { runExchange (state, Exchange::backup); }
BENCHMARK (BM_Backup)
    ->ArgsProduct ({ { 1, 4 }, { 0, 20, 100 } })
    ->ArgNames ({ "synths", "latency_ms" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
