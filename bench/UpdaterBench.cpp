#include "sim/PeltoSynthSimulator.h"
#include "sim/SynthFirmware.h"
#include "sim/VirtualMidiPorts.h"
#include "update/PeltoUpdater.h"
#include "update/WebFetcher.h"

#include "gui/PeltoJuceHeaders.h"

#include <benchmark/benchmark.h>

#include <atomic>

// The updater against the tests' web server on 127.0.0.1: how long one version
// read takes, and how close a firmware transfer comes to its floor of one 5 ms
// pause per message. The whole transfer is split where its time goes: the
// download (with reading the file), the paced playback (first message to last,
// against its own floor of one pause between two messages), the report of its
// end on the message thread, and, through the simulated synth, the synth's own
// time to take the last messages after they were sent.
namespace
{
// The script lives in the source tree; the benchmark runs from a build folder
// inside it, or is told the source folder through PELTO_SOURCE_DIR.
juce::File findServerScript()
{
    const juce::String relative ("tests/support/http_test_server.py");
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("PELTO_SOURCE_DIR", {});
    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment).getChildFile (relative);

    for (auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
         !folder.isRoot(); folder = folder.getParentDirectory())
        if (folder.getChildFile (relative).existsAsFile())
            return folder.getChildFile (relative);
    return {};
}

class LocalServer final
{
public:
    LocalServer()
    {
        root.createDirectory();
        const auto script = findServerScript();
        if (!process.start (juce::StringArray { "python3", script.getFullPathName(), root.getFullPathName() },
                            juce::ChildProcess::wantStdOut))
            return;
        juce::String line;
        char c = 0;
        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line += c;
        port = line.trim().getIntValue();
    }

    ~LocalServer()
    {
        if (process.isRunning())
            process.kill();
        root.deleteRecursively();
    }

    bool isRunning() const { return port > 0; }
    juce::String url (const juce::String& path) const { return "http://127.0.0.1:" + juce::String (port) + "/" + path; }

    void writeFile (const juce::String& path, const juce::MemoryBlock& data) const
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data.getData(), data.getSize());
    }

private:
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("pelto-http-bench", {}, false);
    juce::ChildProcess process;
    int port = 0;
};

double now() { return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks()); }

// Passes messages on (or nowhere) and notes when the first and the last left.
class TimingPort final : public MidiOutputPort
{
public:
    explicit TimingPort (MidiOutputPort* destinationToUse = nullptr)
        : destination (destinationToUse)
    {
    }
    juce::String getName() const override { return "bench"; }
    void sendMessageNow (const juce::MidiMessage& message) override
    {
        if (destination != nullptr)
            destination->sendMessageNow (message);
        const auto t = now();
        if (sent++ == 0)
            first = t;
        last = t;
    }
    MidiOutputPort* destination;
    std::atomic<int> sent { 0 };
    std::atomic<double> first { 0.0 }, last { 0.0 };
};

class WaitingOwner final : public FirmwareService::Listener
{
public:
    void updateProgress (int percent) override { lastProgress = percent; }
    void firmwareInfo (const juce::String&, const juce::String&, const juce::String&, bool) override {}
    void firmwareTransferFinished() override {}
    std::atomic<int> lastProgress { 0 };
};

// Results reach the listener on the message thread.
void pumpFor (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

LocalServer& server()
{
    static LocalServer instance;
    return instance;
}

void BM_FetchVersionFile (benchmark::State& state)
{
    if (!server().isRunning())
        return state.SkipWithError ("python3 could not start the test server");
    juce::MemoryBlock version ("1.3\n", 4);
    server().writeFile ("firmware/Synth/VERSION", version);

    WebFetcher fetcher;
    const juce::URL url (server().url ("firmware/Synth/VERSION"));
    for (auto _ : state)
    {
        auto text = fetcher.fetchText (url);
        if (!text.has_value())
            return state.SkipWithError ("no answer");
        benchmark::DoNotOptimize (text);
    }
}
BENCHMARK (BM_FetchVersionFile)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The simulated synth in update mode on virtual ports, rebooting at once when
// the image checks out.
struct SynthInUpdateMode
{
    SynthInUpdateMode()
    {
        synth.setRebootDelay (0);
        synth.enterUpdateMode();
        const auto index = ports.getOutputNames().indexOf (synth.getPortNames().output);
        output = ports.openOutput (index);
    }
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth { ports };
    std::unique_ptr<MidiOutputPort> output;
};

// A 64 KB image in messages of state.range (0) bytes: download plus paced
// playback, against the floor of 5 ms per message. With state.range (1) the
// messages go to the simulated synth (a valid image it takes and reboots
// with), else nowhere.
void BM_Transfer64KB (benchmark::State& state)
{
    if (!server().isRunning())
        return state.SkipWithError ("python3 could not start the test server");
    const int messageSize = (int)state.range (0);
    const bool toSynth = state.range (1) != 0;
    // Data blocks of messageSize bytes (8 header bytes, the data, F7) and the end message.
    const int blocks = 65536 / messageSize - 1;
    const auto image = SynthFirmware::build (1, 3, blocks, messageSize - 9);
    const int messages = blocks + 1;
    server().writeFile ("firmware/Synth/VERSION", juce::MemoryBlock ("1.3\n", 4));
    server().writeFile ("firmware/Synth/peltosynth_1.3.syx", image);

    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("pelto-bench-temp", {}, false);
    WaitingOwner owner;
    PeltoUpdater updater (server().url ("firmware/"), temp);
    updater.setListener (&owner);
    while (updater.isBusy())
        pumpFor (5);

    double total = 0.0, download = 0.0, playback = 0.0, report = 0.0, synthTime = 0.0;
    for (auto _ : state)
    {
        std::unique_ptr<SynthInUpdateMode> synth;
        if (toSynth)
            synth = std::make_unique<SynthInUpdateMode>();
        TimingPort port (synth != nullptr ? synth->output.get() : nullptr);
        owner.lastProgress = 0;
        const auto start = now();
        updater.startFirmwareUpdate (port);
        while (owner.lastProgress != 100 && owner.lastProgress != -1)
            pumpFor (1);
        const auto reported = now();
        double taken = reported;
        if (synth != nullptr)
        {
            // Everything was sent when the end was reported: what the synth still does is its own.
            if (!synth->synth.waitUntilIdle (5000) || synth->synth.getFirmwareVersion() != "1.3")
                return state.SkipWithError ("the synth did not take the image");
            taken = now();
        }
        while (updater.isBusy())
            pumpFor (1);
        if (owner.lastProgress != 100 || port.sent != messages)
            return state.SkipWithError ("transfer failed");

        const auto seconds = juce::jmax (reported, taken) - start;
        state.SetIterationTime (seconds);
        total += seconds;
        download += port.first - start;
        playback += port.last - port.first;
        report += reported - port.last;
        synthTime += juce::jmax (0.0, taken - port.last);
    }

    const auto runs = (double)state.iterations();
    const double floorSeconds = messages * 0.005;
    const double playbackFloor = (messages - 1) * 0.005;
    state.counters["messages"] = messages;
    state.counters["floor_ms"] = floorSeconds * 1000.0;
    state.counters["time_over_floor"] = total / runs / floorSeconds;
    state.counters["download_ms"] = download / runs * 1000.0;
    state.counters["playback_over_floor"] = playback / runs / playbackFloor;
    state.counters["report_ms"] = report / runs * 1000.0;
    if (toSynth)
        state.counters["synth_after_last_ms"] = synthTime / runs * 1000.0;
    temp.deleteRecursively();
}
BENCHMARK (BM_Transfer64KB)
    ->ArgNames ({ "bytes", "to_synth" })
    ->Args ({ 128, 0 })
    ->Args ({ 1024, 0 })
    ->Args ({ 128, 1 })
    ->Args ({ 1024, 1 })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (3);
} // namespace
