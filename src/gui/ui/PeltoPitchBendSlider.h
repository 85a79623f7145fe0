#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical bar, drawn by the look-and-feel, that springs back to zero when
// released. Given the component ID "MID" it grows up or down from its centre.
class PeltoPitchBendSlider final : public juce::Slider
{
public:
    PeltoPitchBendSlider();

    void mouseUp (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoPitchBendSlider)
};
