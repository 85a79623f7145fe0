/*
 * Declares the filter page component. It owns its title, response graph and three sliders as
 * members, listens to those sliders itself, and takes the device's messages through the UiSection
 * interface. It keeps a reference to its host tab and the index of its device.
 */
#pragma once

#include "device/UiSection.h"
#include "synth/PageBits.h"
#include "synth/SynthPageHost.h"
#include "ui/PeltoBoxSlider.h"
#include "ui/PeltoFilterGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "FILTER" page: cutoff, resonance and morph, with the filter response
// drawn above them and editable by dragging.
class PeltoSynthFilterSection final : public juce::Component, public juce::Slider::Listener, public UiSection
{
public:
    static constexpr int pageBit = PageBits::filter;

    PeltoSynthFilterSection (SynthPageHost& tab, int deviceIndex);
    ~PeltoSynthFilterSection() override;

    // Only stores the index; nothing here passes it on to the child controls.
    void setDeviceIndex (int index) { deviceIndex = index; }
    int getDeviceIndex() const { return deviceIndex; }

    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;

    PeltoFilterGraph& getGraph() { return graph; }
    PeltoBoxSlider& getCutoffSlider() { return cutoff; }
    PeltoBoxSlider& getResonanceSlider() { return resonance; }
    PeltoBoxSlider& getMorphSlider() { return morph; }

private:
    // Held by reference, so the host tab must outlive the page.
    SynthPageHost& tab;
    int deviceIndex;

    juce::Label title;
    PeltoFilterGraph graph;
    PeltoBoxSlider cutoff;
    PeltoBoxSlider resonance;
    PeltoBoxSlider morph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthFilterSection)
};
