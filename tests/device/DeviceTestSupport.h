#pragma once

#include "console/ConsoleLog.h"
#include "device/PeltoManager.h"
#include "device/PeltoProtocol.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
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

// The device manager (link) with its reports recorded. Like the window, it
// holds a model for each identified synth, bound by the synth's identity, and
// records what each model is told. The tick timer is stopped: tests call tick themselves.
class RecordingManager final : public DeviceEvents
{
public:
    struct Identified
    {
        juce::Array<int> indices;
        juce::String typeText;
    };
    struct Firmware
    {
        int deviceIndex;
        juce::String deviceVersion, latestVersion;
        bool updateAvailable;
    };

    // A synth's model, what it was told ("CC 34 77", "NOTE 60 100 ON", "NAME 3 BASS",
    // "MODE 1", "CHANNEL 5", "BEND 8192", "WRITTEN", "IDENTIFIED"), and its way to the synth.
    class Sound final : public SynthEndpoint,
                        private SynthModel::Listener,
                        private SynthModel::ReportListener,
                        private SynthModel::Link
    {
    public:
        Sound (RecordingManager& o, const juce::String& id)
            : identity (id)
            , owner (o)
        {
            model.setLink (this);
            model.addListener (*this);
            model.addReportListener (*this);
        }
        ~Sound() override
        {
            model.removeReportListener (*this);
            model.removeListener (*this);
            model.setLink (nullptr);
        }

        SynthModel& getModel() override { return model; }
        BankReceiver* getBankReceiver() override { return receiver; }
        void soundReported (int slot, const std::vector<int>& values) override { model.receivePatchDump (slot, values); }
        void identificationCompleted() override {}

        SynthModel model;
        const juce::String identity;
        std::vector<juce::String> told;
        BankReceiver* receiver = nullptr;

    private:
        void tell (const juce::String& what)
        {
            if (!juce::MessageManager::existsAndIsCurrentThread())
                ++owner.offMessageThread;
            if (owner.link.findIdentifiedDevice (identity) < 0)
                ++owner.forMissingDevice;
            if (owner.onTold)
                owner.onTold (*this, what);
            if (owner.recordTold)
                told.push_back (what);
        }
        void sendToSynth (const juce::MidiMessage& message) override
        {
            owner.link.sendToDevice (owner.link.findIdentifiedDevice (identity), message);
        }
        void parameterChanged (int c, int v) override { tell ("CC " + juce::String (c) + " " + juce::String (v)); }
        void noteChanged (int n, int v, bool on) override
        {
            tell ("NOTE " + juce::String (n) + " " + juce::String (v) + (on ? " ON" : " OFF"));
        }
        void pitchBendChanged (int v) override { tell ("BEND " + juce::String (v)); }
        void patchNameReceived (int s, const juce::String& n) override { tell ("NAME " + juce::String (s) + " " + n); }
        void modeReported (int m) override { tell ("MODE " + juce::String (m)); }
        void channelReported (int c) override { tell ("CHANNEL " + juce::String (c)); }
        void patchWriteAcknowledged() override { tell ("WRITTEN"); }
        void synthIdentified() override { tell ("IDENTIFIED"); }

        RecordingManager& owner;
    };

    explicit RecordingManager (MidiPortSystem& ports, FirmwareService* firmwareService = nullptr)
        : link (ports, *this, firmwareService)
    {
        link.stopTimer();
    }

    ~RecordingManager() override
    {
        // The link goes first (it is declared last), and it must not reach the models on its way.
        for (auto& [identity, sound] : sounds)
            link.bindSynth (*sound, -1);
    }

    void devicesRenumbered (const juce::Array<int>& indices) override
    {
        renumbered.push_back (indices);
        for (auto& [identity, sound] : sounds)
            link.bindSynth (*sound, link.findIdentifiedDevice (identity));
    }

    void deviceIdentified (const juce::Array<int>& indices, const juce::String& typeText) override
    {
        identified.push_back ({ indices, typeText });
        const int index = indices.getLast();
        const auto identity = link.getDevice (index)->getIdentity();
        auto& sound = sounds[identity];
        if (sound == nullptr)
            sound = std::make_unique<Sound> (*this, identity);
        link.bindSynth (*sound, index);
        sound->model.synthIdentified();
    }

    void deviceRemoved (int deviceIndex) override
    {
        removed.push_back (deviceIndex);
        if (const auto* device = link.getDevice (deviceIndex))
            sounds.erase (device->getIdentity());
    }

    void firmwareInfo (const juce::String& identity, const juce::String& deviceVersion,
                       const juce::String& latestVersion, bool updateAvailable) override
    {
        firmware.push_back ({ link.findIdentifiedDevice (identity), deviceVersion, latestVersion, updateAvailable });
    }

    void updateProgress (int percent) override
    {
        const std::lock_guard<std::mutex> lock (progressMutex);
        progress.push_back (percent);
    }

    void tick() { link.timerCallback(); }

    // While set, the patches of the synth at that index go to receiver (nullptr: its sound again).
    void setBankReceiver (int deviceIndex, BankReceiver* receiver)
    {
        const auto* device = link.getDevice (deviceIndex);
        const auto found = device != nullptr ? sounds.find (device->getIdentity()) : sounds.end();
        if (found != sounds.end())
            found->second->receiver = receiver;
    }

    // The model of the synth at that index (which must be identified).
    SynthModel& modelOf (int deviceIndex) { return soundOf (deviceIndex).model; }

    // What the model of the synth at that index was told.
    std::vector<juce::String>& toldTo (int deviceIndex) { return soundOf (deviceIndex).told; }

    // Everything every model was told, in no particular order of synths.
    std::vector<juce::String> allTold() const
    {
        std::vector<juce::String> all;
        for (const auto& [identity, sound] : sounds)
            all.insert (all.end(), sound->told.begin(), sound->told.end());
        return all;
    }

    void clearTold()
    {
        for (auto& [identity, sound] : sounds)
            sound->told.clear();
    }

    std::vector<juce::Array<int>> renumbered;
    std::vector<Identified> identified;
    std::vector<int> removed;
    std::vector<Firmware> firmware;
    std::mutex progressMutex;
    std::vector<int> progress;

    bool recordTold = true;
    std::function<void (const Sound&, const juce::String& what)> onTold;
    int offMessageThread = 0;
    int forMissingDevice = 0;
    std::map<juce::String, std::unique_ptr<Sound>> sounds;

    // Last, so it goes first: nothing it does on the way out can reach a recording that has gone.
    PeltoManager link;

private:
    Sound& soundOf (int deviceIndex)
    {
        const auto* device = link.getDevice (deviceIndex);
        const auto found = device != nullptr ? sounds.find (device->getIdentity()) : sounds.end();
        if (found == sounds.end())
            throw std::logic_error ("no model for device " + std::to_string (deviceIndex));
        return *found->second;
    }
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
