#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AppCore;
class ProgramSettings;

class MainWindow final : public juce::DocumentWindow
{
public:
    // The content borrows the core's ports, library and updater; the core outlives the window.
    // The window opens at the UI scale kept in the core's settings, or at the desktop's own.
    MainWindow (const juce::String& title, AppCore& core);
    ~MainWindow() override;

    void closeButtonPressed() override;
    // With no control focused the window itself hears the keys: the content decides (undo, redo).
    bool keyPressed (const juce::KeyPress& key) override;

    // Where the window first goes on a display whose free area is userArea: the
    // content's own size, centred, where it fits; the whole area on a small
    // screen; otherwise the largest size of the window's aspect that fits,
    // within the constrainer's limits.
    static juce::Rectangle<int> firstBounds (juce::Rectangle<int> userArea, bool smallScreen,
                                             juce::Point<int> contentSize,
                                             const juce::ComponentBoundsConstrainer& limits);

    // The first display as the desktop gives it at its own scale (no UI scale of ours).
    struct Screen
    {
        juce::Rectangle<int> total, user;
        double desktopPercent = 100.0;

        // The area in the logical pixels of a UI scale.
        juce::Rectangle<int> at (juce::Rectangle<int> area, int percent) const;
    };

    // A scale fits when it keeps the screen's layout (small-screen or not, as at
    // the desktop's own scale) and, for the normal layout, leaves room for the
    // smallest window the constrainer allows.
    static bool scaleFits (const Screen& screen, int percent, const juce::ComponentBoundsConstrainer& limits);
    // The scale the window opens at: the wanted one if it fits, else the largest
    // smaller step that fits (then the smallest larger one; else the desktop's own).
    static int fittingScale (const Screen& screen, int wanted, const juce::ComponentBoundsConstrainer& limits);

    // A new UI scale, kept in the settings; false (and a log line) when it does not fit the screen.
    bool setUiScale (int percent);

private:
    Screen measureScreen() const;
    // Every window keeps its logical size, so each grows or shrinks with the scale; this one is fitted anew.
    void applyScale (int percent);
    void fitToScreen();

    ProgramSettings& settings;
    juce::ComponentBoundsConstrainer constrainer;
    juce::Point<int> contentSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
