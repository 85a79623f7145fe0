#include "device/IncomingMidiQueue.h"
#include "gui/PeltoJuceHeaders.h"
#include "gui/main/MainContentComponent.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "monitor/MidiMonitor.h"
#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

// Control Changes from a synth's panel, through the whole incoming path: the
// virtual port's delivery thread, the device manager's queue, the content
// component, the synth tab's router and the filter page's cutoff control.
// Beside it, the same messages into a bare queue: what the port and the queue
// cost without any of the program's handling.
namespace
{
constexpr int changesPerBatch = 256;

void keepOffTheNetwork()
{
#if !JUCE_WINDOWS
    setenv ("PELTO_FIRMWARE_URL", "http://127.0.0.1:9/firmware/", 1);
    setenv ("PELTO_APP_VERSION_URL", "http://127.0.0.1:9/windowsPeltoApp/", 1);
#endif
}

juce::File scratchFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("pelto-editor-bench-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// Turns the cutoff knob through a batch of values; the last one is `last`.
int turnCutoff (PeltoSynthSimulator& synth, int first)
{
    int value = first;
    for (int i = 0; i < changesPerBatch; ++i)
    {
        value = (first + i) & 0x7F;
        synth.turnKnob (34, value);
    }
    return value;
}

class BareQueue final : public MidiPortCallback
{
public:
    void portMessageReceived (MidiInputPort&, const juce::MidiMessage& message) override { queue.push (1, message); }

    IncomingMidiQueue queue;
};
} // namespace

static void BM_BareQueue (benchmark::State& state)
{
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports, PeltoSynthSimulator::sameName ("Bench Synth"));
    BareQueue receiver;
    auto input = ports.openInput (0, receiver);
    input->start();

    std::vector<IncomingMidiQueue::Entry> batch;
    int first = 0;
    for (auto _ : state)
    {
        first = turnCutoff (synth, first) + 1;
        ports.waitUntilDelivered();
        receiver.queue.takeAll (batch);
        if (batch.size() != (size_t)changesPerBatch)
            state.SkipWithError ("messages lost");
        benchmark::DoNotOptimize (batch.data());
    }
    state.SetItemsProcessed (state.iterations() * changesPerBatch);

    input = nullptr;
    synth.unplug();
}
BENCHMARK (BM_BareQueue)->Unit (benchmark::kMillisecond)->UseRealTime();

// With monitor set, the link shows it every message, as while the MIDI monitor's window is open.
static void panelKnobToPageControl (benchmark::State& state, MidiMonitor* monitor)
{
    keepOffTheNetwork();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (juce::Rectangle<int> (1920, 1080));
    PeltoAppLayoutHelper::deleteInstance();

    const auto folder = scratchFolder();
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports, PeltoSynthSimulator::sameName ("Bench Synth"));
    LocalPatchManager library (folder);
    auto content = std::make_unique<MainContentComponent> (ports, library, nullptr);
    auto& manager = content->getManager();
    manager.stopTimer();
    manager.setTrafficTap (monitor);

    // Identification: one tick sends the handshake, the rest is the synth's answers.
    manager.timerCallback();
    for (int i = 0; i < 400 && !(content->getNumTabs() == 1 && manager.getDevice (0)->complete); ++i)
    {
        synth.waitUntilIdle();
        ports.waitUntilDelivered();
        manager.handlePendingMessages();
        pump (5);
    }

    auto* tab = content->getNumTabs() == 1 ? dynamic_cast<PeltoSynthSection*> (content->getTab (0)) : nullptr;
    auto* filter = tab != nullptr ? tab->getPage<PeltoSynthFilterSection> (PeltoSynthSection::filterSlot) : nullptr;
    if (filter == nullptr)
    {
        state.SkipWithError ("the synth was not identified");
        for (auto _ : state)
        {
        }
    }
    else
    {
        int first = 0;
        for (auto _ : state)
        {
            const int last = turnCutoff (synth, first);
            first = last + 1;
            ports.waitUntilDelivered();
            manager.handlePendingMessages();
            if ((int)filter->getCutoffSlider().getValue() != last)
                state.SkipWithError ("the control did not follow");
        }
        state.SetItemsProcessed (state.iterations() * changesPerBatch);
    }

    content = nullptr;
    synth.unplug();
    folder.deleteRecursively();
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}
static void BM_PanelKnobToPageControl (benchmark::State& state) { panelKnobToPageControl (state, nullptr); }
BENCHMARK (BM_PanelKnobToPageControl)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_PanelKnobToPageControlMonitorOpen (benchmark::State& state)
{
    MidiMonitor monitor;
    panelKnobToPageControl (state, &monitor);
}
BENCHMARK (BM_PanelKnobToPageControlMonitorOpen)->Unit (benchmark::kMillisecond)->UseRealTime();
