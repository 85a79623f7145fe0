#pragma once

#include "gui/synth/ParameterBinding.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/RightClickKeepsValue.h"
#include "model/SynthModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The "FX" page: distortion, delay level, time and feedback, and the delay's
// tempo sync. Sync shares its Control Change with the LFO page's sync, so the
// page keeps the last LFO-sync state it was shown. On small screens each value
// also gets a bar that is easier to drag with a finger.
class PeltoSynthFxSection final : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int valueCount = 4;

    explicit PeltoSynthFxSection (SynthModel& model);
    ~PeltoSynthFxSection() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    // Index 0 to 3: "DISTORT", "DELAY", "TIME", "FEEDBACK".
    PeltoBoxSlider& getBox (int index) { return boxes[(size_t)index]; }
    juce::Slider& getBar (int index) { return bars[(size_t)index]; }
    juce::TextButton& getSyncButton() { return sync; }
    bool getLfoSyncFlag() const { return lfoSyncFlag; }
    const ParameterBindings& getBindings() const { return bindings; }

private:
    void showSync (int value);

    juce::Label title;
    juce::Label syncCaption;
    std::array<PeltoBoxSlider, valueCount> boxes;
    std::array<RightClickKeepsValue<juce::Slider>, valueCount> bars;
    RightClickKeepsValue<juce::TextButton> sync;
    bool lfoSyncFlag = false;

    // After the controls, which they listen to.
    ParameterBindings bindings;
    ParameterBinding& syncBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthFxSection)
};
