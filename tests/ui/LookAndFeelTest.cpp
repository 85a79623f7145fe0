/*
 * Checks the fixture's blue look and the grey global look against each other and against JUCE's V3
 * look, covering colour ids, fonts, button faces, bars, scroll bars, combo boxes, menus and window
 * buttons. Most tests either call a look's draw method straight into an image prefilled with
 * magenta or render a component, then sample single pixels. Any pixel still magenta was not
 * touched. Expected colours come as ARGB values in a table or as named palette colours.
 */
#include "gui/ui/PeltoColours.h"
#include "gui/ui/PeltoGlobalLookAndFeel.h"
#include "gui/ui/PeltoLookAndFeel.h"
#include "support/MessagePump.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace juce;
using ui_test::sameColour;

namespace
{
// One colour id with its expected ARGB under the blue look and under the grey look. A zero in
// either column, not only grey, means the look must match V3, even when V3 leaves the colour
// unset.
struct ColourRow
{
    const char* name;
    int id;
    uint32 blue;
    uint32 grey; // 0 where the grey look keeps V3's own colour
};

const ColourRow colourTable[] = {
    { "TreeView selected item", TreeView::selectedItemBackgroundColourId, 0xFFF0F0F0, 0xFFF0F0F0 },
    { "TextButton face", TextButton::buttonColourId, 0xFF001C2D, 0xFF1A1A1A },
    { "TextButton face on", TextButton::buttonOnColourId, 0xFFFFFFFF, 0xFF000000 },
    { "TextButton text off", TextButton::textColourOffId, 0xFFFFFFFF, 0xFFFFFFFF },
    { "TextButton text on", TextButton::textColourOnId, 0xFF001C2D, 0xFFFFFFFF },
    { "ComboBox button", ComboBox::buttonColourId, 0xFF001C2D, 0xFF1A1A1A },
    { "TextEditor outline", TextEditor::outlineColourId, 0xFF005586, 0xFF505050 },
    { "Tab outline", TabbedButtonBar::tabOutlineColourId, 0x66000000, 0x66000000 },
    { "Tabbed component outline", TabbedComponent::outlineColourId, 0x66000000, 0x66000000 },
    { "Slider background", Slider::backgroundColourId, 0xFF04283D, 0xFF1A1A1A },
    { "Slider track", Slider::trackColourId, 0xFF001C2D, 0xFF2A2A2A },
    { "Slider thumb", Slider::thumbColourId, 0xFF005586, 0xFF505050 },
    { "Slider text box outline", Slider::textBoxOutlineColourId, 0xFF005586, 0xFF505050 },
    { "Bubble", BubbleComponent::backgroundColourId, 0xEEEEEEDD, 0xEEEEEEDD },
    { "ScrollBar background", ScrollBar::backgroundColourId, 0xDDFFFFFF, 0 },
    { "ScrollBar track", ScrollBar::trackColourId, 0xFF04283D, 0 },
    { "ScrollBar thumb", ScrollBar::thumbColourId, 0x70005586, 0x21000000 },
    { "PopupMenu background", PopupMenu::backgroundColourId, 0xFF04283D, 0xFF1A1A1A },
    { "PopupMenu text", PopupMenu::textColourId, 0xFFFFFFFF, 0xFFFFFFFF },
    { "PopupMenu header", PopupMenu::headerTextColourId, 0xFFFFFFFF, 0xFFFFFFFF },
    { "PopupMenu highlighted text", PopupMenu::highlightedTextColourId, 0xFFFFFFFF, 0xFFFFFFFF },
    { "PopupMenu highlight", PopupMenu::highlightedBackgroundColourId, 0xFF001C2D, 0xFF2A2A2A },
    { "ComboBox outline", ComboBox::outlineColourId, 0, 0xFFFFFFFF },
};

// Paints `paintFunction` into a fresh image of the given size over a known colour.
template <typename Fn> Image paintInto (int w, int h, Fn&& paintFunction, Colour under = Colours::magenta)
{
    // The image is cleared to transparent and then filled with under, so pixels the painter skips
    // keep that colour.
    Image image (Image::ARGB, w, h, true);
    Graphics g (image);
    g.fillAll (under);
    paintFunction (g);
    return image;
}

struct LookAndFeels : ui_test::LookAndFeelFixture
{
    PeltoGlobalLookAndFeel grey;
    LookAndFeel_V3 v3;
};
} // namespace

TEST_F (LookAndFeels, ColourIdsAreThePalette)
{
    // A colour a look leaves unset is compared as unset: JUCE asserts when asked for it.
    const auto colourOf = [] (const LookAndFeel& look, int id)
    { return look.isColourSpecified (id) ? std::optional<uint32> (look.findColour (id).getARGB()) : std::nullopt; };

    // Both looks are checked for each id. The ASSERT stops the whole test at the first row whose
    // set or unset state differs.
    for (const auto& row : colourTable)
    {
        SCOPED_TRACE (row.name);
        for (const auto& [listed, look] : { std::pair<uint32, const LookAndFeel*> { row.blue, &lookAndFeel },
                                            std::pair<uint32, const LookAndFeel*> { row.grey, &grey } })
        {
            // A zero entry is replaced by what V3 reports, as for the blue ComboBox outline and
            // the grey scroll bar background and track.
            const auto expected = listed != 0 ? std::optional<uint32> (listed) : colourOf (v3, row.id);
            const auto actual = colourOf (*look, row.id);
            ASSERT_EQ (expected.has_value(), actual.has_value());
            if (expected)
                EXPECT_TRUE (sameColour (Colour (*expected), Colour (*actual)));
        }
    }
}

TEST_F (LookAndFeels, EveryFontResolvesToTheDisplayTypefaceEvenUnderTheGreyLook)
{
    ASSERT_NE (lookAndFeel.getDisplayTypeface(), nullptr);
    // A positive width for a string shows that the typeface can lay out text.
    EXPECT_GT (lookAndFeel.getDisplayTypeface()->getStringWidth ("PELTO"), 0.0f);

    // Plain, bold and the default monospaced font all resolve to the same typeface object.
    for (auto font : { Font (12.0f), Font (20.0f, Font::bold), Font (Font::getDefaultMonospacedFontName(), 10.0f, 0) })
        EXPECT_EQ (font.getTypefacePtr(), lookAndFeel.getDisplayTypeface());

    // A label under the grey look draws exactly what one under the blue look draws.
    Label blue ({}, "WIZARD"), greyLabel ({}, "WIZARD");
    greyLabel.setLookAndFeel (&grey);
    for (auto* label : { &blue, &greyLabel })
    {
        label->setBounds (0, 0, 120, 30);
        label->setColour (Label::textColourId, Colours::white);
        label->setColour (Label::backgroundColourId, Colours::black);
    }
    const auto a = ui_test::render (blue), b = ui_test::render (greyLabel);
    // Counts every differing pixel over the 120 x 30 label; a single one fails.
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    greyLabel.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeels, BlueButtonFaceSwapsUnderTheMouseUnlessToggledOn)
{
    struct Case
    {
        const char* name;
        uint32 colour;
        bool over, down, toggled;
        uint32 expectedFace;
    };
    // The default face swaps to the hover colour under the mouse or when pressed. Any other colour
    // shows the default face under the mouse. A button toggled on keeps its colour.
    const Case cases[] = {
        { "default colour at rest", 0xFF001C2D, false, false, false, 0xFF001C2D },
        { "default colour under the mouse", 0xFF001C2D, true, false, false, 0xFF04283D },
        { "default colour pressed", 0xFF001C2D, false, true, false, 0xFF04283D },
        { "other colour under the mouse", 0xFF123456, true, false, false, 0xFF001C2D },
        { "toggled on under the mouse", 0xFFFFFFFF, true, false, true, 0xFFFFFFFF },
    };

    TextButton button ("B");
    button.setBounds (0, 0, 40, 20);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        button.setToggleState (c.toggled, dontSendNotification);
        const auto image = paintInto (
            40, 20,
            [&] (Graphics& g) { lookAndFeel.drawButtonBackground (g, button, Colour (c.colour), c.over, c.down); });
        // (20, 10) is the centre and row 0 is the outline, compared with alpha ignored. (2, 2)
        // must already be face colour, so the corners are square and the fill is flat.
        EXPECT_TRUE (sameColour (Colour (c.expectedFace), image.getPixelAt (20, 10)));
        EXPECT_TRUE (sameColour (PeltoColours::midBlue, image.getPixelAt (20, 0).withAlpha (1.0f)))
            << "outline at the top edge";
        EXPECT_TRUE (sameColour (Colour (c.expectedFace), image.getPixelAt (2, 2))) << "square corners, no gradient";
    }
}

TEST_F (LookAndFeels, GreyButtonPressedRuleWinsOverHover)
{
    struct Case
    {
        uint32 colour;
        bool over, down;
        uint32 expectedFace;
    };
    // Under the mouse the default face lightens and other colours show the default. When pressed
    // the default turns black and other colours take the lighter shade, so pressing beats hover.
    const Case cases[] = {
        { 0xFF1A1A1A, true, false, 0xFF2A2A2A },
        { 0xFF445566, true, false, 0xFF1A1A1A },
        { 0xFF1A1A1A, true, true, 0xFF000000 },
        { 0xFF445566, false, true, 0xFF2A2A2A },
    };

    TextButton button ("B");
    button.setBounds (0, 0, 40, 20);
    for (const auto& c : cases)
    {
        const auto image = paintInto (
            40, 20, [&] (Graphics& g) { grey.drawButtonBackground (g, button, Colour (c.colour), c.over, c.down); });
        EXPECT_TRUE (sameColour (Colour (c.expectedFace), image.getPixelAt (20, 10)));
    }
}

TEST_F (LookAndFeels, ButtonOnePixelWideOrHighDrawsNoBackground)
{
    TextButton button ("B");
    // A 1-pixel width or height leaves the magenta background at (0, 0) untouched.
    for (auto bounds : { Rectangle<int> (0, 0, 1, 20), Rectangle<int> (0, 0, 20, 1) })
    {
        button.setBounds (bounds);
        const auto image = paintInto (
            20, 20,
            [&] (Graphics& g) { lookAndFeel.drawButtonBackground (g, button, PeltoColours::darkest, true, false); });
        EXPECT_TRUE (sameColour (Colours::magenta, image.getPixelAt (0, 0)));
    }
}

TEST_F (LookAndFeels, ButtonFontIsCappedAt14Points)
{
    TextButton button;
    // Height 20 gives a 10-point font. Height 60 would give more but is capped at 14, in both
    // looks.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 60).getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (grey.getTextButtonFont (button, 60).getHeight(), 14.0f);
}

TEST_F (LookAndFeels, MenuAndComboFonts)
{
    ComboBox box;
    box.setBounds (0, 0, 100, 40);
    // The combo font follows the box height: 10 at height 40, squeezed to 90 % width, and 15 at
    // height 200.
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHorizontalScale(), 0.9f);
    box.setBounds (0, 0, 100, 200);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 15.0f);
}

TEST_F (LookAndFeels, CentreBarAtItsMiddleValueIsEmptyWithOneMarker)
{
    Slider bar (Slider::LinearBarVertical, Slider::NoTextBox);
    bar.setComponentID ("MID");
    bar.setRange (-10.0, 10.0);
    bar.setBounds (0, 0, 20, 100);

    // At 0 only a thin thumb marker is drawn, at the centre y 50; y 47 and y 53 already show
    // background.
    bar.setValue (0.0, dontSendNotification);
    auto image = ui_test::render (bar);
    const auto background = lookAndFeel.findColour (Slider::backgroundColourId);
    const auto thumb = lookAndFeel.findColour (Slider::thumbColourId);
    EXPECT_TRUE (sameColour (thumb, image.getPixelAt (10, 50)));
    for (int y : { 10, 30, 47, 53, 70, 90 })
        EXPECT_TRUE (sameColour (background, image.getPixelAt (10, y))) << "y " << y;

    // At the top the bar runs from the centre up, with no fill below the centre.
    bar.setValue (10.0, dontSendNotification);
    image = ui_test::render (bar);
    const auto track = lookAndFeel.findColour (Slider::trackColourId);
    // The track fills from y 10 to 47 above the centre, and y 70 below it stays background.
    for (int y : { 10, 30, 47 })
        EXPECT_TRUE (sameColour (track, image.getPixelAt (10, y))) << "y " << y;
    EXPECT_TRUE (sameColour (background, image.getPixelAt (10, 70)));

    // Below the middle the bar runs down from the centre.
    bar.setValue (-5.0, dontSendNotification);
    image = ui_test::render (bar);
    // −5 fills from y 50 down to 75, so y 60 is track and y 30 and y 90 are background.
    EXPECT_TRUE (sameColour (background, image.getPixelAt (10, 30)));
    EXPECT_TRUE (sameColour (track, image.getPixelAt (10, 60)));
    EXPECT_TRUE (sameColour (background, image.getPixelAt (10, 90)));
}

TEST_F (LookAndFeels, HorizontalCentreBarOnlyInTheBlueLook)
{
    Slider bar (Slider::LinearBar, Slider::NoTextBox);
    bar.setComponentID ("MID");
    bar.setRange (-10.0, 10.0);
    bar.setValue (5.0, dontSendNotification);
    bar.setBounds (0, 0, 100, 20);

    // 5 of −10..10 puts the end at x 75 of 100, so the fill spans 50..75. x 30 is empty panel and
    // x 60 is filled.
    auto image = ui_test::render (bar);
    EXPECT_TRUE (sameColour (PeltoColours::panel, image.getPixelAt (30, 10))) << "left of centre stays empty";
    EXPECT_TRUE (sameColour (PeltoColours::darkest, image.getPixelAt (60, 10)));

    // Under the grey look the same slider fills from the left edge, so x 30 is filled.
    bar.setLookAndFeel (&grey);
    image = ui_test::render (bar);
    EXPECT_TRUE (sameColour (PeltoColours::greyMid, image.getPixelAt (30, 10))) << "grey bars grow from the left";
    bar.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeels, HorizontalScrollThumbIsSquareVerticalIsRound)
{
    ScrollBar horizontal (false), vertical (true);
    horizontal.setBounds (0, 0, 200, 16);
    vertical.setBounds (0, 0, 16, 200);

    // The thumb's corner pixel: covered on the square thumb, untouched on the round one.
    const auto cornerChanged = [this] (ScrollBar& bar, bool isVertical, Point<int> corner)
    {
        // Draws the bar once with a 60-pixel thumb at 50 and once with no thumb, and reports
        // whether the given pixel differs.
        const auto draw = [&] (int thumbSize)
        {
            return paintInto (bar.getWidth(), bar.getHeight(),
                              [&] (Graphics& g)
                              {
                                  lookAndFeel.drawScrollbar (g, bar, 0, 0, bar.getWidth(), bar.getHeight(), isVertical,
                                                             50, thumbSize, false, false);
                              });
        };
        return draw (60).getPixelAt (corner.x, corner.y) != draw (0).getPixelAt (corner.x, corner.y);
    };
    // The horizontal thumb spans x 50..110 and covers its corner pixel (51, 1), so it is square.
    EXPECT_TRUE (cornerChanged (horizontal, false, { 51, 1 }));
    // The vertical thumb's corner at (1, 51) is untouched, so it is rounded, while its middle (8,
    // 60) is filled.
    EXPECT_FALSE (cornerChanged (vertical, true, { 1, 51 }));
    EXPECT_TRUE (cornerChanged (vertical, true, { 8, 60 })) << "the round thumb still covers its middle";
    // There are no arrow buttons, and the smallest vertical thumb is 5 px.
    EXPECT_FALSE (lookAndFeel.areScrollbarButtonsVisible());
    EXPECT_EQ (lookAndFeel.getMinimumScrollbarThumbSize (vertical), 5);
}

TEST_F (LookAndFeels, TextEditorIndentsBecomeTenAfterItsFirstPaint)
{
    TextEditor editor;
    // Indents set before painting are replaced by 10 and 10 once the look has painted the editor.
    editor.setIndents (2, 3);
    editor.setBounds (0, 0, 100, 30);
    ui_test::render (editor);
    EXPECT_EQ (editor.getLeftIndent(), 10);
    EXPECT_EQ (editor.getTopIndent(), 10);
}

TEST_F (LookAndFeels, ComboBoxArrowsAreSmallerInTheBlueLook)
{
    ComboBox box;
    box.setBounds (0, 0, 100, 40);
    box.setColour (ComboBox::arrowColourId, Colours::red);
    box.setColour (ComboBox::backgroundColourId, Colours::black);

    // Draws the box with its button at x 60..100 and counts strongly red pixels there. Only the
    // red arrow over black can produce them.
    const auto redPixels = [&] (LookAndFeel& laf)
    {
        const auto image =
            paintInto (100, 40, [&] (Graphics& g) { laf.drawComboBox (g, 100, 40, false, 60, 0, 40, 40, box); });
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 60; x < 100; ++x)
                count += image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getGreen() < 50 ? 1 : 0;
        return count;
    };
    const int blue = redPixels (lookAndFeel), greyCount = redPixels (grey);
    EXPECT_GT (blue, 0);
    // The blue look's arrow must cover fewer than a third of the grey arrow's red pixels, but must
    // not vanish.
    EXPECT_LT (blue * 3, greyCount);
}

TEST_F (LookAndFeels, PopupMenuOutlineColours)
{
    // In the blue look the edge at (0, 25) is midBlue and the inside is panel. In the grey look
    // the edge is white and the inside is greyDark.
    const auto blue = paintInto (50, 50, [&] (Graphics& g) { lookAndFeel.drawPopupMenuBackground (g, 50, 50); });
    EXPECT_TRUE (sameColour (PeltoColours::midBlue, blue.getPixelAt (0, 25)));
    EXPECT_TRUE (sameColour (PeltoColours::panel, blue.getPixelAt (25, 25)));

    const auto greyMenu = paintInto (50, 50, [&] (Graphics& g) { grey.drawPopupMenuBackground (g, 50, 50); });
    EXPECT_TRUE (sameColour (Colours::white, greyMenu.getPixelAt (0, 25)));
    EXPECT_TRUE (sameColour (PeltoColours::greyDark, greyMenu.getPixelAt (25, 25)));
}

// A menu row as high as the menu font makes it still shows its tick (the UI scale's menu marks the scale in force).
TEST_F (LookAndFeels, ATickedMenuRowShowsItsTick)
{
    // The row is 1.3 times the menu font height; with the 14-point font that is 18 px.
    const int h = roundToInt (lookAndFeel.getPopupMenuFont().getHeight() * 1.3f);
    auto row = [&] (bool ticked)
    {
        return paintInto (200, h,
                          [&] (Graphics& g)
                          {
                              g.fillAll (PeltoColours::panel);
                              lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, h }, false, true, false, ticked, false,
                                                             "150%", {}, nullptr, nullptr);
                          });
    };
    const auto ticked = row (true), plain = row (false);
    int differing = 0;
    // Compares only a left strip 5/4 of the row height wide (22 px at h 18). More than 4 differing
    // pixels count as a tick.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < (h * 5) / 4; ++x)
            differing += ticked.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 4);
}

TEST_F (LookAndFeels, TitleBarButtonsAreNamedAndMade)
{
    for (auto [type, name] :
         { std::pair { DocumentWindow::closeButton, "close" }, std::pair { DocumentWindow::minimiseButton, "minimise" },
           std::pair { DocumentWindow::maximiseButton, "maximise" } })
    {
        // The look returns a new button owned by the test. Its name identifies the kind, and its
        // centre must be painted.
        std::unique_ptr<Button> button (lookAndFeel.createDocumentWindowButton (type));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getName(), name);
        button->setBounds (0, 0, 24, 24);
        const auto image = ui_test::render (*button);
        EXPECT_GT (image.getPixelAt (12, 12).getAlpha(), 0);
    }
}
