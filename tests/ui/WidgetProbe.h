#pragma once

#include "UiTestSupport.h"

// Step-by-step pointer moves for the graph and button tests, on top of the shared
// widget test helpers: each call is one event at one point.
namespace widget_probe
{
inline juce::MouseEvent at (juce::Component& target, juce::Point<float> position)
{
    return ui_test::mouseEvent (target, position);
}

inline void move (juce::Component& c, float x, float y) { c.mouseMove (at (c, { x, y })); }
inline void down (juce::Component& c, float x, float y) { c.mouseDown (at (c, { x, y })); }
inline void drag (juce::Component& c, float x, float y) { c.mouseDrag (at (c, { x, y })); }
inline void up (juce::Component& c, float x, float y) { c.mouseUp (at (c, { x, y })); }
inline void exit (juce::Component& c) { c.mouseExit (at (c, { -1.0f, -1.0f })); }

inline void wheel (juce::Component& c, float deltaX, float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    c.mouseWheelMove (at (c, {}), details);
}

using ui_test::render;

inline juce::Colour pixel (juce::Component& c, int x, int y) { return render (c).getPixelAt (x, y); }
} // namespace widget_probe
