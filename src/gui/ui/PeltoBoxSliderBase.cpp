/*
 * Builds a rotary-drag slider with no text box that listens to itself, so every value change marks
 * the box active and refreshes its labels. The active flag is cleared on enter, exit, press and
 * release and set only by a value change. On release it therefore tells a click from a drag that
 * moved the value, and an unmoved press steps by getClickStep in the decrement or increment
 * region. Painting fills with the state colour, recolours the labels, lets the subclass draw, then
 * outlines.
 */
#include "gui/ui/PeltoBoxSliderBase.h"

using namespace juce;

PeltoBoxSliderBase::PeltoBoxSliderBase (StateColours defaults)
    : colours (defaults)
{
    setSliderStyle (RotaryHorizontalVerticalDrag);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    // Listening to itself is how a drag or a setValue from anywhere reaches sliderValueChanged.
    // The destructor removes the listener.
    addListener (this);

    setUpLabel (titleLabel);
    setUpLabel (valueLabel);
    titleLabel.setText ("CutOff", dontSendNotification);
}

PeltoBoxSliderBase::~PeltoBoxSliderBase() { removeListener (this); }

void PeltoBoxSliderBase::setUpLabel (Label& label)
{
    label.setInterceptsMouseClicks (false, false);
    label.setColour (Label::backgroundColourId, Colours::transparentBlack);
    label.setJustificationType (Justification::centred);
}

void PeltoBoxSliderBase::setStateColours (const StateColours& newColours)
{
    colours = newColours;
    repaint();
}

void PeltoBoxSliderBase::setClickRegions (Rectangle<int> decrement, Rectangle<int> increment)
{
    decrementRegion = decrement;
    incrementRegion = increment;
}

Colour PeltoBoxSliderBase::getCurrentFillColour() const
{
    if (showsActiveColours())
        return colours.activeFill;
    return hover ? colours.hoverFill : colours.normalFill;
}

Colour PeltoBoxSliderBase::getCurrentTextColour() const
{
    if (showsActiveColours())
        return colours.activeText;
    return hover ? colours.hoverText : colours.normalText;
}

void PeltoBoxSliderBase::mouseEnter (const MouseEvent&)
{
    hover = true;
    active = false;
    repaint();
}

void PeltoBoxSliderBase::mouseExit (const MouseEvent&)
{
    hover = false;
    active = false;
    repaint();
}

void PeltoBoxSliderBase::mouseDown (const MouseEvent& e)
{
    // A right-click opens the parameter's menu and leaves the value alone.
    if (e.mods.isPopupMenu())
        return;
    // Cleared on press so that only changes made during this press count when it is released.
    active = false;
    Slider::mouseDown (e);
    repaint();
}

void PeltoBoxSliderBase::mouseDrag (const MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        Slider::mouseDrag (e);
}

void PeltoBoxSliderBase::mouseUp (const MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // Only a press that left the value alone is a click; after a drag the
    // release point says nothing.
    if (!active)
    {
        const auto point = e.getPosition();
        if (decrementRegion.contains (point))
            setValue (getValue() - getClickStep(), sendNotificationSync);
        else if (incrementRegion.contains (point))
            setValue (getValue() + getClickStep(), sendNotificationSync);
    }

    // The step's own value change set active, so it is cleared here to keep the active colours
    // from outlasting the release.
    active = false;
    repaint();

    // The slider's own release changes no value, but it closes the drag that
    // its mouse-down opened, so listeners get the drag end they were promised.
    Slider::mouseUp (e);
}

// The whole box takes the mouse, not only the rotary's area.
bool PeltoBoxSliderBase::hitTest (int x, int y) { return getLocalBounds().contains (x, y); }

void PeltoBoxSliderBase::paint (Graphics& g)
{
    const auto fill = getCurrentFillColour();
    const auto text = getCurrentTextColour();

    g.fillAll (fill);

    for (auto* label : getColouredLabels())
        label->setColour (Label::textColourId, text);

    paintContents (g, text);

    g.setColour (colours.outline);
    g.drawRect (getLocalBounds());
}

void PeltoBoxSliderBase::sliderValueChanged (Slider*)
{
    // Any change counts, whether dragged, stepped or set from outside. mouseUp reads this flag to
    // decide whether a release was a click.
    active = true;
    refreshLabels();
    repaint();
}

void PeltoBoxSliderBase::showValueInLabel()
{
    const auto value = getValue();
    // Example: 3.0 is written "3". 2.5 rounds to 3, differs from it, and is written as a double.
    const auto whole = juce::roundToInt (value);
    valueLabel.setText (value == (double)whole ? juce::String (whole) : juce::String (value),
                        juce::dontSendNotification);
}
