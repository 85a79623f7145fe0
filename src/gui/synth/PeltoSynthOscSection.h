/*
 * Declares the oscillator panel component, which listens to its own sliders and buttons and
 * exposes each control and the bindings through getters. Wave buttons are held by pointer, created
 * in the constructor and indexed by Osc1Wave and Osc2Wave values. Member order matters. bindings
 * comes after the controls. The two binding references come after bindings because the
 * constructor's initialiser list binds them to entries returned by bindings.add.
 */
#pragma once

#include "model/SynthModel.h"
#include "gui/synth/ParameterBinding.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoCircleImageButton.h"
#include "gui/ui/PeltoDetuneSlider.h"
#include "gui/ui/PeltoPWSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The "OSC" page: both oscillators' waves, oscillator 1's pulse width, mix,
// FM, detune (or the noise filter while oscillator 2 plays noise) and fine tune.
class PeltoSynthOscSection final : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    // Sizes of the two button arrays and the bound for every wave-index loop and getter.
    static constexpr int osc1WaveCount = 4;
    static constexpr int osc2WaveCount = 5;

    explicit PeltoSynthOscSection (SynthModel& model);
    ~PeltoSynthOscSection() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // The controls, by wave index (Osc1Wave, Osc2Wave).
    PeltoCircleImageButton& getOsc1WaveButton (int wave) { return *osc1Buttons[(size_t)wave]; }
    // wave must lie from 0 to osc2WaveCount - 1; the same holds for oscillator 1 with
    // osc1WaveCount.
    PeltoCircleImageButton& getOsc2WaveButton (int wave) { return *osc2Buttons[(size_t)wave]; }
    PeltoPWSlider& getPulseWidthSlider() { return pulseWidth; }
    PeltoBoxSlider& getMixSlider() { return mix; }
    PeltoBoxSlider& getFmSlider() { return fm; }
    PeltoBoxSlider& getNoiseFilterSlider() { return noiseFilter; }
    PeltoDetuneSlider& getDetuneSlider() { return detune; }
    PeltoBoxSlider& getFineSlider() { return fine; }
    const ParameterBindings& getBindings() const { return bindings; }

private:
    void updatePulseWidthLook();
    void updateNoiseSwap();
    bool isPulseChosen() const;
    void showOsc1Wave (int value);
    void showOsc2Wave (int value);

    juce::Label title;
    juce::Label osc1Caption;
    juce::Label osc2Caption;

    juce::Image sineImage, triangleImage, sawImage, squareImage, noiseImage;

    std::array<std::unique_ptr<PeltoCircleImageButton>, osc1WaveCount> osc1Buttons;
    // resized places this dial over the pulse button. The constructor makes it visible after those
    // buttons, so it paints on top of them.
    PeltoPWSlider pulseWidth;
    std::array<std::unique_ptr<PeltoCircleImageButton>, osc2WaveCount> osc2Buttons;

    PeltoBoxSlider mix;
    PeltoBoxSlider fm;
    PeltoBoxSlider noiseFilter;
    PeltoDetuneSlider detune;
    PeltoBoxSlider fine;

    // After the controls, which they listen to.
    ParameterBindings bindings;
    // Set from bindings.add in the initialiser list, which needs bindings already constructed, as
    // its earlier declaration ensures.
    ParameterBinding& osc1WaveBinding;
    ParameterBinding& osc2WaveBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthOscSection)
};
