#pragma once

#include "PeltoJuceHeaders.h"

// Drives widgets and looks at them without a window: mouse events made up in the test
// and delivered straight to a component, and paintings into an image.
namespace widget_probe
{
inline juce::MouseEvent at (juce::Component& target, juce::Point<float> position,
                            juce::ModifierKeys mods = juce::ModifierKeys())
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, 1, false);
}

inline void move (juce::Component& c, float x, float y) { c.mouseMove (at (c, { x, y })); }
inline void down (juce::Component& c, float x, float y)
{
    c.mouseDown (at (c, { x, y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
}
inline void drag (juce::Component& c, float x, float y)
{
    c.mouseDrag (at (c, { x, y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
}
inline void up (juce::Component& c, float x, float y) { c.mouseUp (at (c, { x, y })); }
inline void exit (juce::Component& c) { c.mouseExit (at (c, { -1.0f, -1.0f })); }
inline void wheel (juce::Component& c, float deltaX, float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    c.mouseWheelMove (at (c, { 0.0f, 0.0f }), details);
}

// The component and its children as they would appear on screen.
inline juce::Image render (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

inline juce::Colour pixel (juce::Component& c, int x, int y) { return render (c).getPixelAt (x, y); }
} // namespace widget_probe
