#pragma once

#include "gui/ui/PeltoBoxSliderBase.h"

// A value shown as a name (a waveform, a mode, a division): caption on top,
// the value's text below. A click on the left or right half steps by the
// click step.
class PeltoTextSlider final : public PeltoBoxSliderBase
{
public:
    PeltoTextSlider();

    void setColours (juce::Colour normalFill, juce::Colour hoverFill, juce::Colour activeFill, juce::Colour normalText,
                     juce::Colour hoverText, juce::Colour activeText, juce::Colour outline);

    // The text shown for the integer value `index`.
    void setItemText (int index, const juce::String& text);
    juce::String getItemText (int index) const { return itemTexts[index]; }

    // Sets the value silently and shows its text, for values set from outside.
    void setValueAndLabel (double newValue);

    // The value label's font height as a fraction of the box height.
    void setFontProportion (float fraction);

    // Some parameters step through their range in uneven strides; the page
    // changes the stride as the value moves.
    void setClickStep (int step) { clickStep = step; }

    void resized() override;

private:
    double getClickStep() const override { return (double)clickStep; }
    void refreshLabels() override;

    juce::StringArray itemTexts;
    float fontProportion = 0.4f;
    int clickStep = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoTextSlider)
};
