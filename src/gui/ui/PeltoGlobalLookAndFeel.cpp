/*
 * A grey look on LookAndFeel_V3. The constructor registers colours for buttons, combo boxes,
 * sliders, scroll bars and popup menus, and the draw overrides hand those colours to the shared
 * PeltoLookAndFeelDrawing helpers. The button background picks its hover and press shades by
 * comparing the incoming colour with greyDark, so the shading only works for buttons that keep the
 * registered colours. Linear sliders try the bar drawing first and fall back to V3's own track and
 * thumb.
 */
#include "gui/ui/PeltoGlobalLookAndFeel.h"

#include "gui/ui/PeltoColours.h"
#include "gui/ui/PeltoLookAndFeelDrawing.h"

using namespace juce;

PeltoGlobalLookAndFeel::PeltoGlobalLookAndFeel()
{
    using namespace PeltoColours;
    setColour (TreeView::selectedItemBackgroundColourId, Colour (0xFFF0F0F0));
    setColour (TextButton::buttonColourId, greyDark);
    setColour (TextButton::buttonOnColourId, Colours::black);
    setColour (TextButton::textColourOffId, Colours::white);
    setColour (TextButton::textColourOnId, Colours::white);
    setColour (ComboBox::buttonColourId, greyDark);
    setColour (TextEditor::outlineColourId, greyLight);
    setColour (TabbedButtonBar::tabOutlineColourId, Colour (0x66000000));
    setColour (TabbedComponent::outlineColourId, Colour (0x66000000));
    setColour (Slider::backgroundColourId, greyDark);
    setColour (Slider::trackColourId, greyMid);
    setColour (Slider::thumbColourId, greyLight);
    setColour (Slider::textBoxOutlineColourId, greyLight);
    setColour (BubbleComponent::backgroundColourId, Colour (0xEEEEEEDD));
    // contrasting() on a light grey returns black, so the scroll bar thumb is black at 13% alpha.
    setColour (ScrollBar::thumbColourId, Colour::greyLevel (0.8f).contrasting().withAlpha (0.13f));
    setColour (PopupMenu::backgroundColourId, greyDark);
    setColour (PopupMenu::textColourId, Colours::white);
    setColour (PopupMenu::headerTextColourId, Colours::white);
    setColour (PopupMenu::highlightedTextColourId, Colours::white);
    setColour (PopupMenu::highlightedBackgroundColourId, greyMid);
    setColour (ComboBox::outlineColourId, Colours::white);
}

void PeltoGlobalLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    using namespace PeltoColours;
    auto face = backgroundColour;
    const bool toggledOn = button.getToggleState();

    // Hover is checked before press, so a pressed button's shade replaces its hover shade.
    // Toggled-on buttons keep their own colour in both cases. For example, greyDark hovered gives
    // greyMid and pressed gives black, while any other colour hovered gives greyDark and pressed
    // gives greyMid.
    if (shouldDrawButtonAsHighlighted && !toggledOn)
        face = backgroundColour == greyDark ? greyMid : greyDark;

    if (shouldDrawButtonAsDown && !toggledOn)
        face = backgroundColour == greyDark ? Colours::black : greyMid;

    PeltoLookAndFeelDrawing::drawFlatButtonFace (g, button, face, greyLight);
}

Font PeltoGlobalLookAndFeel::getTextButtonFont (TextButton&, int buttonHeight)
{
    // Half the button height, capped at 14: a 20-pixel button gets 10, a 40-pixel one gets 14.
    return Font (jmin (14.0f, (float)buttonHeight * 0.5f));
}

void PeltoGlobalLookAndFeel::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The hover and press flags are ignored, so the text looks the same in every state.
    PeltoLookAndFeelDrawing::drawTextButtonText (g, button, getTextButtonFont (button, button.getHeight()));
}

void PeltoGlobalLookAndFeel::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    PeltoLookAndFeelDrawing::drawPopupMenuFrame (g, width, height, findColour (PopupMenu::backgroundColourId),
                                                 Colours::white);
}

void PeltoGlobalLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                           int buttonW, int buttonH, ComboBox& box)
{
    // These proportions differ from the display look's { 0.4f, 0.35f, 0.65f }; the rest of the
    // drawing is shared.
    PeltoLookAndFeelDrawing::drawComboBox (g, width, height, { buttonX, buttonY, buttonW, buttonH }, box,
                                           { 0.3f, 0.25f, 0.75f });
}

void PeltoGlobalLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float minSliderPos, float maxSliderPos, Slider::SliderStyle style,
                                               Slider& slider)
{
    // The background is filled first, so both the bar and the fallback draw on top of it.
    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // When drawBarSlider returns false, V3's slider background and thumb are drawn instead; the
    // display look passes { 0.0f, true } here.
    if (!PeltoLookAndFeelDrawing::drawBarSlider (g, x, y, width, height, sliderPos, style, slider, { 1.0f, false }))
    {
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    }
}
