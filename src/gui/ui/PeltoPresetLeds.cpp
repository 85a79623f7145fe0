/*
 * A round slot indicator whose face, ring and outline are all drawn from ledValue at paint time.
 * resized keeps an elliptical hit path matching the bounds, so clicks in the corners miss the
 * component.
 */
#include "gui/ui/PeltoPresetLeds.h"

#include "gui/ui/PeltoColours.h"
#include "gui/ui/PeltoSlotRing.h"

bool PeltoPresetLeds::hitTest (int x, int y) { return hitPath.contains ((float)x, (float)y); }

void PeltoPresetLeds::resized()
{
    hitPath.clear();
    // The hit ellipse fills the full bounds, slightly larger than the painted face.
    hitPath.addEllipse (getLocalBounds().toFloat());
}

void PeltoPresetLeds::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto face = juce::Rectangle<float> (2.0f, 2.0f, w - 4.0f, h - 4.0f);
    // The face is inset by 2 pixels so the 2-pixel outline fits inside the bounds. The ring's
    // diameter is half the height.
    const juce::Point<float> centre { (w - 4.0f) / 2.0f + 2.0f, h / 2.0f };

    g.setColour (PeltoColours::panel);
    g.fillEllipse (face);

    PeltoSlotRing::draw (g, centre, ledValue,
                         { h / 2.0f, 0.22f * h, 0.15f * h, PeltoColours::panel, PeltoColours::text });

    g.setColour (PeltoColours::midBlue);
    g.drawEllipse (face, 2.0f);
}
