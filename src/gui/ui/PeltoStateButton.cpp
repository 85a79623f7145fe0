/*
 * Shared helpers for PeltoStateButton subclasses: caption setup, a 1-pixel outline, and the face
 * colours of picture buttons for a given state.
 */
#include "gui/ui/PeltoStateButton.h"

void PeltoStateButton::setUpCaption (juce::Label& caption)
{
    caption.setInterceptsMouseClicks (false, false);
    caption.setEditable (false, false, false);
    // A transparent background lets the button's own fill show behind the text.
    caption.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    caption.setJustificationType (juce::Justification::centred);
}

void PeltoStateButton::drawOutline (juce::Graphics& g, juce::Colour colour) const
{
    g.setColour (colour);
    g.drawRect (getLocalBounds(), 1);
}

PeltoStateButton::Face PeltoStateButton::pictureFaceFor (const StateColours& colours, int state) noexcept
{
    switch (state)
    {
        case offNormal:
            return { colours.normalFill, colours.normalText };
        case offOver:
            return { colours.hoverFill, colours.hoverText };
        // offDown and all three on states share the active face.
        default:
            return { colours.activeFill, colours.activeText };
    }
}
