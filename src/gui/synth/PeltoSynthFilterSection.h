#pragma once

#include "model/SynthModel.h"
#include "gui/synth/ParameterBinding.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoFilterGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "FILTER" page: cutoff, resonance and morph, with the filter response
// drawn above them and editable by dragging.
class PeltoSynthFilterSection final : public juce::Component
{
public:
    explicit PeltoSynthFilterSection (SynthModel& model);
    ~PeltoSynthFilterSection() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PeltoFilterGraph& getGraph() { return graph; }
    PeltoBoxSlider& getCutoffSlider() { return cutoff; }
    PeltoBoxSlider& getResonanceSlider() { return resonance; }
    PeltoBoxSlider& getMorphSlider() { return morph; }
    const ParameterBindings& getBindings() const { return bindings; }

private:
    juce::Label title;
    PeltoFilterGraph graph;
    PeltoBoxSlider cutoff;
    PeltoBoxSlider resonance;
    PeltoBoxSlider morph;

    // After the controls, which they listen to.
    ParameterBindings bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthFilterSection)
};
