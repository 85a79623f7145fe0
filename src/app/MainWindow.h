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

private:
    juce::ComponentBoundsConstrainer constrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
