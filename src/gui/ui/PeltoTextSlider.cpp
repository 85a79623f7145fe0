/*
 * A slider that shows a title and a text for its current value instead of a number. The texts are
 * stored per integer value in itemTexts. refreshLabels must run after a value change for the value
 * label to follow; setValueAndLabel does both without notifying listeners. resized passes the left
 * and right halves to setClickRegions.
 */
#include "gui/ui/PeltoTextSlider.h"

using namespace juce;

PeltoTextSlider::PeltoTextSlider()
{
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);
}

void PeltoTextSlider::setColours (Colour normalFill, Colour hoverFill, Colour activeFill, Colour normalText,
                                  Colour hoverText, Colour activeText, Colour outline)
{
    setStateColours (
        StateColours::from (normalFill, hoverFill, activeFill, normalText, hoverText, activeText, outline));
}

void PeltoTextSlider::setItemText (int index, const String& text)
{
    // A negative index is ignored.
    if (index < 0)
        return;

    // StringArray::set appends when the index lies past the end; pad instead,
    // so a text always lands at the value it belongs to.
    while (itemTexts.size() < index)
        itemTexts.add ({});
    // With an empty list and index 2, two empty strings are added first, so the text lands at
    // position 2.
    itemTexts.set (index, text);
}

void PeltoTextSlider::setValueAndLabel (double newValue)
{
    // No notification is sent, so listeners do not hear programmatic updates.
    setValue (newValue, dontSendNotification);
    refreshLabels();
}

void PeltoTextSlider::setFontProportion (float fraction)
{
    fontProportion = fraction;
    // The fraction is stored so that resized applies it again at the new height.
    valueLabel.setFont (Font ((float)getHeight() * fontProportion));
    repaint();
}

// The value is truncated to an index. An index with no text shows an empty string, since
// StringArray's operator[] returns one when out of range.
void PeltoTextSlider::refreshLabels() { valueLabel.setText (itemTexts[(int)getValue()], dontSendNotification); }

void PeltoTextSlider::resized()
{
    Slider::resized();

    const float w = (float)getWidth(), h = (float)getHeight();
    // The title takes 10-30% of the height and the value 40-90%. A 100x60 slider puts the title at
    // (5, 6, 90, 12) with a 7.2-pixel font.
    titleLabel.setBounds ((int)(0.05f * w), (int)(0.1f * h), (int)(0.9f * w), (int)(0.2f * h));
    titleLabel.setFont (Font (0.12f * h));
    valueLabel.setBounds ((int)(0.1f * w), (int)(0.4f * h), (int)(0.8f * w), (int)(0.5f * h));
    valueLabel.setFont (Font (fontProportion * h));

    // The component is split into equal left and right halves, each the full height.
    setClickRegions ({ 0, 0, (int)(0.5f * w), getHeight() }, { (int)(0.5f * w), 0, (int)(0.5f * w), getHeight() });
}
