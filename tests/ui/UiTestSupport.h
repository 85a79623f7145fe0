#pragma once

#include "gui/PeltoJuceHeaders.h"
#include "gui/ui/PeltoLookAndFeel.h"

#include <gtest/gtest.h>

// Helpers for widget tests: no window, no display. Components are given a
// size, driven with synthetic mouse events and painted into images.
namespace ui_test
{
// A mouse event on `target` at `position` (in its own coordinates).
inline juce::MouseEvent
mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition, int clicks = 1,
            bool dragged = false, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, clicks,
                             dragged);
}

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, int clicks = 1)
{
    return mouseEvent (target, position, position, clicks);
}

// The mouse comes in, presses and releases at one point.
inline void click (juce::Component& target, juce::Point<float> at)
{
    target.mouseEnter (mouseEvent (target, at));
    target.mouseDown (mouseEvent (target, at));
    target.mouseUp (mouseEvent (target, at));
}

// The mouse presses at `from`, moves to `to` and releases there.
inline void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    target.mouseEnter (mouseEvent (target, from));
    target.mouseDown (mouseEvent (target, from));
    target.mouseDrag (mouseEvent (target, to, from, 1, true));
    target.mouseUp (mouseEvent (target, to, from, 1, true));
}

inline juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// Colours compare by ARGB value, printed in hex when they differ.
inline ::testing::AssertionResult sameColour (juce::Colour expected, juce::Colour actual)
{
    if (expected.getARGB() == actual.getARGB())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected 0x" << expected.toDisplayString (true) << ", got 0x"
                                         << actual.toDisplayString (true);
}

// Blended colours may differ by rounding in the last bit or two.
inline ::testing::AssertionResult nearColour (juce::Colour expected, juce::Colour actual, int tolerance = 2)
{
    const auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int)a - (int)b) <= tolerance; };
    if (close (expected.getAlpha(), actual.getAlpha()) && close (expected.getRed(), actual.getRed()) &&
        close (expected.getGreen(), actual.getGreen()) && close (expected.getBlue(), actual.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected about 0x" << expected.toDisplayString (true) << ", got 0x"
                                         << actual.toDisplayString (true);
}

// Installs the application look as the default for the test's lifetime, as
// the main content component does; components made by a test must be
// members declared after it, or locals, so they go first.
struct LookAndFeelFixture : ::testing::Test
{
    LookAndFeelFixture() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~LookAndFeelFixture() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    PeltoLookAndFeel lookAndFeel;
};
} // namespace ui_test
