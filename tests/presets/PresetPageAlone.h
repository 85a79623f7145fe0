#pragma once

#include "common/ManualClock.h"
#include "synth/PageTestSupport.h"

#include "support/ScratchFolder.h"
#include "support/TestScreen.h"

#include "gui/presets/PeltoSynthPresetSection.h"
#include "presets/LocalPatchManager.h"
#include "synth/SynthPresets.h"

#include <gtest/gtest.h>

#include <memory>

// The PRESET page alone, on a synth model whose link records what would reach
// the synth and the synth's presets in the core, with time passing only on a
// manual clock (answer waits, audition lengths). No ports, no threads.
struct PresetPageAlone : ::testing::Test
{
    PresetPageAlone()
    {
        testing_support::useScreen (testing_support::Screen::normal);
        model.setLink (&wire);
        page = std::make_unique<PeltoSynthPresetSection> (presets, model, library);
        page->setBounds (0, 0, 1200, 700);
    }

    ~PresetPageAlone() override
    {
        page = nullptr;
        model.setLink (nullptr);
        testing_support::forgetScreen();
        folder.deleteRecursively();
    }

    juce::File folder = testing_support::makeScratchFolder ("pelto-preset-page");
    LocalPatchManager library { folder };
    SynthModel model;
    page_test::RecordingLink wire;
    SoundHistory history { model };
    ManualClock clock;
    SynthPresets presets { model, history, library };
    std::unique_ptr<PeltoSynthPresetSection> page;
};
