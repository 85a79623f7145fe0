#pragma once

#include "device/UiSection.h"
#include "synth/PageBits.h"
#include "synth/SynthPageHost.h"
#include "ui/PeltoBoxSlider.h"
#include "ui/PeltoEnvelopeGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the two envelope pages share: four ADSR boxes under a drawing of the
// envelope that can be dragged. The filter envelope adds an "INV" switch that
// turns the envelope, and its drawing, upside down.
class PeltoSynthEnvelopeSection : public juce::Component,
                                  public juce::Slider::Listener,
                                  public juce::Button::Listener,
                                  public UiSection
{
public:
    struct Setup
    {
        int pageBit;
        const char* title;
        int attack, decay, sustain, release; // Control Change numbers
        int invert;                          // Control Change of "INV", or -1 for none
    };

    ~PeltoSynthEnvelopeSection() override;

    void setDeviceIndex (int index) { deviceIndex = index; }
    int getDeviceIndex() const { return deviceIndex; }
    int getPageBit() const { return setup.pageBit; }

    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    PeltoEnvelopeGraph& getGraph() { return graph; }
    PeltoBoxSlider& getAttackSlider() { return attack; }
    PeltoBoxSlider& getDecaySlider() { return decay; }
    PeltoBoxSlider& getSustainSlider() { return sustain; }
    PeltoBoxSlider& getReleaseSlider() { return release; }
    juce::TextButton* getInvertButton() { return invert.get(); } // none on the amplitude envelope

protected:
    PeltoSynthEnvelopeSection (SynthPageHost& tab, int deviceIndex, const Setup& setup);

private:
    void redrawGraph();
    void send (int controller, int value);

    SynthPageHost& tab;
    int deviceIndex;
    const Setup setup;

    juce::Label title;
    PeltoBoxSlider attack;
    PeltoBoxSlider decay;
    PeltoBoxSlider sustain;
    PeltoBoxSlider release;
    std::unique_ptr<juce::TextButton> invert;
    PeltoEnvelopeGraph graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthEnvelopeSection)
};
