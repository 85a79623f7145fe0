/*
 * Draws the favourite's star as a filled five-pointed path centred in the area and sized by its
 * shorter side.
 */
#include "gui/presets/StarMark.h"

juce::Path StarMark::shape (juce::Rectangle<float> area)
{
    juce::Path star;
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    star.addStar (area.getCentre(), 5, side * 0.2f, side * 0.5f);
    return star;
}

void StarMark::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillPath (shape (area));
}
