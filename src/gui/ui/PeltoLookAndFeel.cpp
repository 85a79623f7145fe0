/*
 * The display look. The constructor loads an embedded typeface and a keyboard image, and
 * getTypefaceForFont returns that typeface for every font. The typeface cache is cleared when the
 * look is built and again when it is destroyed. Buttons, combo boxes, linear sliders and labels
 * get a DifferenceMark painted over them after their normal drawing. The scroll bar paints the
 * keyboard picture under its thumb, and popup menu items are drawn by hand rather than by V3.
 */
#include "gui/ui/PeltoLookAndFeel.h"

#include "BinaryData.h"
#include "gui/ui/DifferenceMark.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/PeltoLookAndFeelDrawing.h"
#include "gui/ui/PeltoLookAndFeel_DocumentWindowButton.h"

using namespace juce;

PeltoLookAndFeel::PeltoLookAndFeel()
    : displayTypeface (Typeface::createSystemTypefaceFor (BinaryData::neuropol_x_free_ttf,
                                                          (size_t)BinaryData::neuropol_x_free_ttfSize))
    , keyboardImage (ImageCache::getFromMemory (BinaryData::keyboard_png, BinaryData::keyboard_pngSize))
{
    using namespace PeltoColours;
    setColour (TreeView::selectedItemBackgroundColourId, Colour (0xFFF0F0F0));
    setColour (TextButton::buttonColourId, darkest);
    setColour (TextButton::buttonOnColourId, text);
    setColour (TextButton::textColourOffId, text);
    setColour (TextButton::textColourOnId, darkest);
    setColour (ComboBox::buttonColourId, darkest);
    setColour (TextEditor::outlineColourId, midBlue);
    setColour (TabbedButtonBar::tabOutlineColourId, Colour (0x66000000));
    setColour (TabbedComponent::outlineColourId, Colour (0x66000000));
    setColour (Slider::backgroundColourId, panel);
    setColour (Slider::trackColourId, darkest);
    setColour (Slider::thumbColourId, midBlue);
    setColour (Slider::textBoxOutlineColourId, midBlue);
    setColour (BubbleComponent::backgroundColourId, Colour (0xEEEEEEDD));
    setColour (ScrollBar::backgroundColourId, Colour (0xDDFFFFFF));
    setColour (ScrollBar::trackColourId, panel);
    setColour (ScrollBar::thumbColourId, translucentBlue);
    setColour (PopupMenu::backgroundColourId, panel);
    setColour (PopupMenu::textColourId, text);
    setColour (PopupMenu::headerTextColourId, text);
    setColour (PopupMenu::highlightedTextColourId, text);
    setColour (PopupMenu::highlightedBackgroundColourId, darkest);

    // Fonts resolved before this look existed are cached with another
    // typeface; once it is the default, every font must come from it.
    Typeface::clearTypefaceCache();
}

PeltoLookAndFeel::~PeltoLookAndFeel()
{
    // Cached fonts hold this typeface; drop them so text drawn afterwards asks
    // whichever look is the default then.
    Typeface::clearTypefaceCache();
}

// The Font argument is ignored: every name and style gets the one embedded typeface, while the
// size still comes from the Font.
Typeface::Ptr PeltoLookAndFeel::getTypefaceForFont (const Font&) { return displayTypeface; }

void PeltoLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto face = backgroundColour;

    // Hover and press share one shade here, and toggled-on buttons keep their colour. darkest
    // becomes panel, and any other colour becomes darkest.
    if ((shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown) && !button.getToggleState())
        face = backgroundColour == PeltoColours::darkest ? PeltoColours::panel : PeltoColours::darkest;

    PeltoLookAndFeelDrawing::drawFlatButtonFace (g, button, face, PeltoColours::midBlue);
}

Font PeltoLookAndFeel::getTextButtonFont (TextButton&, int buttonHeight)
{
    // Half the button height, capped at 14, as in the grey look.
    return Font (jmin (14.0f, (float)buttonHeight * 0.5f));
}

void PeltoLookAndFeel::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    PeltoLookAndFeelDrawing::drawTextButtonText (g, button, getTextButtonFont (button, button.getHeight()));
    // The mark is drawn after the text so it covers the whole button on top.
    DifferenceMark::paintIfSet (g, button, button.getLocalBounds().toFloat());
}

void PeltoLookAndFeel::drawScrollbar (Graphics& g, ScrollBar& scrollbar, int x, int y, int width, int height,
                                      bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                      bool isMouseDown)
{
    Path thumbPath;

    // With a thumb size of 0 the path stays empty, so the fill and stroke below draw nothing.
    if (thumbSize > 0)
    {
        // The vertical thumb uses a corner radius of half its width, which rounds its ends; the
        // horizontal thumb is a plain rectangle.
        if (isScrollbarVertical)
            thumbPath.addRoundedRectangle ((float)x, (float)thumbStartPosition, (float)width, (float)thumbSize,
                                           (float)width / 2.0f);
        else
            thumbPath.addRectangle ((float)thumbStartPosition, (float)y, (float)thumbSize, (float)height);
    }

    const auto area = Rectangle<int> (x, y, width, height);
    // Passing true lets a parent component's colour override the look's.
    g.setColour (scrollbar.findColour (ScrollBar::backgroundColourId, true));
    g.fillRect (area);

    const auto track = scrollbar.findColour (ScrollBar::trackColourId, true);
    g.setColour (track);
    // This overload stretches the keyboard picture to fill the whole bar, ignoring its aspect
    // ratio.
    g.drawImage (keyboardImage, area.toFloat());

    auto thumb = scrollbar.findColour (ScrollBar::thumbColourId, true);
    // Hovering or pressing raises the alpha by 30%, capped at 255: 100 becomes 130, and 200 would
    // be 260, so it stays at 255.
    if (isMouseOver || isMouseDown)
        thumb = thumb.withAlpha ((uint8)jmin (255, roundToInt (thumb.getAlpha() * 1.3f)));

    g.setColour (thumb);
    g.fillPath (thumbPath);
    g.setColour (track);
    // A 1-pixel outline in the track colour edges the thumb.
    g.strokePath (thumbPath, PathStrokeType (1.0f));
}

void PeltoLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    // A disabled editor gets no outline at all.
    if (editor.isEnabled())
    {
        // The 2-pixel focus ring is only for editable editors; read-only ones keep the plain
        // outline.
        if (editor.hasKeyboardFocus (true) && !editor.isReadOnly())
        {
            g.setColour (editor.findColour (TextEditor::focusedOutlineColourId));
            g.drawRect (0, 0, width, height, 2);
        }
        else
        {
            g.setColour (editor.findColour (TextEditor::outlineColourId));
            g.drawRect (0, 0, width, height);
        }
    }

    // The indents are reset on every outline paint, so any setIndents call made elsewhere is
    // overwritten with 10 and 10.
    editor.setIndents (10, 10);
}

void PeltoLookAndFeel::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    PeltoLookAndFeelDrawing::drawPopupMenuFrame (g, width, height, findColour (PopupMenu::backgroundColourId),
                                                 PeltoColours::midBlue);
}

void PeltoLookAndFeel::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator, bool isActive,
                                          bool isHighlighted, bool isTicked, bool hasSubMenu, const String& text,
                                          const String& shortcutKeyText, const Drawable* icon,
                                          const Colour* textColourToUse)
{
    // A separator is two 1-pixel lines at mid-height, dark then light, inset 5 pixels from each
    // side. In a 10-pixel row, 4 rows are skipped, so the lines land on rows 4 and 5.
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (Colour (0x66FFFFFF));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (PopupMenu::highlightedTextColourId));
    }
    else
    {
        // The caller's colour overrides the menu's text colour, but only for rows that are not
        // highlighted.
        g.setColour (textColourToUse != nullptr ? *textColourToUse : findColour (PopupMenu::textColourId));
    }

    // Opacity set after the colour dims everything drawn below, including the tick, the arrow and
    // the text.
    if (!isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // Keeps the text inside the row: in an 18-pixel row the font is at most about 13.8.
    const auto maxFontHeight = (float)area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // A wider margin than V2's keeps the ticks in proportion, but never one
    // that leaves no tick at all: a menu row is only about 18 pixels high.
    const auto iconArea =
        r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (juce::jmin (10, r.getHeight() / 4)).toFloat();

    if (icon != nullptr)
    {
        // onlyReduceInSize keeps a small icon at its own size instead of enlarging it.
        icon->drawWithin (g, iconArea, RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The unit tick shape is scaled into the icon area and keeps its proportions.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        // The arrow's width is cut from the right of the row so the text can't run under it. The
        // triangle points right and is 0.6 of its height wide.
        const auto x = (float)r.removeFromRight ((int)arrowH).getX();
        const auto halfH = (float)r.getCentreY();

        Path p;
        p.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (p);
    }

    r.removeFromRight (3);
    // drawFittedText keeps the item text on a single line.
    g.drawFittedText (text, r, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // The shortcut uses 75% of the height and 95% of the width, right-aligned in the same area
        // as the item text.
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, Justification::centredRight, true);
    }
}

void PeltoLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW,
                                     int buttonH, ComboBox& box)
{
    PeltoLookAndFeelDrawing::drawComboBox (g, width, height, { buttonX, buttonY, buttonW, buttonH }, box,
                                           { 0.4f, 0.35f, 0.65f });
    // The mark covers the whole box and is drawn after the box itself.
    DifferenceMark::paintIfSet (g, box, { 0.0f, 0.0f, (float)width, (float)height });
}

Font PeltoLookAndFeel::getComboBoxFont (ComboBox& box)
{
    // A quarter of the box height, capped at 15 and narrowed to 90% width.
    return Font (jmin (15.0f, (float)box.getHeight() * 0.25f)).withHorizontalScale (0.9f);
}

void PeltoLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float minSliderPos, float maxSliderPos, Slider::SliderStyle style,
                                         Slider& slider)
{
    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // These options differ from the grey look's { 1.0f, false }.
    if (!PeltoLookAndFeelDrawing::drawBarSlider (g, x, y, width, height, sliderPos, style, slider, { 0.0f, true }))
    {
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    }
    // Drawn last so the mark sits over both the bar and the fallback drawing.
    DifferenceMark::paintIfSet (g, slider, slider.getLocalBounds().toFloat());
}

void PeltoLookAndFeel::drawLabel (Graphics& g, Label& label)
{
    // V3 draws the label first, then the mark goes on top.
    LookAndFeel_V3::drawLabel (g, label);
    DifferenceMark::paintIfSet (g, label, label.getLocalBounds().toFloat());
}

Button* PeltoLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // release() gives up the smart pointer's ownership, so the raw button passes to the caller.
    return PeltoLookAndFeel_DocumentWindowButton::create (buttonType).release();
}
