#pragma once

#include "gui/ui/PeltoColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Small pieces that every sound page of the synth tab shares: the look of
// title bands, and pixel-rounded layout.
namespace SynthPageParts
{
// Titles and captions: centred white text in a framed band.
inline void setUpCaption (juce::Label& label, const juce::String& text, juce::Colour background)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, PeltoColours::text);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::outlineColourId, PeltoColours::midBlue);
    label.setInterceptsMouseClicks (false, false);
}

// Captions read at half the height of their band.
inline void placeCaption (juce::Label& label, juce::Rectangle<int> bounds)
{
    label.setBounds (bounds);
    label.setFont (juce::Font ((float)bounds.getHeight() * 0.5f));
}

inline int roundedPixel (double position) { return juce::roundToInt (position); }

// A rectangle from its four edges, each rounded to whole pixels, so that
// neighbouring areas share their edges exactly.
inline juce::Rectangle<int> area (double left, double top, double right, double bottom)
{
    return juce::Rectangle<int>::leftTopRightBottom (roundedPixel (left), roundedPixel (top), roundedPixel (right),
                                                     roundedPixel (bottom));
}

// Column `index` of `count` equal columns across `width`.
inline juce::Rectangle<int> column (int index, int count, int width, double top, double bottom)
{
    return area ((double)width * index / count, top, (double)width * (index + 1) / count, bottom);
}
} // namespace SynthPageParts
