// The pages a synth tab is built with. They are made here, above both the
// synth pages and the PRESET page, so that neither folder needs the other's
// pages: the PRESET page knows the tab, and the tab knows pages only through Page.
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"
#include "gui/synth/PeltoSynthOscSection.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/synth/PeltoSynthSettingsSection.h"

PeltoSynthSection::Page PeltoSynthSection::createStandardPage (Slot slot, PeltoSynthSection& tab)
{
    switch (slot)
    {
        case oscSlot:
            return Page::of (std::make_unique<PeltoSynthOscSection> (tab.getModel()));
        case lfoSlot:
            return Page::of (std::make_unique<PeltoSynthLfoSection> (tab.getModel()));
        case filterSlot:
            return Page::of (std::make_unique<PeltoSynthFilterSection> (tab.getModel()));
        case fegSlot:
            return Page::of (std::make_unique<PeltoSynthFegSection> (tab.getModel()));
        case aegSlot:
            return Page::of (std::make_unique<PeltoSynthAegSection> (tab.getModel()));
        case fxSlot:
            return Page::of (std::make_unique<PeltoSynthFxSection> (tab.getModel()));
        case settingsSlot:
        {
            auto& synth = tab.getSynth();
            auto settings = std::make_unique<PeltoSynthSettingsSection> (
                synth, [&tab] { tab.requestUpdateWizard(); }, synth.getFirmwareService() != nullptr ? &synth : nullptr,
                &synth, &synth.getPresets().getAudition());
            settings->onShowMappings = [&tab] (juce::Component& beside)
            {
                if (tab.onMappingsRequested)
                    tab.onMappingsRequested (beside);
            };
            return Page::of (std::move (settings));
        }
        case presetSlot:
        {
            auto& synth = tab.getSynth();
            return Page::of (
                std::make_unique<PeltoSynthPresetSection> (synth.getPresets(), synth.getModel(), synth.getLibrary()));
        }
        case keybSlot:
        {
            auto keyb = std::make_unique<PeltoSynthKeybSection> (tab.getModel());
            keyb->onPadNote = [&tab] (int note, bool on)
            { tab.playOnLiveKeyboard (note, PeltoSynthKeybSection::padVelocity, on); };
            return Page::of (std::move (keyb));
        }
        case liveSlot:
        {
            // The PRESET page is made before the LIVE page, and goes after it.
            auto live = std::make_unique<PeltoSynthLiveSection> (
                tab.getModel(), dynamic_cast<PresetSlotSelector*> (tab.getPageComponent (presetSlot)));
            live->onEditor = [&tab] { tab.closeLivePage(); };
            return Page::of (std::move (live));
        }
        case slotCount:
            break;
    }
    return {};
}
