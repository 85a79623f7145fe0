/*
 * Shared fixture for tests of the whole content component. Each test gets a scratch patch folder,
 * one set of virtual ports, any number of simulated synths and a MainContentComponent whose device
 * manager timer is stopped. Tests add synths and call timerCallback or tickUntilIdentified to make
 * the manager scan. They then settle, so that synth replies travel through the ports and are
 * handled. The destructor resets the layout helper's instance and its test display size, so the
 * next test starts fresh.
 */
#pragma once

#include "support/ScratchFolder.h"
#include "support/TestScreen.h"

#include "gui/PeltoJuceHeaders.h"
#include "gui/main/MainContentComponent.h"
#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "support/MessagePump.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PeltoAppLayoutHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The whole content component on virtual ports, with simulated synths plugged
// in and out. The manager's tick is driven by the test, not by its timer.
namespace content_test
{
inline juce::File makeScratchFolder() { return testing_support::makeScratchFolder ("pelto-content-test"); }

using testing_support::Screen;
using testing_support::useScreen;

struct ContentFixture : ::testing::Test
{
    explicit ContentFixture (Screen screen = Screen::normal)
    {
        // The screen is chosen before the content is built, so the content is constructed under
        // that display size.
        useScreen (screen);
        patchLibrary = std::make_unique<LocalPatchManager> (folder);
        content = std::make_unique<MainContentComponent> (ports, *patchLibrary, nullptr);
        // From here on the manager scans only when a test calls timerCallback.
        content->getManager().stopTimer();
    }

    ~ContentFixture() override
    {
        // The content goes first because it holds a reference to the patch library, and the synths
        // are dropped before the ports they were built on.
        content = nullptr;
        patchLibrary = nullptr;
        synths.clear();
        PeltoAppLayoutHelper::deleteInstance();
        PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
        folder.deleteRecursively();
    }

    PeltoSynthSimulator& addSynth (int number)
    {
        // Port names come from inOutNames with "Pelto Synth" and the number; 1 gives "Pelto Synth
        // In 1" and "Pelto Synth Out 1", as the console lines in the tests show.
        return addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", number));
    }

    PeltoSynthSimulator& addSynth (PeltoSynthSimulator::PortNames names)
    {
        // Each synth is held through a unique_ptr, so the reference returned here stays valid when
        // later addSynth calls grow the vector.
        synths.push_back (std::make_unique<PeltoSynthSimulator> (ports, names));
        return *synths.back();
    }

    // Lets every synth answer and the content handle what arrived.
    void settle()
    {
        // Each of three rounds waits for the plugged synths to go quiet and the ports to deliver,
        // then drains the manager's queue and pumps the message loop for 5 ms. An exchange that
        // sets off a further message therefore gets more than one pass. Unplugged synths are
        // skipped.
        for (int round = 0; round < 3; ++round)
        {
            for (auto& synth : synths)
                if (synth->isPlugged())
                    synth->waitUntilIdle();
            ports.waitUntilDelivered();
            content->getManager().handlePendingMessages();
            testing_support::pumpFor (5);
        }
    }

    // Settles again and again until condition holds; false after timeoutMs.
    bool settleUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        // Each poll runs a full settle before the condition is tested.
        return testing_support::pumpUntil (
            [&]
            {
                settle();
                return condition();
            },
            timeoutMs);
    }

    // A click as the user makes it; JUCE reports it asynchronously.
    void clickAndSettle (juce::Button& button)
    {
        button.triggerClick();
        testing_support::pumpFor (20);
        settle();
    }

    // One tick, then waits until `count` synths have finished their identification.
    bool tickUntilIdentified (int count)
    {
        // Exactly one scan is started; everything after it only waits.
        content->getManager().timerCallback();
        const bool done = testing_support::pumpUntil (
            [&]
            {
                settle();
                int complete = 0;
                for (int i = 0; i < content->getManager().getNumDevices(); ++i)
                    if (const auto* device = content->getManager().getDevice (i); device != nullptr && device->complete)
                        ++complete;
                // Both counts must match, so a device that has completed but whose tab has not
                // appeared yet keeps the wait going.
                return complete == count && content->getNumTabs() == count;
            });
        settle();
        return done;
    }

    // Looks a tab up by position and casts it to PeltoSynthSection; positions follow the order in
    // which the content added the tabs.
    PeltoSynthSection& tab (int position) { return *dynamic_cast<PeltoSynthSection*> (content->getTab (position)); }

    template <typename PageType> PageType& page (int position, PeltoSynthSection::Slot slot)
    {
        return *tab (position).getPage<PageType> (slot);
    }

    juce::String consoleText()
    {
        // Pending console output is flushed first; otherwise lines logged just before the call
        // would be missing from the text.
        content->getConsole().flushPending();
        return content->getConsole().getText();
    }

    // Each fixture has its own scratch folder, deleted in the destructor after the library that
    // used it is gone.
    juce::File folder = makeScratchFolder();
    VirtualMidiPorts ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> synths;
    std::unique_ptr<LocalPatchManager> patchLibrary;
    std::unique_ptr<MainContentComponent> content;
};
} // namespace content_test
