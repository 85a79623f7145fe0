#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The favourite's star, drawn rather than typed: the display font has no star character.
class StarMark final
{
public:
    static juce::Path shape (juce::Rectangle<float> area);
    static void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
};
