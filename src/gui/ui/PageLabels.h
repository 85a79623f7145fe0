#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The one home of how the program's pages set up and place their captions and
// titles: centred white text whose font follows the label's height.
class PageLabels final
{
public:
    // Centred white text that lets clicks through to what lies under it; with a
    // band colour, a caption band: that background and the blue outline.
    static void setUpCaption (juce::Label& label, const juce::String& text,
                              std::optional<juce::Colour> band = std::nullopt);

    // A title band on the darkest blue that takes clicks (and dropped files);
    // when editable, a double click edits its text.
    static void setUpTitle (juce::Label& label, const juce::String& text, bool editable);

    // Places the label and sets its font's height to fontProportion of the
    // label's (the label's typeface and style kept).
    static void place (juce::Label& label, juce::Rectangle<int> bounds, float fontProportion = 0.5f);

private:
    PageLabels() = delete;
};
