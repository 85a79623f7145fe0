#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing that the blue and the grey look-and-feel share, with the few
// numbers in which they differ passed in.
namespace PeltoLookAndFeelDrawing
{
// Text of a text button: V2's layout, except that the side insets may grow
// up to the full font height.
void drawTextButtonText (juce::Graphics& g, juce::TextButton& button, const juce::Font& font);

// A square-cornered face with a 1-pixel outline; nothing when the button is
// 1 pixel wide or high.
void drawFlatButtonFace (juce::Graphics& g, const juce::Button& button, juce::Colour face, juce::Colour outline);

// Background and outline of a popup menu.
void drawPopupMenuFrame (juce::Graphics& g, int width, int height, juce::Colour background, juce::Colour outline);

// Proportions of the two arrow triangles of a combo box button.
struct ComboArrows
{
    float inset; // horizontal inset of the triangles' bases, as a fraction of the button width
    float upTip; // height of the up arrow's tip, as a fraction of the button height
    float downTip;
};

void drawComboBox (juce::Graphics& g, int width, int height, juce::Rectangle<int> buttonArea, juce::ComboBox& box,
                   ComboArrows arrows);

// How a bar slider whose component ID is "MID" grows from the centre.
struct CentreBars
{
    float verticalEndOffset; // added to h / 2 at the centre end of a vertical bar
    bool horizontal;         // whether horizontal bars grow from the centre too
};

// The component ID that makes a bar slider grow from its centre.
inline const juce::String centreBarId { "MID" };

// Bar styles drawn flat with a marker line at the value; returns false for
// other styles, which the caller leaves to V3.
bool drawBarSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                    juce::Slider::SliderStyle style, juce::Slider& slider, CentreBars centre);
} // namespace PeltoLookAndFeelDrawing
