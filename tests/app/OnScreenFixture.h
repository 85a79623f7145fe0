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

    // Presses the key through the X server, and once more if `done` has not
    // come true within two seconds (then waits five): on a bare Xvfb with the machine busy a key
    // now and then never reaches the window (seen: one Return in twenty, with
    // the X focus on the window and its text box focused); a user presses it again.
    bool pressUntil (const juce::String& key, const std::function<bool()>& done);

    // The tests run only where their environment variable is set (under Xvfb).
    static bool wanted (const char* variable);
};
