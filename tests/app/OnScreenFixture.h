#pragma once

#include "main/ContentTestSupport.h"

// The content component as a real window on the X display (Xvfb), for the
// tests that drive it through the X server with xdotool. The window goes from
// the desktop before the content goes.
struct OnScreenFixture : content_test::ContentFixture
{
    ~OnScreenFixture() override;

    // The window on the screen at the program's first size, with synth 1
    // identified and its sound reported, as the program opens. False when the
    // synth was not identified.
    bool showWithSynth();

    // The window's X id, as xdotool takes it.
    juce::String windowId() const;

    // The tests run only where their environment variable is set (under Xvfb).
    static bool wanted (const char* variable);
};
