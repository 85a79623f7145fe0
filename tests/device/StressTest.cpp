#include "DeviceTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace device_test;

namespace
{
constexpr int synthCount = 4;
constexpr size_t maxBacklog = 5000;

// 200 by default; a sanitizer run, many times slower, may ask for fewer.
int replugCycles()
{
    const auto asked = juce::SystemStats::getEnvironmentVariable ("PELTO_STRESS_REPLUGS", {}).getIntValue();
    return asked > 0 ? asked : 200;
}
constexpr int firstController = 70; // not a patch parameter: synth k streams controller 70 + k

juce::String inputNameOf (int synth) { return PeltoSynthSimulator::inOutNames ("Stress Synth", synth + 1).input; }
} // namespace

// Four synths stream Control Changes as fast as they can while their cables are
// pulled and plugged back hundreds of times and the manager scans, rebuilds and
// handles messages. Every message handled must belong to the record it is
// handled for, and that record must exist.
class StressTest : public DeviceFixture
{
protected:
    void startStreaming()
    {
        streaming = true;
        for (int k = 0; k < synthCount; ++k)
            streamers.emplace_back (
                [this, k]
                {
                    int value = 0;
                    // Yielding after each message keeps two cores shared with the
                    // scans and the replugging. The stream still outruns the handling;
                    // it only waits when a backlog of its own making fills memory.
                    while (streaming.load())
                    {
                        synths[(size_t)k]->turnKnob (firstController + k, value++ & 0x7F);
                        std::this_thread::yield();
                        while (streaming.load() && limitBacklog.load() &&
                               manager->link.getQueuedMessageCount() > maxBacklog)
                            std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    }
                });
    }

    void stopStreaming()
    {
        streaming = false;
        for (auto& t : streamers)
            t.join();
        streamers.clear();
    }

    std::atomic<bool> streaming { false };
    std::atomic<bool> limitBacklog { true };
    std::vector<std::thread> streamers;
};

TEST_F (StressTest, StreamingSynthsSurviveHundredsOfReplugsWithoutAMisroutedMessage)
{
    for (int k = 0; k < synthCount; ++k)
        addSynth (PeltoSynthSimulator::inOutNames ("Stress Synth", k + 1));
    makeManager();
    manager->recordTold = false;

    // A synth's message reaches its own record, or, while that record is not yet
    // identified again after a rebuild and so counts as a keyboard, every synth's.
    int streamed = 0;
    int passedThrough = 0;
    int misrouted = 0;
    manager->onTold = [&] (const RecordingManager::Sound& sound, const juce::String& what)
    {
        const auto words = juce::StringArray::fromTokens (what, " ", {});
        const int synth = words[0] == "CC" ? words[1].getIntValue() - firstController : -1;
        if (!juce::isPositiveAndBelow (synth, synthCount))
            return;
        ++streamed;
        const auto* device = manager->link.getDevice (manager->link.findIdentifiedDevice (sound.identity));
        if (device == nullptr || device->foreign)
        {
            ++misrouted;
            return;
        }
        if (device->inputName == inputNameOf (synth))
            return;

        const MidiDevice* source = nullptr;
        for (int i = 0; i < manager->link.getNumDevices(); ++i)
            if (manager->link.getDevice (i)->inputName == inputNameOf (synth))
                source = manager->link.getDevice (i);
        if (source != nullptr && source->foreign)
            ++passedThrough;
        else
            ++misrouted;
    };

    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), synthCount);

    startStreaming();
    std::atomic<bool> churnDone { false };
    std::atomic<bool> givenUp { false };
    std::atomic<int> ticks { 0 };
    const int cycles = replugCycles();
    // When each hundredth cycle ended: the time per cycle must not grow with the cycles already run.
    std::vector<double> hundredsEndedMs;
    std::thread churn (
        [this, cycles, &churnDone, &givenUp, &ticks, &hundredsEndedMs]
        {
            const auto started = juce::Time::getMillisecondCounterHiRes();
            // The port seam names ports but tells no replug apart from the same
            // port staying: a cable pulled and put back between two scans goes
            // unseen. So each pull lasts until a whole scan has seen it; the plug
            // goes back at once, racing the scan that opens the ports again.
            juce::Random random (1234);
            for (int cycle = 0; cycle < cycles && !givenUp.load(); ++cycle)
            {
                auto& synth = *synths[(size_t)random.nextInt (synthCount)];
                synth.unplug();
                const int seenFrom = ticks.load() + 2;
                while (ticks.load() < seenFrom && !givenUp.load())
                    std::this_thread::yield();
                std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (300)));
                synth.plugIn();
                std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (300)));
                if ((cycle + 1) % 100 == 0)
                    hundredsEndedMs.push_back (juce::Time::getMillisecondCounterHiRes() - started);
            }
            churnDone = true;
        });

    // The message thread's side: ticks and message handling interleave as they
    // would in the program, for as long as the cables are being pulled.
    const auto deadline = juce::Time::getMillisecondCounter() + 240000;
    while (!churnDone.load() && juce::Time::getMillisecondCounter() < deadline)
    {
        manager->tick();
        ++ticks;
        manager->link.handlePendingMessages();
    }
    const bool finishedInTime = churnDone.load();
    givenUp = true;
    churn.join();
    stopStreaming();
    ASSERT_TRUE (finishedInTime) << "the replugging did not finish: something hangs";

    // Once the cables stay put, every synth is found and identified again.
    tickAndSettle (2);
    EXPECT_EQ (manager->link.getNumDevices(), synthCount);
    EXPECT_EQ (manager->link.getIdentifiedCount(), synthCount);
    if (manager->link.getIdentifiedCount() != synthCount)
        for (int i = 0; i < manager->link.getNumDevices(); ++i)
        {
            const auto& d = *manager->link.getDevice (i);
            EXPECT_TRUE (d.complete) << i << " " << d.inputName << " handshakes " << (int)d.handshakesSent
                                     << " replied " << d.replied << " input " << (d.input != nullptr) << " output "
                                     << (d.output != nullptr);
        }

    EXPECT_GT (streamed, 0);
    EXPECT_EQ (misrouted, 0);
    EXPECT_EQ (manager->forMissingDevice, 0);
    EXPECT_EQ (manager->offMessageThread, 0);
    EXPECT_GT (manager->link.getDroppedMessageCount(), 0); // the removal path was taken

    // The streams wait while the backlog is full, so the queue stays bounded:
    // by the backlog, what each stream sends before it looks again, replies, and
    // what the virtual ports' delivery threads still hold when a stream looks
    // (they lag most under the sanitizers, where 6,181 was seen). Far below the
    // tens of thousands streamed, and it does not grow with the run.
    EXPECT_LE (manager->link.getQueueHighWaterMark(), 2 * maxBacklog);
    std::cout << "[ stress   ] " << ticks.load() << " ticks, " << streamed << " streamed messages handled, "
              << passedThrough << " of them passed through, " << manager->link.getDroppedMessageCount()
              << " dropped with their records, queue peak " << manager->link.getQueueHighWaterMark() << std::endl;
    std::cout << "[ stress   ] " << cycles << " replug cycles, ms per cycle in each hundred:";
    for (size_t i = 0; i < hundredsEndedMs.size(); ++i)
        std::cout << " " << juce::String ((hundredsEndedMs[i] - (i > 0 ? hundredsEndedMs[i - 1] : 0.0)) / 100.0, 2);
    std::cout << std::endl;
}

TEST_F (StressTest, TheManagerGoesWhileSynthsStream)
{
    for (int k = 0; k < synthCount; ++k)
        addSynth (PeltoSynthSimulator::inOutNames ("Stress Synth", k + 1));
    makeManager();
    manager->recordTold = false;
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), synthCount);

    limitBacklog = false; // the streams must not look at a manager that goes
    startStreaming();
    for (int i = 0; i < 20; ++i)
    {
        manager->tick();
        manager->link.handlePendingMessages();
    }
    EXPECT_EQ (manager->forMissingDevice, 0);
    EXPECT_EQ (manager->offMessageThread, 0);
    manager.reset(); // closes every port while callbacks are arriving
    stopStreaming();

    // Ports closed mid-callback leave nothing wedged: a new manager finds and
    // identifies every synth again.
    makeManager();
    tickAndSettle (2);
    EXPECT_EQ (manager->link.getNumDevices(), synthCount);
    EXPECT_EQ (manager->link.getIdentifiedCount(), synthCount);
}
