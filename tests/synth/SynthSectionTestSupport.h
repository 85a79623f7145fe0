#pragma once

#include "support/ScratchFolder.h"
#include "support/TestScreen.h"

#include "device/MidiPorts.h"
#include "device/PeltoManager.h"
#include "gui/PeltoJuceHeaders.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "presets/LocalPatchManager.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/ConnectedSynth.h"
#include "synth/PageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Helpers for the tests of the synth tab: pages that record what the synth
// model tells them, a device manager without ports and a recording link in
// its place, and for the few tests of the way out a device manager with one
// device on a virtual port whose far end records what the tab sends.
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

// A page of any slot: records what the model tells it, plays the LIVE page's
// keyboard part and takes the settings page's feed.
class RecordingPage final : public juce::Component,
                            public PeltoSynthSection::LiveKeyboard,
                            public PeltoSynthSection::SettingsFeed,
                            private SynthModel::Listener,
                            private SynthModel::ReportListener,
                            private juce::MidiKeyboardStateListener
{
public:
    explicit RecordingPage (SynthModel& modelToUse)
        : model (modelToUse)
    {
        keyboardState.addListener (this);
        model.addListener (*this);
        model.addReportListener (*this);
    }

    ~RecordingPage() override
    {
        model.removeReportListener (*this);
        model.removeListener (*this);
        keyboardState.removeListener (this);
    }

    juce::MidiKeyboardState& getKeyboardState() override { return keyboardState; }

    void setChannelFromDevice (int channel) override { channels.push_back (channel); }
    void setFirmwareInfo (const juce::String& device, const juce::String& latest, bool available) override
    {
        firmware = device + " " + latest + (available ? " update" : " none");
    }

    // This page as the origin of a change, as the model knows it.
    SynthModel::Origin asOrigin() const { return this; }

    std::vector<juce::String> told; // what the model told
    std::vector<int> channels;
    std::vector<Bytes> keyboardNotes;
    juce::String firmware;

private:
    void parameterChanged (int controller, int value) override
    {
        told.push_back ("cc " + juce::String (controller) + " " + juce::String (value));
    }
    void noteChanged (int note, int velocity, bool on) override
    {
        told.push_back ("note " + juce::String (note) + " " + juce::String (velocity) + (on ? " on" : " off"));
    }
    void pitchBendChanged (int value) override { told.push_back ("bend " + juce::String (value)); }
    void modeReported (int mode) override { told.push_back ("mode " + juce::String (mode)); }
    void channelReported (int channel) override { told.push_back ("channel " + juce::String (channel)); }
    void patchNameReceived (int slot, const juce::String& name) override
    {
        told.push_back ("name " + juce::String (slot) + " " + name);
    }

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        keyboardNotes.push_back ({ 0x90 + channel - 1, note, juce::roundToInt (velocity * 127.0f) });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        keyboardNotes.push_back ({ 0x80 + channel - 1, note, 0 });
    }

    SynthModel& model;
    juce::MidiKeyboardState keyboardState;
};

// A port system with no ports: a device manager on it finds nothing.
class NoPorts final : public MidiPortSystem
{
public:
    juce::Array<MidiPortInfo> getInputs() override { return {}; }
    juce::Array<MidiPortInfo> getOutputs() override { return {}; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, MidiPortCallback&) override { return nullptr; }
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return nullptr; }
};

// The device link's reports, which the tab tests' managers do not look at.
class IgnoredEvents : public DeviceEvents
{
public:
    void devicesRenumbered (const juce::Array<int>&) override {}
    void deviceIdentified (const juce::Array<int>&, const juce::String&) override {}
    void deviceRemoved (int) override {}
    void firmwareInfo (const juce::String&, const juce::String&, const juce::String&, bool) override {}
    void updateProgress (int) override {}
};

// A device manager without devices and a synth's object that is bound to
// none: tabs show the synth and get its library.
class NoDeviceManager final : public IgnoredEvents
{
public:
    explicit NoDeviceManager (const juce::File& folder)
        : library (folder)
        , link (ports, *this, nullptr)
    {
        link.stopTimer();
    }

    NoPorts ports;
    LocalPatchManager library;
    PeltoManager link;
    ConnectedSynth synth { 1, "test synth", library, nullptr };
};

// The device manager with one device plugged into a virtual port, found by
// one tick; it is never identified, so the manager sends the tab's messages
// unchanged and reports nothing of its own for them. Tabs get its library.
class OneDeviceManager final : public IgnoredEvents
{
public:
    OneDeviceManager (VirtualMidiPorts& ports, const juce::File& folder)
        : library (folder)
        , link (ports, *this, nullptr)
    {
        link.stopTimer();
    }

    // One tick finds the device; the synth's object is bound to it.
    void tick()
    {
        link.timerCallback();
        if (auto* device = link.getDevice (0))
        {
            synth.bind (*device, 0);
            link.bindSynth (synth, 0);
        }
    }

    LocalPatchManager library;
    PeltoManager link;
    ConnectedSynth synth { 1, "test synth", library, nullptr };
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
    return [&into, leftEmpty] (PeltoSynthSection::Slot slot, PeltoSynthSection& tab)
    {
        into[(size_t)slot] = nullptr;
        if (std::find (leftEmpty.begin(), leftEmpty.end(), slot) != leftEmpty.end())
            return PeltoSynthSection::Page {};
        auto page = std::make_unique<RecordingPage> (tab.getModel());
        into[(size_t)slot] = page.get();
        return PeltoSynthSection::Page::of (std::move (page));
    };
}

// A tab whose every slot holds a RecordingPage; what its model sends is
// recorded by a link in place of the device manager's.
struct TabFixture : ::testing::Test
{
    explicit TabFixture (Screen screen = Screen::normal)
    {
        useScreen (screen);
        tab = std::make_unique<PeltoSynthSection> (manager.synth, recordingPages (pages));
        tab->getModel().setLink (&wire);
    }

    ~TabFixture() override
    {
        tab = nullptr;
        forgetScreen();
        folder.deleteRecursively();
    }

    RecordingPage& page (PeltoSynthSection::Slot slot) { return *pages[(size_t)slot]; }

    void forgetTold()
    {
        for (auto* p : pages)
            p->told.clear();
    }

    juce::File folder = makeScratchFolder();
    NoDeviceManager manager { folder };
    page_test::RecordingLink wire;
    PageList pages {};
    std::unique_ptr<PeltoSynthSection> tab;
};
} // namespace tab_test
