#pragma once

#include "main/ContentTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"

#include "sim/SynthFirmware.h"
#include "gui/synth/PeltoSynthSettingsSection.h"
#include "gui/update/PeltoUpdateSection.h"

#include "update/PeltoUpdater.h"

// The whole content component against simulated synths on virtual ports and a
// firmware server on 127.0.0.1. Every timer that measures seconds (the
// manager's tick, the settings page's and the wizard's) is driven by the test.
namespace update_content_test
{
using testing_support::LocalHttpServer;
using testing_support::pumpFor;
using testing_support::pumpUntil;

// The firmware server; the content's updater is pointed at it.
struct FirmwareServer
{
    FirmwareServer() { server.writeFile ("firmware/Synth/README", "firmware for the tests\n"); }

    void publish (int major, int minor, const juce::MemoryBlock& image)
    {
        const auto version = juce::String (major) + "." + juce::String (minor);
        server.writeFile ("firmware/Synth/peltosynth_" + version + ".syx", image.getData(), image.getSize());
        server.writeFile ("firmware/Synth/VERSION", version + "\n");
    }

    void publish (int major, int minor) { publish (major, minor, SynthFirmware::build (major, minor)); }

    LocalHttpServer server;
};

struct UpdateContentFixture : FirmwareServer, content_test::ContentFixture
{
    // The content borrows the updater: it goes first.
    ~UpdateContentFixture() override { content = nullptr; }

    PeltoUpdateSection& wizard() { return content->getUpdateWizard(); }

    PeltoSynthSettingsSection& settings (int position = 0)
    {
        return *tab (position).getPage<PeltoSynthSettingsSection> (PeltoSynthSection::settingsSlot);
    }

    // Builds the content anew (after the server was told how to answer its start-up check).
    void restartContent()
    {
        content = nullptr;
        updater = std::make_unique<PeltoUpdater> (server.url ("firmware/"), folder.getChildFile ("PeltoApp/temp"));
        content = std::make_unique<MainContentComponent> (ports, *patchLibrary, updater.get());
        content->getManager().stopTimer();
        content->getUpdateWizard().getTicker().setManual();
    }

    // The server's files, and a content that read them at its start.
    void serve (int major, int minor, const juce::MemoryBlock& image)
    {
        publish (major, minor, image);
        restartContent();
    }

    void serve (int major, int minor) { serve (major, minor, SynthFirmware::build (major, minor)); }

    bool latestVersionIs (const juce::String& version, int timeoutMs = 20000)
    {
        return pumpUntil ([&] { return updater->getLatestFirmwareVersion() == version; }, timeoutMs);
    }

    // One synth plugged and identified, its settings page ticking by hand.
    PeltoSynthSimulator& identifiedSynth()
    {
        auto& synth = addSynth (1);
        EXPECT_TRUE (tickUntilIdentified (1));
        settings().getTicker().setManual();
        return synth;
    }

    void tickManager (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            content->getManager().timerCallback();
            settle();
        }
    }

    // Ticks the manager until the condition holds (a synth found, a tab made).
    bool tickManagerUntil (const std::function<bool()>& condition, int maxTicks = 80)
    {
        for (int i = 0; i < maxTicks && !condition(); ++i)
            tickManager (1);
        return condition();
    }

    void fireWizard (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            wizard().getTicker().fire();
    }

    void fireSettings (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            settings().getTicker().fire();
    }

    juce::String updateButtonText() { return settings().getUpdateButton().getButtonText(); }
    juce::String caption() { return wizard().getCaption().getText(); }

    bool logged (const juce::String& line) { return consoleText().contains (line); }

    UpdateContentFixture() { restartContent(); }

    std::unique_ptr<PeltoUpdater> updater;
};
} // namespace update_content_test
