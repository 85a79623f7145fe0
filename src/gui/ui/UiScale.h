#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// How large the program draws, in percent: the desktop's own scale times
// JUCE's global scale factor. The global factor scales every window of the
// program alike (the main window, its menus, dialogs and call-outs, the MIDI
// monitor, the demo panel), and keeps the logical sizes the layouts count in.
// Whoever owns the main window decides whether a scale fits the screen; keys
// and pages only ask for one.
class UiScale final
{
public:
    static constexpr std::array<int, 8> steps { 75, 90, 100, 110, 125, 150, 175, 200 };

    // The step nearest to a percentage (the desktop's own scale need not be one).
    static int nearestStep (double percent);
    // The next step up (direction > 0) or down from a percentage; the ends stay.
    static int nextStep (int percent, int direction);

    // The scale the desktop gives a window by itself: 150 on a display set to 150 %.
    static double desktopPercent();
    // The step the program starts at when nothing was kept: the desktop's own.
    static int desktopStep() { return nearestStep (desktopPercent()); }
    static int current();
    // Sets the global scale factor that makes the percentage; true when it changed.
    static bool apply (int percent);

    // Ctrl+= (or Ctrl++) one step larger, Ctrl+- one step smaller, Ctrl+0 the
    // desktop's own: asks for the scale and answers true for these keys.
    static bool handleKey (const juce::KeyPress& key);

    // The main window's answer to a wish: true when the scale was taken.
    using Changer = std::function<bool (int percent)>;
    static void setChanger (Changer changer);
    static bool request (int percent);

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void uiScaleChanged (int percent) = 0;
    };
    static void addListener (Listener* listener);
    static void removeListener (Listener* listener);
};
