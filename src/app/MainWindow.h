#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiPortSystem;

class MainWindow final : public juce::DocumentWindow
{
public:
    // The content's device manager watches ports and keeps its patch library in
    // patchLibraryFolder; both outlive the window.
    MainWindow (const juce::String& title, MidiPortSystem& ports, const juce::File& patchLibraryFolder);
    ~MainWindow() override;

    void closeButtonPressed() override;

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
