/*
 * Paints a state button as a filled box with a ring and a tinted picture centred inside it, taking
 * the fill and stroke colours from the button state. Popup-menu clicks pass through without
 * changing the value. The flip flag only changes how the picture is drawn, and setting it triggers
 * a repaint.
 */
#include "gui/ui/PeltoCircleImageButton.h"

PeltoCircleImageButton::PeltoCircleImageButton (const juce::Image& pictureToShow)
    : PeltoStateButton ("PeltoCircleImageButton")
    , picture (pictureToShow)
{
}

void PeltoCircleImageButton::setFlipped (bool shouldBeFlipped)
{
    flipped = shouldBeFlipped;
    repaint();
}

void PeltoCircleImageButton::paintInState (juce::Graphics& g, int state)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    juce::Colour fill, stroke;
    // The three off states have their own colours. Every other state value falls to the default
    // and is drawn with the active colours.
    switch (state)
    {
        case offNormal:
            fill = colours.normalFill;
            stroke = colours.normalText;
            break;
        case offOver:
            fill = colours.hoverFill;
            stroke = colours.hoverText;
            break;
        case offDown:
            fill = colours.hoverFill;
            stroke = colours.normalText;
            break;
        default:
            fill = colours.activeFill;
            stroke = colours.activeText;
            break;
    }

    g.fillAll (fill);
    g.setColour (stroke);
    // The ring is sized by height alone. For h = 50 it is 30 pixels across, spans y 10 to 40, and
    // is centred on the middle of the width.
    g.drawEllipse (w / 2.0f - 0.3f * h, 0.2f * h, 0.6f * h, 0.6f * h, ringThickness);

    if (picture.isValid())
    {
        // Only the picture is mirrored: the outline is symmetric, and drawing it unmirrored
        // keeps its edge pixels identical to an unflipped button's.
        juce::Graphics::ScopedSaveState unflipped (g);
        if (flipped)
            g.addTransform (juce::AffineTransform::verticalFlip (h));

        g.setColour (stroke);
        g.drawImageWithin (picture, (int)(w / 2.0f - 0.175f * h), (int)(0.325f * h), (int)(0.35f * h), (int)(0.35f * h),
                           juce::RectanglePlacement::centred, true);
    }

    drawOutline (g, colours.outline);
}

void PeltoCircleImageButton::mouseDown (const juce::MouseEvent& e)
{
    // Popup-menu presses skip the base handler, so they never press or toggle the button.
    if (!e.mods.isPopupMenu())
        PeltoStateButton::mouseDown (e);
}

void PeltoCircleImageButton::mouseDrag (const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        PeltoStateButton::mouseDrag (e);
}

void PeltoCircleImageButton::mouseUp (const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        PeltoStateButton::mouseUp (e);
}
