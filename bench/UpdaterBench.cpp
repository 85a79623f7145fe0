#include "update/PeltoUpdater.h"
#include "update/WebFetcher.h"

#include "PeltoJuceHeaders.h"

#include <benchmark/benchmark.h>

#include <atomic>

// The updater against the tests' web server on 127.0.0.1: how long one version
// read takes, and how close a firmware transfer comes to its floor of one 5 ms
// pause per message.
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

class NullPort final : public MidiOutputPort
{
public:
    juce::String getName() const override { return "bench"; }
    void sendMessageNow (const juce::MidiMessage&) override { ++sent; }
    std::atomic<int> sent { 0 };
};

class WaitingOwner final : public FirmwareService::Listener
{
public:
    void updateProgress (int percent) override { lastProgress = percent; }
    void firmwareInfo (int, const juce::String&, const juce::String&, bool) override {}
    void firmwareTransferFinished() override {}
    std::atomic<int> lastProgress { 0 };
};

// Results reach the listener on the message thread.
void pumpFor (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

juce::MemoryBlock firmwareImage (int messages, int size)
{
    juce::MemoryBlock image;
    for (int m = 0; m < messages; ++m)
    {
        image.append ("\xF0", 1);
        for (int i = 0; i < size - 2; ++i)
        {
            const auto byte = (char)((m + i) & 0x7F);
            image.append (&byte, 1);
        }
        image.append ("\xF7", 1);
    }
    return image;
}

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

// A 64 KB image in messages of state.range (0) bytes: download plus paced playback,
// against the floor of 5 ms per message.
void BM_Transfer64KB (benchmark::State& state)
{
    if (!server().isRunning())
        return state.SkipWithError ("python3 could not start the test server");
    const int messageSize = (int)state.range (0);
    const int messages = 65536 / messageSize;
    server().writeFile ("firmware/Synth/VERSION", juce::MemoryBlock ("1.3\n", 4));
    server().writeFile ("firmware/Synth/peltosynth_1.3.syx", firmwareImage (messages, messageSize));

    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("pelto-bench-temp", {}, false);
    WaitingOwner owner;
    PeltoUpdater updater (server().url ("firmware/"), temp);
    updater.setListener (&owner);
    while (updater.isBusy())
        pumpFor (5);

    double totalSeconds = 0.0;
    for (auto _ : state)
    {
        NullPort port;
        owner.lastProgress = 0;
        const auto start = juce::Time::getHighResolutionTicks();
        updater.startFirmwareUpdate (port);
        while (owner.lastProgress != 100 && owner.lastProgress != -1)
            pumpFor (1);
        const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        while (updater.isBusy())
            pumpFor (1);
        if (owner.lastProgress != 100 || port.sent != messages)
            return state.SkipWithError ("transfer failed");
        state.SetIterationTime (seconds);
        totalSeconds += seconds;
    }

    const double floorSeconds = messages * 0.005;
    state.counters["messages"] = messages;
    state.counters["floor_ms"] = floorSeconds * 1000.0;
    state.counters["time_over_floor"] = totalSeconds / (double)state.iterations() / floorSeconds;
    temp.deleteRecursively();
}
BENCHMARK (BM_Transfer64KB)->Arg (128)->Arg (1024)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
