#pragma once

#include "console/ConsoleLog.h"
#include "device/PeltoManager.h"
#include "device/PeltoProtocol.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace device_test
{
// A scratch folder of its own for each test's patch library.
inline juce::File makeScratchFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("pelto-device-test-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

inline std::vector<int> bytesOf (const juce::MidiMessage& m)
{
    return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
}

inline juce::MidiMessage fromBytes (const std::vector<int>& bytes)
{
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return juce::MidiMessage (raw.data(), (int)raw.size());
}

// A device message with the synth header: command and payload after it.
inline juce::MidiMessage synthSysEx (std::vector<int> commandAndPayload)
{
    std::vector<int> bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64 };
    bytes.insert (bytes.end(), commandAndPayload.begin(), commandAndPayload.end());
    bytes.push_back (0xF7);
    return fromBytes (bytes);
}

// Collects every console line while it exists.
class ConsoleCapture final : private LogSink
{
public:
    ConsoleCapture() { ConsoleLog::addSink (*this); }
    ~ConsoleCapture() override { ConsoleLog::removeSink (*this); }

    juce::String text()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return lines.joinIntoString ("\n");
    }

    bool contains (const juce::String& line) { return text().contains (line); }

    int count (const juce::String& line)
    {
        const auto all = text();
        int n = 0;
        for (int at = all.indexOf (line); at >= 0; at = all.indexOf (at + line.length(), line))
            ++n;
        return n;
    }

private:
    void logLine (int, const juce::String& line) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        lines.add (line);
    }

    std::mutex mutex;
    juce::StringArray lines;
};

// The device manager (link) with its reports recorded. The tick timer is
// stopped: tests call tick themselves.
class RecordingManager final : public DeviceEvents
{
public:
    struct Identified
    {
        juce::Array<int> indices;
        juce::String typeText;
    };
    struct Message
    {
        int deviceIndex;
        juce::MidiMessage message;
        int byteCount;
    };
    struct Firmware
    {
        int deviceIndex;
        juce::String deviceVersion, latestVersion;
        bool updateAvailable;
    };

    explicit RecordingManager (MidiPortSystem& ports, FirmwareService* firmwareService = nullptr)
        : link (ports, *this, firmwareService)
    {
        link.stopTimer();
    }

    void devicesRenumbered (const juce::Array<int>& indices) override { renumbered.push_back (indices); }

    void deviceIdentified (const juce::Array<int>& indices, const juce::String& typeText) override
    {
        identified.push_back ({ indices, typeText });
    }

    void deviceRemoved (int deviceIndex) override { removed.push_back (deviceIndex); }

    void deviceMessage (int deviceIndex, const juce::MidiMessage& message, int byteCount) override
    {
        if (!juce::MessageManager::existsAndIsCurrentThread())
            ++offMessageThread;
        if (link.getDevice (deviceIndex) == nullptr)
            ++forMissingDevice;
        if (onDeviceMessage)
            onDeviceMessage (deviceIndex, message, byteCount);
        if (recordMessages)
            messages.push_back ({ deviceIndex, message, byteCount });
    }

    void firmwareInfo (int deviceIndex, const juce::String& deviceVersion, const juce::String& latestVersion,
                       bool updateAvailable) override
    {
        firmware.push_back ({ deviceIndex, deviceVersion, latestVersion, updateAvailable });
    }

    void updateProgress (int percent) override
    {
        const std::lock_guard<std::mutex> lock (progressMutex);
        progress.push_back (percent);
    }

    void tick() { link.timerCallback(); }

    // Messages for one device, optionally only those with a given status byte.
    std::vector<Message> messagesFor (int deviceIndex) const
    {
        std::vector<Message> found;
        for (const auto& m : messages)
            if (m.deviceIndex == deviceIndex)
                found.push_back (m);
        return found;
    }

    std::vector<juce::Array<int>> renumbered;
    std::vector<Identified> identified;
    std::vector<int> removed;
    std::vector<Message> messages;
    std::vector<Firmware> firmware;
    std::mutex progressMutex;
    std::vector<int> progress;

    bool recordMessages = true;
    int offMessageThread = 0;
    int forMissingDevice = 0;
    std::function<void (int, const juce::MidiMessage&, int)> onDeviceMessage;

    // Last, so it goes first: nothing it does on the way out can reach a recording that has gone.
    PeltoManager link;
};

// Virtual ports, simulated synths and a recording manager.
class DeviceFixture : public ::testing::Test
{
protected:
    DeviceFixture()
        : folder (makeScratchFolder())
    {
    }

    ~DeviceFixture() override
    {
        manager.reset();
        synths.clear();
        folder.deleteRecursively();
    }

    RecordingManager& makeManager()
    {
        manager = std::make_unique<RecordingManager> (ports);
        return *manager;
    }

    PeltoSynthSimulator& addSynth (PeltoSynthSimulator::PortNames names = PeltoSynthSimulator::sameName ("Pelto Synth"))
    {
        synths.push_back (std::make_unique<PeltoSynthSimulator> (ports, names));
        return *synths.back();
    }

    // Lets every synth answer and the manager handle the answers, until nothing moves.
    void settle()
    {
        for (int round = 0; round < 50; ++round)
        {
            for (auto& synth : synths)
                ASSERT_TRUE (synth->waitUntilIdle());
            ASSERT_TRUE (ports.waitUntilDelivered());
            if (manager->link.getQueuedMessageCount() == 0)
                return;
            manager->link.handlePendingMessages();
        }
        FAIL() << "the conversation did not come to rest";
    }

    void tickAndSettle (int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
        {
            manager->tick();
            settle();
        }
    }

    static int countReceived (const PeltoSynthSimulator& synth, const juce::MidiMessage& wanted)
    {
        int n = 0;
        for (const auto& m : synth.getReceived())
            if (bytesOf (m) == bytesOf (wanted))
                ++n;
        return n;
    }

    ConsoleCapture log;
    juce::File folder;
    VirtualMidiPorts ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> synths;
    std::unique_ptr<RecordingManager> manager;
};
} // namespace device_test
