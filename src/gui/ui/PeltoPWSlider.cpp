/*
 * A rotary-drag slider without a text box that paints its value as a pulse glyph instead of a
 * knob. pulsePath is static, so the glyph can be built for any value and size without a slider.
 * Popup-menu clicks are kept from the Slider's mouse handling so they never move the value.
 */
#include "gui/ui/PeltoPWSlider.h"

using namespace juce;

PeltoPWSlider::PeltoPWSlider()
{
    setSliderStyle (RotaryHorizontalVerticalDrag);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    // A 50-pixel drag covers the whole value range.
    setMouseDragSensitivity (50);
}

Path PeltoPWSlider::pulsePath (double value, float w, float h)
{
    // One period is 0.3 h wide, centred, and spans 0.37 h to 0.63 h vertically. With w = h = 100,
    // the period runs from x 35 to 65. Value 77 puts xEdge at 35 (no high part), and value 127
    // puts it at 50.
    const float x0 = w * 0.5f - h * 0.15f;
    const float yTop = h * 0.37f;
    const float yBottom = yTop + h * 0.26f;
    // Half a period (0.15 h either side of the centre) wide at 127.
    const float xEdge = w * 0.5f - (h * 0.15f - ((float)(value - narrowestValue) * 0.15f / 50.0f) * h);

    Path p;
    // The path rises at the period start, stays high until xEdge, drops, then runs low to the
    // period's end.
    p.startNewSubPath (x0, yBottom);
    p.lineTo (x0, yTop);
    p.lineTo (xEdge, yTop);
    p.lineTo (xEdge, yBottom);
    p.lineTo (x0 + h * 0.3f, yBottom);
    return p;
}

void PeltoPWSlider::paint (Graphics& g)
{
    g.setColour (colour);
    g.strokePath (pulsePath (getValue(), (float)getWidth(), (float)getHeight()),
                  PathStrokeType (2.7f, PathStrokeType::beveled, PathStrokeType::rounded));
}

void PeltoPWSlider::mouseDown (const juce::MouseEvent& e)
{
    // A popup-menu click never reaches the Slider, so it cannot start a drag or change the value.
    if (!e.mods.isPopupMenu())
        juce::Slider::mouseDown (e);
}

void PeltoPWSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::Slider::mouseDrag (e);
}

void PeltoPWSlider::mouseUp (const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::Slider::mouseUp (e);
}
