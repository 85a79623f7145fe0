#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The mark on a control whose value differs from the stored sound. Whoever
// binds the control sets it; whoever draws the control draws it last, over
// everything else the control shows.
class DifferenceMark final
{
public:
    static void set (juce::Component& control, bool marked);
    static bool isSet (const juce::Component& control);

    // Draws the mark inside bounds when control carries it.
    static void paintIfSet (juce::Graphics& g, const juce::Component& control, juce::Rectangle<float> bounds);

private:
    DifferenceMark() = delete;
};
