#pragma once

#include "gui/synth/ParameterBinding.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoEnvelopeGraph.h"
#include "gui/ui/RightClickKeepsValue.h"
#include "model/SynthModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the two envelope pages share: four ADSR boxes under a drawing of the
// envelope that can be dragged. The filter envelope adds an "INV" switch that
// turns the envelope, and its drawing, upside down.
class PeltoSynthEnvelopeSection : public juce::Component, public juce::Button::Listener
{
public:
    struct Setup
    {
        const char* title;
        int attack, decay, sustain, release; // Control Change numbers
        int invert;                          // Control Change of "INV", or -1 for none
    };

    ~PeltoSynthEnvelopeSection() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    PeltoEnvelopeGraph& getGraph() { return graph; }
    PeltoBoxSlider& getAttackSlider() { return attack; }
    PeltoBoxSlider& getDecaySlider() { return decay; }
    PeltoBoxSlider& getSustainSlider() { return sustain; }
    PeltoBoxSlider& getReleaseSlider() { return release; }
    juce::TextButton* getInvertButton() { return invert.get(); } // none on the amplitude envelope
    const ParameterBindings& getBindings() const { return bindings; }

protected:
    PeltoSynthEnvelopeSection (SynthModel& model, const Setup& setup);

private:
    void redrawGraph();

    const Setup setup;

    juce::Label title;
    PeltoBoxSlider attack;
    PeltoBoxSlider decay;
    PeltoBoxSlider sustain;
    PeltoBoxSlider release;
    std::unique_ptr<RightClickKeepsValue<juce::TextButton>> invert;
    PeltoEnvelopeGraph graph;

    // After the controls, which they listen to.
    ParameterBindings bindings;
    ParameterBinding* invertBinding = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthEnvelopeSection)
};
