#include "gui/PeltoJuceHeaders.h"

#include "console/ConsoleLog.h"
#include "console/LogFile.h"
#include "device/IncomingMidiQueue.h"
#include "device/PeltoManager.h"
#include "device/PeltoProtocol.h"
#include "gui/console/LoggerComponent.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

// Control Changes from a synth's virtual port through the device manager's queue
// and message handling into the synth's model, against the bare cost of the queue itself.

namespace
{
constexpr int batchSize = 1000;
constexpr int controller = 34;

// The end of the path: a page watching the one parameter in the synth's model.
class CountingPage final : public SynthModel::Listener
{
public:
    void parameterChanged (int, int) override { ++controlChanges; }

    int controlChanges = 0;
};

// The content component's part: binds the identified synth's model.
class BenchManager final : public DeviceEvents, public SynthEndpoint
{
public:
    explicit BenchManager (MidiPortSystem& ports)
        : link (ports, *this, nullptr)
    {
        link.stopTimer();
        model.addParameterListener (controller, tab);
    }

    ~BenchManager() override { link.bindSynth (*this, -1); }

    SynthModel& getModel() override { return model; }
    BankReceiver* getBankReceiver() override { return nullptr; }
    void soundReported (int slot, const std::vector<int>& values) override { model.receivePatchDump (slot, values); }
    void identificationCompleted() override {}

    void devicesRenumbered (const juce::Array<int>&) override {}
    void deviceIdentified (const juce::Array<int>& indices, const juce::String&) override
    {
        ++identified;
        link.bindSynth (*this, indices.getLast());
    }
    void deviceRemoved (int) override {}
    void firmwareInfo (const juce::String&, const juce::String&, const juce::String&, bool) override {}
    void updateProgress (int) override {}

    SynthModel model;
    CountingPage tab;
    int identified = 0;
    PeltoManager link;
};

// One identified synth on virtual ports, with the console quiet.
struct Rig
{
    Rig()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("pelto-device-bench-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        synth = std::make_unique<PeltoSynthSimulator> (ports);
        manager = std::make_unique<BenchManager> (ports);
        manager->link.timerCallback();
        for (int i = 0; i < 200 && !(manager->identified > 0 && manager->link.getDevice (0)->complete); ++i)
        {
            synth->waitUntilIdle();
            ports.waitUntilDelivered();
            manager->link.handlePendingMessages();
        }
    }

    ~Rig()
    {
        manager.reset();
        synth.reset();
        folder.deleteRecursively();
    }

    bool ready() const { return manager->link.getNumDevices() == 1 && manager->link.getDevice (0)->complete; }

    // Handles what has arrived until the tab has seen `total` Control Changes.
    void drainUntil (int total)
    {
        while (manager->tab.controlChanges < total)
        {
            manager->link.handlePendingMessages();
            if (manager->tab.controlChanges < total)
                std::this_thread::yield();
        }
    }

    juce::File folder;
    VirtualMidiPorts ports;
    std::unique_ptr<PeltoSynthSimulator> synth;
    std::unique_ptr<BenchManager> manager;
};
} // namespace

// Baseline: a Control Change copied into the queue and taken out again, one thread.
static void BM_QueuePushAndTake (benchmark::State& state)
{
    IncomingMidiQueue queue;
    std::vector<IncomingMidiQueue::Entry> batch;
    const auto message = PeltoProtocol::controlChange (controller, 64);
    for (auto _ : state)
    {
        for (int i = 0; i < batchSize; ++i)
            queue.push (1, message);
        queue.takeAll (batch);
        benchmark::DoNotOptimize (batch.data());
    }
    state.SetItemsProcessed (state.iterations() * batchSize);
}
BENCHMARK (BM_QueuePushAndTake);

// A synth turns a knob 1000 times; each Control Change crosses the virtual port's
// delivery thread, the manager's queue and handling, and reaches the model's listener.
static void BM_ControlChangesThroughManager (benchmark::State& state)
{
    Rig rig;
    if (!rig.ready())
    {
        state.SkipWithError ("the simulated synth was not identified");
        return;
    }

    int total = rig.manager->tab.controlChanges;
    for (auto _ : state)
    {
        for (int i = 0; i < batchSize; ++i)
            rig.synth->turnKnob (controller, i & 0x7F);
        total += batchSize;
        rig.drainUntil (total);
    }
    state.SetItemsProcessed (state.iterations() * batchSize);
    state.counters["queuePeak"] = (double)rig.manager->link.getQueueHighWaterMark();
}
BENCHMARK (BM_ControlChangesThroughManager)->UseRealTime();

// A synth streams at a fixed rate (messages per second, the argument) for half a
// second while the message thread handles what arrives. The queue's peak shows
// whether handling keeps up: it stays small when it does.
static void BM_SustainedStream (benchmark::State& state)
{
    Rig rig;
    if (!rig.ready())
    {
        state.SkipWithError ("the simulated synth was not identified");
        return;
    }

    const int rate = (int)state.range (0);
    const int perStream = rate / 2;
    int total = rig.manager->tab.controlChanges;
    size_t worstBacklog = 0;

    for (auto _ : state)
    {
        std::atomic<bool> done { false };
        std::thread device (
            [&]
            {
                const auto start = juce::Time::getHighResolutionTicks();
                for (int i = 0; i < perStream; ++i)
                {
                    const auto due = start + juce::Time::secondsToHighResolutionTicks ((double)i / rate);
                    while (juce::Time::getHighResolutionTicks() < due)
                        std::this_thread::yield();
                    rig.synth->turnKnob (controller, i & 0x7F);
                }
                done = true;
            });

        while (!done.load())
        {
            worstBacklog = std::max (worstBacklog, rig.manager->link.getQueuedMessageCount());
            rig.manager->link.handlePendingMessages();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        device.join();
        total += perStream;
        rig.drainUntil (total);
    }
    state.SetItemsProcessed (state.iterations() * perStream);
    state.counters["worstBacklog"] = (double)worstBacklog;
}
BENCHMARK (BM_SustainedStream)->Arg (20000)->Arg (50000)->Iterations (4)->UseRealTime()->Unit (benchmark::kMillisecond);

// A device floods the program with synth messages that carry no command: each
// crosses the port, the queue and the manager's handling, which logs a line for
// it. Argument 0: the console alone listens (the program before the log file);
// 1: the console and the log file.
static void BM_LoggedFloodThroughManager (benchmark::State& state)
{
    Rig rig;
    if (!rig.ready())
    {
        state.SkipWithError ("the simulated synth was not identified");
        return;
    }

    LoggerComponent console;
    ConsoleLog::setTarget (&console);
    std::unique_ptr<LogFile> file;
    if (state.range (0) != 0)
    {
        file = std::make_unique<LogFile> (rig.folder.getChildFile ("logs"));
        ConsoleLog::addSink (*file);
    }

    const auto flooder = rig.ports.plug ("Flood Device In", "Flood Device Out");
    for (int i = 0; i < 50 && rig.manager->link.getNumDevices() < 2; ++i)
    {
        rig.manager->link.timerCallback();
        rig.ports.waitUntilDelivered();
        rig.manager->link.handlePendingMessages();
    }

    const juce::uint8 header[] = { 0x00, 0x2B, 0x45, 0x64 };
    const auto noCommand = juce::MidiMessage::createSysExMessage (header, (int)sizeof (header));
    for (auto _ : state)
    {
        const int target = ConsoleLog::getLineCounter() + batchSize;
        for (int i = 0; i < batchSize; ++i)
            rig.ports.sendToProgram (flooder, noCommand);
        while (ConsoleLog::getLineCounter() < target)
        {
            rig.manager->link.handlePendingMessages();
            std::this_thread::yield();
        }
    }
    state.SetItemsProcessed (state.iterations() * batchSize);

    ConsoleLog::setTarget (nullptr);
    file = nullptr;
    rig.ports.unplug (flooder);
}
BENCHMARK (BM_LoggedFloodThroughManager)->ArgName ("logFile")->Arg (0)->Arg (1)->UseRealTime();
