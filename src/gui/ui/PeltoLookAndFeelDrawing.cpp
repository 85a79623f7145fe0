/*
 * Free drawing routines that a look-and-feel calls from its overrides, for text button captions,
 * flat button faces, popup frames, combo boxes and bar sliders. They keep no state: colours and
 * the few proportions that differ arrive as arguments, through ComboArrows and CentreBars.
 * drawBarSlider returns whether it handled the slider style, so the caller can fall back to V3's
 * drawing when it returns false.
 */
#include "gui/ui/PeltoLookAndFeelDrawing.h"

namespace PeltoLookAndFeelDrawing
{
using namespace juce;

void drawTextButtonText (Graphics& g, TextButton& button, const Font& font)
{
    g.setFont (font);
    // A toggled-on button uses the "on" text colour. A disabled button draws its text at half
    // alpha.
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The vertical inset is 30% of the height, capped at 4 pixels. A 10-pixel button gets 3, and a
    // 24-pixel button gets 4.
    const int yIndent = jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = roundToInt (font.getHeight());
    // Each side inset is 2 plus half the corner size, or plus a quarter when that side joins a
    // neighbour, capped at the font height. For an 80x24 button with a 14-pixel font, cornerSize
    // is 12, so the inset is min(14, 8) = 8, or 5 when connected.
    const int leftIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button narrower than its two insets draws no text. Otherwise the text is fitted into at
    // most 2 lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          Justification::centred, 2);
}

void drawFlatButtonFace (Graphics& g, const Button& button, Colour face, Colour outline)
{
    // The extents are one pixel short of the component, so the 0.5-offset rectangle's stroke stays
    // inside the bounds.
    const float width = (float)button.getWidth() - 1.0f;
    const float height = (float)button.getHeight() - 1.0f;

    if (width <= 0.0f || height <= 0.0f)
        return;

    // A 1-pixel stroke centred on half-pixel edges lands crisply on the
    // outermost pixels.
    Path shape;
    shape.addRectangle (0.5f, 0.5f, width, height);
    g.setColour (face);
    g.fillPath (shape);
    g.setColour (outline);
    g.strokePath (shape, PathStrokeType (1.0f));
}

void drawPopupMenuFrame (Graphics& g, int width, int height, Colour background, Colour outline)
{
    g.fillAll (background);
    g.setColour (outline);
    g.drawRect (0, 0, width, height);
}

void drawComboBox (Graphics& g, int width, int height, Rectangle<int> buttonArea, ComboBox& box, ComboArrows arrows)
{
    // The whole box gets the background and outline first, then the arrows are painted over the
    // button area.
    g.fillAll (box.findColour (ComboBox::backgroundColourId));
    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height);

    const auto b = buttonArea.toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    Path p;
    // The up triangle's apex sits at upTip and its base at 45% of the height. The down triangle's
    // base sits at 55%. Both bases span from inset to 1 - inset of the width, so inset 0.3 on a
    // 20-pixel button gives x+6 to x+14.
    p.addTriangle (x + w * 0.5f, y + h * arrows.upTip, x + w * (1.0f - arrows.inset), y + h * 0.45f,
                   x + w * arrows.inset, y + h * 0.45f);
    p.addTriangle (x + w * 0.5f, y + h * arrows.downTip, x + w * (1.0f - arrows.inset), y + h * 0.55f,
                   x + w * arrows.inset, y + h * 0.55f);

    // Arrows fade to 30% alpha while the box is disabled.
    g.setColour (box.findColour (ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath (p);
}

bool drawBarSlider (Graphics& g, int x, int y, int width, int height, float sliderPos, Slider::SliderStyle style,
                    Slider& slider, CentreBars centre)
{
    // Rotary and track styles are not drawn here. The false return leaves them to the caller.
    if (style != Slider::LinearBar && style != Slider::LinearBarVertical)
        return false;

    const bool vertical = style == Slider::LinearBarVertical;
    // Growth from the centre needs the "MID" component ID. Horizontal bars also need
    // centre.horizontal to be set.
    const bool fromCentre = slider.getComponentID() == centreBarId && (vertical || centre.horizontal);
    const float fx = (float)x, fy = (float)y, fw = (float)width, fh = (float)height;

    // Path::addRectangle accepts a negative extent, so a centre bar below (or
    // left of) the middle simply runs the other way.
    Path bar;
    // A vertical bar runs from the value down to the centre (h / 2 + offset) or to one pixel past
    // the bottom. With h = 100 and offset 0, sliderPos 30 gives height 20 from 30 to 50, while
    // sliderPos 70 gives -20 and runs up to 50.
    if (vertical)
        bar.addRectangle (fx, sliderPos, fw,
                          fromCentre ? fh / 2.0f + centre.verticalEndOffset - sliderPos : 1.0f + fh - sliderPos);
    else if (fromCentre)
        bar.addRectangle (fw / 2.0f, fy, sliderPos - fw / 2.0f, fh);
    else
        bar.addRectangle (fx, fy, sliderPos - fx, fh);

    g.setColour (slider.findColour (Slider::trackColourId));
    g.fillPath (bar);

    // The value marker is a 1-pixel line across the bar. It is filled with the background colour
    // and then outlined with a 2-pixel stroke in the thumb colour.
    const auto marker =
        vertical ? Rectangle<float> (fx, sliderPos, fw, 1.0f) : Rectangle<float> (sliderPos, fy, 1.0f, fh);
    g.setColour (slider.findColour (Slider::backgroundColourId));
    g.fillRect (marker);

    const auto thumb = slider.findColour (Slider::thumbColourId);
    g.setColour (thumb);
    g.drawRect (marker, 2.0f);

    // Centre bars also get a line at the middle, which marks the zero point.
    if (fromCentre)
        g.drawRect (vertical ? Rectangle<float> (fx, fh / 2.0f, fw, 1.0f) : Rectangle<float> (fw / 2.0f, fy, 1.0f, fh),
                    2.0f);

    // Returning true tells the caller the slider is fully drawn.
    return true;
}
} // namespace PeltoLookAndFeelDrawing
