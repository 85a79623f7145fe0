#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pulse width, drawn as one period of a pulse whose high part widens with the
// value; no box. Dragging 50 pixels covers the whole range.
class PeltoPWSlider final : public juce::Slider
{
public:
    PeltoPWSlider();

    // The value at which the pulse has no width.
    static constexpr double narrowestValue = 77.0;

    // The pulse is drawn in one colour; its owner darkens it while the pulse
    // button beneath it is on (a white face) and whitens it otherwise.
    void setPulseColour (juce::Colour newColour)
    {
        colour = newColour;
        repaint();
    }
    juce::Colour getPulseColour() const noexcept { return colour; }

    void paint (juce::Graphics&) override;

    // A right-click opens the parameter's menu and leaves the value alone.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override {}

    // The glyph for `value` in a w x h component.
    static juce::Path pulsePath (double value, float w, float h);

private:
    juce::Colour colour { 0xFFFFFFFF };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoPWSlider)
};
