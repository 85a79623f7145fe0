#pragma once

#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include "backup/SynthBackupStore.h"
#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/SynthRoster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Synths' core objects with no window, and simulated synths on virtual ports
// that answer a little late, like hardware. The roster keeps backups as the
// app's does, so every bank send is backed up first. Its timer is stopped: a
// test looks at the ports when it means to (timerCallback).
struct SimulatedSynths : ::testing::Test
{
    explicit SimulatedSynths (const juce::String& folderName, int pumpSliceMs = 5)
        : folder (testing_support::makeScratchFolder (folderName))
        , sliceMs (pumpSliceMs)
    {
        roster.getManager().stopTimer();
        roster.setBackupStore (&backups);
    }

    ~SimulatedSynths() override
    {
        for (auto plug : plugs)
            ports.unplug (plug);
        folder.deleteRecursively();
    }

    PeltoSynthSimulator& addSynth (int number, int latencyMs)
    {
        sims.push_back (
            std::make_unique<PeltoSynthSimulator> (ports, PeltoSynthSimulator::inOutNames ("Pelto Synth", number)));
        sims.back()->setAnswerLatencyMs (latencyMs);
        return *sims.back();
    }

    // Everything sent so far has arrived and been handled, both ways.
    void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            for (auto& sim : sims)
                if (sim->isPlugged())
                    sim->waitUntilIdle();
            ports.waitUntilDelivered();
            roster.getManager().handlePendingMessages();
            testing_support::pumpFor (sliceMs);
        }
    }

    bool settleUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        return testing_support::pumpUntil (
            [&]
            {
                settle();
                return condition();
            },
            timeoutMs);
    }

    juce::File folder;
    const int sliceMs;
    VirtualMidiPorts ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> sims;
    std::vector<VirtualMidiPorts::PlugId> plugs;
    LocalPatchManager library { folder };
    SynthBackupStore backups { folder.getChildFile ("Backups") };
    SynthRoster roster { ports, library, nullptr };
};
