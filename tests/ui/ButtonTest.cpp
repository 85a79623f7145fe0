/*
 * Tests the state index, colours, layout and hit areas of the custom buttons, the touch pad and
 * the slot LEDs. A test sizes a widget, puts it in one of six states through putInState, renders
 * it with widget_probe, then checks pixels at chosen points or the bounds and colours of its child
 * labels. The index runs from 0 to 5: off normal, off over and off down, then the same three with
 * the toggle on, as allStates lists them. The named colour constants are what the widgets paint
 * when no colours are set. distinct replaces them wherever a test must tell which colour role
 * painted a pixel.
 */
#include "WidgetProbe.h"
#include "support/MessagePump.h"
#include "gui/ui/PeltoCircleImageButton.h"
#include "gui/ui/PeltoImageButton.h"
#include "gui/ui/PeltoImageTextButton.h"
#include "gui/ui/PeltoPresetButton.h"
#include "gui/ui/PeltoPresetLeds.h"
#include "gui/ui/PeltoTouchPad.h"

#include <gtest/gtest.h>

using widget_probe::pixel;
using widget_probe::render;

namespace
{
// The colours the widgets paint without setColours; pixel checks compare against them exactly.
const juce::Colour white { 0xFFFFFFFF }, panel { 0xFF04283D }, darkest { 0xFF001C2D }, midBlue { 0xFF005586 };

// Seven colours that are all different, so a pixel tells which role painted it.
const StateColours distinct = StateColours::from (
    juce::Colour (0xFF100000), juce::Colour (0xFF200000), juce::Colour (0xFF300000), juce::Colour (0xFF000010),
    juce::Colour (0xFF000020), juce::Colour (0xFF000030), juce::Colour (0xFF004000));

// A fully opaque square, so any pixel inside the drawn picture shows the colour the button draws
// the picture in.
juce::Image solidPicture (int size = 8)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics (image).fillAll (juce::Colours::red);
    return image;
}

// Opaque in its upper half only, to see which way up it was drawn.
juce::Image upperHalfPicture()
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    // Only rows 0 to 3 are filled; rows 4 to 7 stay transparent.
    juce::Graphics (image).fillRect (0, 0, 8, 4);
    return image;
}

// One row of the state table: the expected index, with the toggle and mouse state that should
// produce it.
struct StateCase
{
    int state;
    bool toggled;
    juce::Button::ButtonState buttonState;
};

// The index is 3 when toggled, plus 0, 1 or 2 for normal, over or down.
const StateCase allStates[] = { { 0, false, juce::Button::buttonNormal }, { 1, false, juce::Button::buttonOver },
                                { 2, false, juce::Button::buttonDown },   { 3, true, juce::Button::buttonNormal },
                                { 4, true, juce::Button::buttonOver },    { 5, true, juce::Button::buttonDown } };

// The toggle is set without notification, so no click or onClick fires. setState then supplies the
// mouse part of the index.
void putInState (juce::Button& button, const StateCase& c)
{
    button.setToggleState (c.toggled, juce::dontSendNotification);
    button.setState (c.buttonState);
}

// Fails the test through EXPECT_NE when the child at index is not a Label.
juce::Label& childLabel (juce::Component& parent, int index)
{
    auto* label = dynamic_cast<juce::Label*> (parent.getChildComponent (index));
    EXPECT_NE (label, nullptr);
    return *label;
}
} // namespace

// Down wins over over: each row with both over and down true expects 2 or 5.
TEST (ButtonState, IndexFromToggleOverAndDownWithDownWinningOverOver)
{
    struct Row
    {
        bool on, over, down;
        int expected;
    };
    const Row rows[] = { { false, false, false, 0 }, { false, true, false, 1 }, { false, false, true, 2 },
                         { false, true, true, 2 },   { true, false, false, 3 }, { true, true, false, 4 },
                         { true, false, true, 5 },   { true, true, true, 5 } };
    for (const auto& r : rows)
        EXPECT_EQ (PeltoStateButton::stateIndex (r.on, r.over, r.down), r.expected) << r.on << r.over << r.down;
}

TEST (ButtonState, EveryButtonClassReportsTheStateItIsIn)
{
    PeltoCircleImageButton circle { {} };
    PeltoImageButton image { {} };
    PeltoImageTextButton imageText { "X", {} };
    PeltoPresetButton preset { "INIT" };
    PeltoTouchPad pad;
    // All five classes share PeltoStateButton, so a single loop checks that each one maps toggle
    // and mouse state to the same index.
    PeltoStateButton* buttons[] = { &circle, &image, &imageText, &preset, &pad };

    for (auto* button : buttons)
        for (const auto& c : allStates)
        {
            putInState (*button, c);
            EXPECT_EQ (button->getCurrentStateIndex(), c.state) << button->getName();
        }

    // Each constructor gives the component its class name.
    EXPECT_EQ (circle.getName(), "PeltoCircleImageButton");
    EXPECT_EQ (image.getName(), "PeltoImageButton");
    EXPECT_EQ (imageText.getName(), "PeltoImageTextButton");
    EXPECT_EQ (preset.getName(), "PeltoPresetButton");
    EXPECT_EQ (pad.getName(), "PeltoTouchPad");
}

TEST (ImageButton, FillAndPictureFollowTheStateColours)
{
    PeltoImageButton button { solidPicture() };
    button.setBounds (0, 0, 50, 50);
    button.setColours (distinct);

    // The three base roles are used only while off. Every toggled state uses the active colours,
    // whatever the mouse is doing.
    const juce::Colour fills[] = { distinct.normalFill, distinct.hoverFill,  distinct.activeFill,
                                   distinct.activeFill, distinct.activeFill, distinct.activeFill };
    const juce::Colour pictures[] = { distinct.normalText, distinct.hoverText,  distinct.activeText,
                                      distinct.activeText, distinct.activeText, distinct.activeText };
    for (const auto& c : allStates)
    {
        putInState (button, c);
        const auto image = render (button);
        // (5, 5) lies in the fill but outside the picture, (25, 25) in the middle of the picture,
        // and (0, 0) on the outline.
        EXPECT_EQ (image.getPixelAt (5, 5), fills[c.state]) << "state " << c.state;
        EXPECT_EQ (image.getPixelAt (25, 25), pictures[c.state]) << "state " << c.state;
        EXPECT_EQ (image.getPixelAt (0, 0), distinct.outline) << "state " << c.state;
    }
}

TEST (ImageButton, MarkerOnceShownStays)
{
    PeltoImageButton button { {} };
    button.setBounds (0, 0, 100, 100);
    // Before showMarker, (15, 25) shows the plain panel fill.
    EXPECT_EQ (pixel (button, 15, 25), panel);

    button.showMarker();
    EXPECT_EQ (pixel (button, 15, 25), midBlue) << "the marker disc, left of the \"!\"";

    // Moving through toggled-down and back to off-normal does not clear the marker.
    putInState (button, allStates[5]);
    putInState (button, allStates[0]);
    EXPECT_TRUE (button.isMarkerShown());
}

TEST (CircleImageButton, DefaultColoursByState)
{
    PeltoCircleImageButton button { solidPicture() };
    button.setBounds (0, 0, 120, 100);

    // Fill at a corner, stroke on the ring's left edge, picture at the centre.
    const juce::Colour fills[] = { panel, darkest, darkest, white, white, white };
    const juce::Colour strokes[] = { white, white, white, panel, panel, panel };
    for (const auto& c : allStates)
    {
        putInState (button, c);
        const auto image = render (button);
        EXPECT_EQ (image.getPixelAt (5, 5), fills[c.state]) << "state " << c.state;
        // On a toggled button, fill and stroke swap: a white fill with a panel-coloured ring and
        // picture.
        EXPECT_EQ (image.getPixelAt (30, 50), strokes[c.state]) << "state " << c.state;
        EXPECT_EQ (image.getPixelAt (60, 50), strokes[c.state]) << "state " << c.state;
        // (0, 50) lies outside the circle on its left edge; its colour is the same in every state.
        EXPECT_EQ (image.getPixelAt (0, 50), midBlue);
    }
}

TEST (CircleImageButton, FlippedDrawsThePictureUpsideDownButNotTheRing)
{
    PeltoCircleImageButton button { upperHalfPicture() };
    button.setBounds (0, 0, 120, 100);

    // The picture area is (42, 32, 35, 35): its upper and lower quarters.
    const auto upright = render (button);
    // Upright, the opaque upper half of the picture covers y = 38, and y = 62 shows the fill.
    EXPECT_EQ (upright.getPixelAt (60, 38), white);
    EXPECT_EQ (upright.getPixelAt (60, 62), panel);

    button.setFlipped (true);
    const auto flipped = render (button);
    EXPECT_EQ (flipped.getPixelAt (60, 38), panel);
    EXPECT_EQ (flipped.getPixelAt (60, 62), white);

    // Ring points on all four sides and both corners must match between the upright and flipped
    // renders; only the picture area changes.
    for (auto [x, y] : { std::pair { 30, 50 }, { 90, 50 }, { 60, 20 }, { 60, 80 }, { 0, 0 }, { 119, 99 } })
        EXPECT_EQ (flipped.getPixelAt (x, y), upright.getPixelAt (x, y)) << x << "," << y;
}

TEST (ImageTextButton, PictureMovesToTheMiddleWhenTheCaptionIsEmpty)
{
    PeltoImageTextButton button { "SYNTH", solidPicture() };
    button.setBounds (0, 0, 100, 100);
    // With a caption, the picture takes a 100 by 40 band from y = 20, so (50, 65) below it shows
    // the panel fill.
    EXPECT_EQ (button.getPictureArea(), juce::Rectangle<int> (0, 20, 100, 40));
    EXPECT_EQ (pixel (button, 50, 65), panel);

    button.setCaption ({});
    // Without a caption, the picture area becomes a centred 60 by 60 square. It covers (50, 65),
    // drawn there in the default picture colour, white.
    EXPECT_EQ (button.getPictureArea(), juce::Rectangle<int> (20, 20, 60, 60));
    EXPECT_EQ (pixel (button, 50, 65), white);
}

TEST (ImageTextButton, CaptionTakesThePictureColourOfTheStateAndIgnoresClicks)
{
    PeltoImageTextButton button { "SYNTH", solidPicture() };
    button.setBounds (0, 0, 100, 100);
    button.setColours (distinct);
    auto& caption = childLabel (button, 0);

    // For a 100 by 100 button the caption sits below the picture at (5, 70, 90, 20).
    EXPECT_EQ (caption.getBounds(), juce::Rectangle<int> (5, 70, 90, 20));
    bool takesClicks = true, childrenTakeClicks = true;
    // Both flags are written by reference. The caption must not take clicks, so clicks on it go to
    // the button.
    caption.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);

    const juce::Colour texts[] = { distinct.normalText, distinct.hoverText,  distinct.activeText,
                                   distinct.activeText, distinct.activeText, distinct.activeText };
    for (const auto& c : allStates)
    {
        putInState (button, c);
        // The label colour is read after each render, so it is expected to match the state once
        // painting has run.
        render (button);
        EXPECT_EQ (caption.findColour (juce::Label::textColourId), texts[c.state]) << "state " << c.state;
    }
}

TEST (PresetButton, LedsShowTheLowestFourBitsOfThePatchNumber)
{
    PeltoPresetButton button { "INIT" };
    button.setBounds (0, 0, 200, 140);

    // Centre (100, 70), ring radius 21: top, right, bottom, left.
    const juce::Point<int> leds[] = { { 100, 49 }, { 121, 70 }, { 100, 91 }, { 79, 70 } };
    struct Row
    {
        int number;
        bool lit[4];
    };
    // Bit 0 maps to the top LED and bit 3 to the left one. 5 = 0101 lights top and bottom, 10 =
    // 1010 lights right and left, and 16 has no low bits set, so all stay dark.
    const Row rows[] = { { 5, { true, false, true, false } },
                         { 15, { true, true, true, true } },
                         { 16, { false, false, false, false } },
                         { 10, { false, true, false, true } } };
    for (const auto& r : rows)
    {
        button.setSlotAndName (r.number, "PAD");
        const auto image = render (button);
        for (int bit = 0; bit < 4; ++bit)
            EXPECT_EQ (image.getPixelAt (leds[bit].x, leds[bit].y), r.lit[bit] ? white : panel)
                << "number " << r.number << " bit " << bit;
    }
}

TEST (PresetButton, BankModeChangesTheNumberTextOnlyOnTheNextUpdate)
{
    PeltoPresetButton button { "INIT" };
    button.setBounds (0, 0, 200, 140);
    // A new button shows number 0 and the name given to its constructor.
    EXPECT_EQ (button.getNumberText(), "0");
    EXPECT_EQ (button.getNameText(), "INIT");

    button.setBankMode (true);
    button.setSlotAndName (3, "BRASS");
    // Bank mode puts the bank name in front of the slot; before any setBankName that name is "BANK
    // 1".
    EXPECT_EQ (button.getNumberText(), "BANK 1 - 3");
    EXPECT_EQ (button.getNameText(), "BRASS");
    // The lead line's dot sits left in bank mode.
    EXPECT_EQ (pixel (button, 40, 70), white);
    EXPECT_EQ (pixel (button, 160, 70), panel);

    // Turning bank mode off moves the lead-line dot at once, but the number text keeps its bank
    // prefix until the next update.
    button.setBankMode (false);
    EXPECT_EQ (button.getNumberText(), "BANK 1 - 3");
    EXPECT_EQ (pixel (button, 40, 70), panel);
    EXPECT_EQ (pixel (button, 160, 70), white);

    // setBankName counts as an update: with bank mode off, the text falls back to the bare slot
    // "3".
    button.setBankName ("BANK 2");
    EXPECT_EQ (button.getNumberText(), "3");

    button.setBankMode (true);
    // With bank mode on, a new bank name rebuilds the prefix: "BANK 7 - 3".
    button.setBankName ("BANK 7");
    EXPECT_EQ (button.getNumberText(), "BANK 7 - 3");
}

TEST (PresetButton, FaceByStateAndMoveMode)
{
    PeltoPresetButton button { "INIT" };
    button.setBounds (0, 0, 200, 140);

    // Every state except off-normal paints the face at (5, 70) darkest, toggled or not.
    const juce::Colour fills[] = { panel, darkest, darkest, darkest, darkest, darkest };
    for (const auto& c : allStates)
    {
        putInState (button, c);
        EXPECT_EQ (pixel (button, 5, 70), fills[c.state]) << "state " << c.state;
    }

    // In move mode a toggled face turns white and the name label text takes the panel colour.
    // Hover stays darkest, and the outside corner stays midBlue.
    button.setMoveMode (true);
    EXPECT_TRUE (button.isMoveMode());
    putInState (button, allStates[3]);
    EXPECT_EQ (pixel (button, 5, 70), white);
    render (button);
    EXPECT_EQ (childLabel (button, 0).findColour (juce::Label::textColourId), panel);
    putInState (button, allStates[1]);
    EXPECT_EQ (pixel (button, 5, 70), darkest) << "move mode changes only the lit face";
    EXPECT_EQ (pixel (button, 0, 0), midBlue);
}

TEST (PresetButton, MoveModeShortensTheNumberLabel)
{
    PeltoPresetButton button { "INIT" };
    button.setBounds (0, 0, 210, 140); // q = 20
    auto& name = childLabel (button, 0);
    auto& number = childLabel (button, 1);

    // The name label covers the bottom band from y = 100, and the number label the top 40 pixels,
    // which move mode trims to 30 and normal mode restores.
    EXPECT_EQ (name.getBounds(), juce::Rectangle<int> (0, 100, 210, 50));
    EXPECT_EQ (number.getBounds(), juce::Rectangle<int> (0, 0, 210, 40));
    button.setMoveMode (true);
    EXPECT_EQ (number.getBounds(), juce::Rectangle<int> (0, 0, 210, 30));
    button.setMoveMode (false);
    EXPECT_EQ (number.getBounds(), juce::Rectangle<int> (0, 0, 210, 40));
}

TEST (TouchPad, OnlyTheInnerCircleTakesTheMouse)
{
    juce::Component parent;
    parent.setBounds (0, 0, 100, 100);
    parent.setVisible (true);
    PeltoTouchPad pad;
    parent.addAndMakeVisible (pad);
    pad.setBounds (0, 0, 100, 100);

    // Hits follow a circle around the centre. (50, 21) is just inside its top edge, while (22, 22)
    // lies inside the bounding square but outside the circle.
    EXPECT_TRUE (pad.hitTest (50, 50));
    EXPECT_TRUE (pad.hitTest (50, 21));
    EXPECT_FALSE (pad.hitTest (22, 22)) << "inside the square of the circle, outside the circle";
    EXPECT_FALSE (pad.hitTest (5, 5));
    // getComponentAt consults hitTest, so a miss on the pad falls through to the parent.
    EXPECT_EQ (parent.getComponentAt (50, 50), &pad);
    EXPECT_EQ (parent.getComponentAt (22, 22), &parent);
}

TEST (TouchPad, PaintsRingHoverAndPressedDiscAndNeverToggles)
{
    PeltoTouchPad pad;
    pad.setBounds (0, 0, 100, 100);
    pad.setCaption ("D#");
    EXPECT_EQ (pad.getCaption(), "D#");

    putInState (pad, allStates[0]);
    auto image = render (pad);
    // In the normal state only the ring at x = 20 is painted; the corners, the edge at (50, 10)
    // and the inside at (30, 50) stay fully transparent.
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "corners stay transparent";
    EXPECT_EQ (image.getPixelAt (50, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 50), white) << "the ring";
    EXPECT_EQ (image.getPixelAt (30, 50).getAlpha(), 0);

    putInState (pad, allStates[1]);
    image = render (pad);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    // Hover adds a fill with alpha 0x10 across the circle, while the corners stay transparent.
    EXPECT_EQ (image.getPixelAt (50, 10).getAlpha(), 0x10) << "the hover fill";
    EXPECT_EQ (image.getPixelAt (30, 50).getAlpha(), 0x10);
    EXPECT_EQ (image.getPixelAt (20, 50), white);

    putInState (pad, allStates[2]);
    image = render (pad);
    // When pressed, the inner disc is filled white, the outer ring stays, and the caption text
    // takes the panel colour.
    EXPECT_EQ (image.getPixelAt (30, 50), white) << "the pressed disc";
    EXPECT_EQ (image.getPixelAt (15, 50), white) << "the outer ring";
    EXPECT_EQ (childLabel (pad, 0).findColour (juce::Label::textColourId), panel);

    // A click fires onClick, yet the toggle state stays false afterwards, so the pad never latches
    // on.
    int clicks = 0;
    pad.onClick = [&clicks] { ++clicks; };
    pad.setState (juce::Button::buttonNormal);
    pad.triggerClick();
    EXPECT_TRUE (testing_support::pumpUntil ([&clicks] { return clicks == 1; }));
    EXPECT_FALSE (pad.getToggleState());
}

TEST (PresetLeds, ShowsTheLowestFourBitsAndIsRound)
{
    PeltoPresetLeds leds;
    leds.setBounds (0, 0, 100, 100);

    // Centre (50, 50), ring radius 25.
    const juce::Point<int> points[] = { { 50, 25 }, { 75, 50 }, { 50, 75 }, { 25, 50 } };
    // The masks give the expected lit bits: 6 = 0110 lights the right and bottom LEDs, and 16
    // lights none.
    for (auto [value, mask] : { std::pair { 5, 0b0101 }, { 15, 0b1111 }, { 16, 0 }, { 6, 0b0110 } })
    {
        leds.ledValue = value;
        const auto image = render (leds);
        for (int bit = 0; bit < 4; ++bit)
            EXPECT_EQ (image.getPixelAt (points[bit].x, points[bit].y), (mask >> bit) & 1 ? white : panel)
                << "value " << value << " bit " << bit;
        // The corner stays transparent in every case, so the LEDs paint a round shape.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    }

    // hitTest also rejects the corners, matching the round paint.
    EXPECT_TRUE (leds.hitTest (50, 50));
    EXPECT_FALSE (leds.hitTest (3, 3));
}
