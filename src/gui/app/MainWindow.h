#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AppCore;

class MainWindow final : public juce::DocumentWindow
{
public:
    // The content borrows the core's ports, library and updater; the core outlives the window.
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

private:
    juce::ComponentBoundsConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
