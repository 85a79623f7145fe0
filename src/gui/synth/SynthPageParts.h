#pragma once

#include "gui/ui/PeltoColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Small pieces that every sound page of the synth tab shares: pixel-rounded
// layout (captions and titles: PageLabels).
namespace SynthPageParts
{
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
