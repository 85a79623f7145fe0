#pragma once

#include "support/ScratchFolder.h"
#include "support/TestScreen.h"

#include "PeltoJuceHeaders.h"
#include "device/PeltoManager.h"
#include "presets/LocalPatchManager.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/PeltoSynthSection.h"
#include "ui/PeltoAppLayoutHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Helpers for the tests of the synth tab: pages that record what the router
// hands them, and a device manager with one device on a virtual port whose
// far end records what the tab sends.
namespace tab_test
{
using Bytes = std::vector<int>;

inline Bytes bytesOf (const juce::MidiMessage& m) { return { m.getRawData(), m.getRawData() + m.getRawDataSize() }; }

inline juce::MidiMessage fromBytes (const Bytes& bytes)
{
    std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
    return juce::MidiMessage (raw.data(), (int)raw.size());
}

inline juce::MidiMessage cc (int controller, int value) { return fromBytes ({ 0xB0, controller, value }); }

struct Received
{
    Bytes bytes;
    int byteCount;

    bool operator== (const Received& other) const { return bytes == other.bytes && byteCount == other.byteCount; }
};

inline std::ostream& operator<< (std::ostream& out, const Received& r)
{
    out << "{";
    for (auto b : r.bytes)
        out << " " << std::hex << b << std::dec;
    return out << " | " << r.byteCount << "}";
}

// A page of any slot: records every message it is handed, plays the LIVE
// page's keyboard part and takes the settings page's feed.
class RecordingPage final : public juce::Component,
                            public UiSection,
                            public PeltoSynthSection::LiveKeyboard,
                            public PeltoSynthSection::SettingsFeed,
                            private juce::MidiKeyboardStateListener
{
public:
    RecordingPage() { keyboardState.addListener (this); }
    ~RecordingPage() override { keyboardState.removeListener (this); }

    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override
    {
        received.push_back ({ bytesOf (message), byteCount });
    }

    juce::MidiKeyboardState& getKeyboardState() override { return keyboardState; }

    void setChannelFromDevice (int channel) override { channels.push_back (channel); }
    void setFirmwareInfo (const juce::String& device, const juce::String& latest, bool available) override
    {
        firmware = device + " " + latest + (available ? " update" : " none");
    }

    void setDeviceIndex (int index) { deviceIndex = index; }

    std::vector<Received> received;
    std::vector<int> channels;
    std::vector<Bytes> keyboardNotes;
    juce::String firmware;
    int deviceIndex = -1;

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        keyboardNotes.push_back ({ 0x90 + channel - 1, note, juce::roundToInt (velocity * 127.0f) });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        keyboardNotes.push_back ({ 0x80 + channel - 1, note, 0 });
    }

    juce::MidiKeyboardState keyboardState;
};

// The device manager with one device plugged into a virtual port, found by
// one tick; it is never identified, so the manager sends the tab's messages
// unchanged and reports nothing of its own for them. Tabs get its library.
class OneDeviceManager final : public DeviceEvents
{
public:
    OneDeviceManager (VirtualMidiPorts& ports, const juce::File& folder)
        : library (folder)
        , link (ports, *this, nullptr)
    {
        link.stopTimer();
    }

    void devicesRenumbered (const juce::Array<int>&) override {}
    void deviceIdentified (const juce::Array<int>&, const juce::String&) override {}
    void deviceRemoved (int) override {}
    void deviceMessage (int, const juce::MidiMessage&, int) override {}
    void firmwareInfo (int, const juce::String&, const juce::String&, bool) override {}
    void updateProgress (int) override {}

    void tick() { link.timerCallback(); }

    LocalPatchManager library;
    PeltoManager link;
};

// What reaches the far end of the device's port.
class DeviceEnd
{
public:
    Bytes take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        Bytes all;
        for (auto& m : messages)
            all.insert (all.end(), m.begin(), m.end());
        messages.clear();
        return all;
    }

    std::vector<Bytes> takeMessages()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto all = messages;
        messages.clear();
        return all;
    }

    VirtualMidiPorts::Receiver receiver()
    {
        return [this] (const juce::MidiMessage& m)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            messages.push_back (bytesOf (m));
        };
    }

private:
    std::mutex mutex;
    std::vector<Bytes> messages;
};

using testing_support::Screen;
using testing_support::useScreen;

using testing_support::forgetScreen;

inline juce::File makeScratchFolder() { return testing_support::makeScratchFolder ("pelto-tab-test"); }

using PageList = std::array<RecordingPage*, PeltoSynthSection::slotCount>;

// Fills every slot but the ones left empty with a RecordingPage, noted in `into`.
inline PeltoSynthSection::PageFactory recordingPages (PageList& into,
                                                      std::vector<PeltoSynthSection::Slot> leftEmpty = {})
{
    return [&into, leftEmpty] (PeltoSynthSection::Slot slot, PeltoSynthSection&, int index)
    {
        into[(size_t)slot] = nullptr;
        if (std::find (leftEmpty.begin(), leftEmpty.end(), slot) != leftEmpty.end())
            return PeltoSynthSection::Page {};
        auto page = std::make_unique<RecordingPage>();
        page->setDeviceIndex (index);
        into[(size_t)slot] = page.get();
        return PeltoSynthSection::Page::of (std::move (page));
    };
}

// A tab whose every slot holds a RecordingPage, on a device whose far end records.
struct TabFixture : ::testing::Test
{
    explicit TabFixture (Screen screen = Screen::normal)
    {
        useScreen (screen);
        plug = ports.plug ("Tab Test Synth", "Tab Test Synth", device.receiver());
        manager.tick(); // finds the device and sends it the handshake
        device.take();

        tab = std::make_unique<PeltoSynthSection> (manager.link, manager.library, 0, recordingPages (pages));
    }

    ~TabFixture() override
    {
        tab = nullptr;
        ports.unplug (plug);
        forgetScreen();
        folder.deleteRecursively();
    }

    RecordingPage& page (PeltoSynthSection::Slot slot) { return *pages[(size_t)slot]; }

    // Which slots received anything since the last call, in slot order.
    std::vector<PeltoSynthSection::Slot> slotsThatReceived()
    {
        std::vector<PeltoSynthSection::Slot> slots;
        for (int s = 0; s < PeltoSynthSection::slotCount; ++s)
            if (!pages[(size_t)s]->received.empty())
                slots.push_back ((PeltoSynthSection::Slot)s);
        return slots;
    }

    void forgetReceived()
    {
        for (auto* p : pages)
            p->received.clear();
    }

    juce::File folder = makeScratchFolder();
    DeviceEnd device;
    VirtualMidiPorts ports;
    OneDeviceManager manager { ports, folder };
    VirtualMidiPorts::PlugId plug = 0;
    PageList pages {};
    std::unique_ptr<PeltoSynthSection> tab;
};
} // namespace tab_test
