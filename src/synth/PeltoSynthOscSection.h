/*
 * Declares the oscillator page, a component that owns two rows of wave buttons (four for
 * oscillator 1, five for oscillator 2, held by unique_ptr), a pulse-width slider, a detune slider
 * and four box sliders. It listens to its own sliders and buttons, takes the device's messages
 * through UiSection and sends through the host tab it keeps by reference.
 */
#pragma once

#include "device/UiSection.h"
#include "synth/PageBits.h"
#include "synth/SynthPageHost.h"
#include "ui/PeltoBoxSlider.h"
#include "ui/PeltoCircleImageButton.h"
#include "ui/PeltoDetuneSlider.h"
#include "ui/PeltoPWSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The "OSC" page: both oscillators' waves, oscillator 1's pulse width, mix,
// FM, detune (or the noise filter while oscillator 2 plays noise) and fine tune.
class PeltoSynthOscSection final : public juce::Component,
                                   public juce::Slider::Listener,
                                   public juce::Button::Listener,
                                   public UiSection
{
public:
    static constexpr int pageBit = PageBits::osc;
    // Sizes of osc1Buttons and osc2Buttons; the wave getters index these arrays unchecked, so a
    // wave must be below its count.
    static constexpr int osc1WaveCount = 4;
    static constexpr int osc2WaveCount = 5;

    PeltoSynthOscSection (SynthPageHost& tab, int deviceIndex);
    ~PeltoSynthOscSection() override;

    void setDeviceIndex (int index) { deviceIndex = index; }
    int getDeviceIndex() const { return deviceIndex; }

    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // The controls, by wave index (Osc1Wave, Osc2Wave).
    PeltoCircleImageButton& getOsc1WaveButton (int wave) { return *osc1Buttons[(size_t)wave]; }
    // Dereferences the stored pointer, so the button for that wave must already have been created.
    PeltoCircleImageButton& getOsc2WaveButton (int wave) { return *osc2Buttons[(size_t)wave]; }
    PeltoPWSlider& getPulseWidthSlider() { return pulseWidth; }
    PeltoBoxSlider& getMixSlider() { return mix; }
    PeltoBoxSlider& getFmSlider() { return fm; }
    PeltoBoxSlider& getNoiseFilterSlider() { return noiseFilter; }
    PeltoDetuneSlider& getDetuneSlider() { return detune; }
    PeltoBoxSlider& getFineSlider() { return fine; }

private:
    void updatePulseWidthLook();
    void updateNoiseSwap();
    bool isPulseChosen() const;
    void send (int controller, int value);

    // Held by reference, so the host tab must outlive the page.
    SynthPageHost& tab;
    int deviceIndex;

    juce::Label title;
    juce::Label osc1Caption;
    juce::Label osc2Caption;

    juce::Image sineImage, triangleImage, sawImage, squareImage, noiseImage;

    std::array<std::unique_ptr<PeltoCircleImageButton>, osc1WaveCount> osc1Buttons;
    PeltoPWSlider pulseWidth;
    std::array<std::unique_ptr<PeltoCircleImageButton>, osc2WaveCount> osc2Buttons;

    PeltoBoxSlider mix;
    PeltoBoxSlider fm;
    PeltoBoxSlider noiseFilter;
    PeltoDetuneSlider detune;
    PeltoBoxSlider fine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthOscSection)
};
