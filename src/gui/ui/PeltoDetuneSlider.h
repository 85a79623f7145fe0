#pragma once

#include "gui/ui/PeltoBoxSliderBase.h"

// Oscillator detune, 0 to 127 in steps of four: each run of four values is an
// interval, shown as an octave offset (upper text) and an interval name
// (lower text). A click on the left or right half moves one interval.
class PeltoDetuneSlider final : public PeltoBoxSliderBase
{
public:
    PeltoDetuneSlider();

    // Shows the interval of `index` (0 to 127).
    static juce::String getUpperText (int index);
    static juce::String getLowerText (int index);

    // Sets the value silently and shows its interval, for values set from outside.
    void setValueAndLabel (double newValue);

    juce::Label lowerLabel;

    void resized() override;

private:
    double getClickStep() const override { return 4.0; }
    void refreshLabels() override;
    juce::Array<juce::Label*> getColouredLabels() override { return { &titleLabel, &valueLabel, &lowerLabel }; }

    // Intervals under an octave have a long upper text and no lower one.
    void layOutUpperLabel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoDetuneSlider)
};
