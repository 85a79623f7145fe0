#pragma once

#include "device/UiSection.h"
#include "synth/PageBits.h"
#include "synth/SynthPageHost.h"
#include "ui/PeltoBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The "FX" page: distortion, delay level, time and feedback, and the delay's
// tempo sync. Sync shares its Control Change with the LFO page's sync, so the
// page keeps the last LFO-sync state it heard. On small screens each value
// also gets a bar that is easier to drag with a finger.
class PeltoSynthFxSection final : public juce::Component,
                                  public juce::Slider::Listener,
                                  public UiSection,
                                  public juce::Button::Listener
{
public:
    static constexpr int pageBit = PageBits::fx;
    static constexpr int valueCount = 4;

    PeltoSynthFxSection (SynthPageHost& tab, int deviceIndex);
    ~PeltoSynthFxSection() override;

    void setDeviceIndex (int index) { deviceIndex = index; }
    int getDeviceIndex() const { return deviceIndex; }

    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // Index 0 to 3: "DISTORT", "DELAY", "TIME", "FEEDBACK".
    PeltoBoxSlider& getBox (int index) { return boxes[(size_t)index]; }
    juce::Slider& getBar (int index) { return bars[(size_t)index]; }
    juce::TextButton& getSyncButton() { return sync; }
    bool getLfoSyncFlag() const { return lfoSyncFlag; }

private:
    void send (int controller, int value);

    SynthPageHost& tab;
    int deviceIndex;

    juce::Label title;
    juce::Label syncCaption;
    std::array<PeltoBoxSlider, valueCount> boxes;
    std::array<juce::Slider, valueCount> bars;
    juce::TextButton sync;
    bool lfoSyncFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthFxSection)
};
