#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the window system reports a key held down.
//
// By default an X server reports a held key as a release and a new press, many
// times a second (auto-repeat). JUCE passes on some of those releases, and a
// note played from the computer keyboard would end and start again. X's
// keyboard extension can be asked to report only the repeated presses, with
// one release when the key is really let go: the window then hears a held key
// as what it is. ComputerKeyboardPlayer still waits before it believes a
// release, for servers that cannot do this.
class HeldKeyReports final
{
public:
    // Asks the window system's connection that JUCE opened; true when the
    // server agreed. Message thread, after JUCE's display is open.
    static bool askForOneReleasePerHold();

    // Whether the window system says the key is up now, whatever the events
    // said: a release that never reached the window (the focus moving while the
    // key went up) must not leave a note sounding. False when it cannot tell.
    static bool isUpOnServer (const juce::KeyPress& key);

private:
    HeldKeyReports() = delete;
};
