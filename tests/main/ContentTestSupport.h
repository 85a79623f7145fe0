#pragma once

#include "PeltoJuceHeaders.h"
#include "app/PeltoAppLayoutHelper.h"
#include "main/MainContentComponent.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "support/MessagePump.h"
#include "synth/PeltoSynthSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The whole content component on virtual ports, with simulated synths plugged
// in and out. The manager's tick is driven by the test, not by its timer.
namespace content_test
{
inline juce::File makeScratchFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("pelto-content-test-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

enum class Screen
{
    normal,
    small
};

inline void useScreen (Screen screen)
{
    PeltoAppLayoutHelper::setDisplaySizeForTesting (screen == Screen::small ? juce::Rectangle<int> (800, 480)
                                                                            : juce::Rectangle<int> (1920, 1080));
    PeltoAppLayoutHelper::deleteInstance();
}

struct ContentFixture : ::testing::Test
{
    explicit ContentFixture (Screen screen = Screen::normal)
    {
        useScreen (screen);
        content = std::make_unique<MainContentComponent> (ports, folder);
        content->stopTimer();
    }

    ~ContentFixture() override
    {
        content = nullptr;
        synths.clear();
        PeltoAppLayoutHelper::deleteInstance();
        PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
        folder.deleteRecursively();
    }

    PeltoSynthSimulator& addSynth (int number)
    {
        synths.push_back (
            std::make_unique<PeltoSynthSimulator> (ports, PeltoSynthSimulator::inOutNames ("Pelto Synth", number)));
        return *synths.back();
    }

    // Lets every synth answer and the content handle what arrived.
    void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            for (auto& synth : synths)
                if (synth->isPlugged())
                    synth->waitUntilIdle();
            ports.waitUntilDelivered();
            content->handlePendingMessages();
            testing_support::pumpFor (5);
        }
    }

    // One tick, then waits until `count` synths have finished their identification.
    bool tickUntilIdentified (int count)
    {
        content->timerCallback();
        const bool done = testing_support::pumpUntil (
            [&]
            {
                settle();
                int complete = 0;
                for (int i = 0; i < content->getNumDevices(); ++i)
                    if (const auto* device = content->getDevice (i); device != nullptr && device->complete)
                        ++complete;
                return complete == count && content->getNumTabs() == count;
            });
        settle();
        return done;
    }

    PeltoSynthSection& tab (int position) { return *dynamic_cast<PeltoSynthSection*> (content->getTab (position)); }

    template <typename PageType> PageType& page (int position, PeltoSynthSection::Slot slot)
    {
        return *tab (position).getPage<PageType> (slot);
    }

    juce::String consoleText()
    {
        content->getConsole().flushPending();
        return content->getConsole().getText();
    }

    juce::File folder = makeScratchFolder();
    VirtualMidiPorts ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> synths;
    std::unique_ptr<MainContentComponent> content;
};
} // namespace content_test
