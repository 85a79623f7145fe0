/*
 * Draws a picture button for each state. The colours and the marker flag are stored here, and each
 * setter repaints. paintInState, the override the base button paints through, fills the face,
 * tints the picture, draws the outline and finally draws the marker on top.
 */
#include "gui/ui/PeltoImageButton.h"

PeltoImageButton::PeltoImageButton (const juce::Image& pictureToShow)
    : PeltoStateButton ("PeltoImageButton")
    , picture (pictureToShow)
{
}

void PeltoImageButton::setColours (const StateColours& newColours)
{
    colours = newColours;
    repaint();
}

void PeltoImageButton::showMarker()
{
    markerShown = true;
    repaint();
}

void PeltoImageButton::paintInState (juce::Graphics& g, int state)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto face = pictureFaceFor (colours, state);

    g.fillAll (face.fill);

    if (picture.isValid())
    {
        g.setColour (face.content);
        // The picture is fitted into the middle 60% of the box. Filling its alpha channel with the
        // current colour is what tints it.
        g.drawImageWithin (picture, (int)(0.2f * w), (int)(0.2f * h), (int)(0.6f * w), (int)(0.6f * h),
                           juce::RectanglePlacement::centred, true);
    }

    drawOutline (g, colours.outline);

    if (markerShown)
    {
        g.setColour (colours.outline);
        // Both sides of the marker use the height, so it stays a circle: w=100, h=40 gives a
        // 12-pixel circle at (10, 4).
        g.fillEllipse (0.1f * w, 0.1f * h, 0.3f * h, 0.3f * h);
        g.setColour (PeltoColours::text);
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 20.0f, juce::Font::bold));
        g.drawText ("!", getWidth() / 10, getHeight() / 10, (int)(0.3f * w), (int)(0.3f * h),
                    juce::Justification::centred, false);
    }
}
