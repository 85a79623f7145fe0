/*
 * Tests the three box sliders by calling their mouse and key handlers directly, then reading
 * values, listener calls, label text, layout and rendered pixels. The fixture gives each slider
 * 100 by 100 bounds and one shared listener, with box and text on 0..127 in steps of 1. Clicks
 * step the value in regions (the top corners of the box slider, the left or right half of the
 * others) and clamp to the range. A double-click on the number opens a text editor: the typed
 * number shows clamped in the label and is set only on return. Colours are read at pixel (50, 35)
 * for the fill and (0, 50) for the outline.
 */
#include "support/MessagePump.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoDetuneSlider.h"
#include "gui/ui/PeltoTextSlider.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace juce;
using ui_test::sameColour;

namespace
{
// Counts what a page would see.
struct RecordingListener final : Slider::Listener
{
    // Each value change appends the slider's value, so a test sees the order and count of changes.
    void sliderValueChanged (Slider* s) override { values.push_back (s->getValue()); }
    void sliderDragStarted (Slider*) override { ++dragsStarted; }
    void sliderDragEnded (Slider*) override { ++dragsEnded; }

    std::vector<double> values;
    int dragsStarted = 0, dragsEnded = 0;
};

// Returns the first TextEditor among the slider's children, and throws when there is none.
TextEditor& editorOf (Component& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* editor = dynamic_cast<TextEditor*> (child))
            return *editor;
    throw std::logic_error ("no editor");
}

void type (TextEditor& editor, juce_wchar character)
{
    // Sends one key with the character as both key code and text.
    editor.keyPressed (KeyPress (character, ModifierKeys(), character));
}

// The top corners of a box slider, and the two halves of the others.
const Point<float> topLeft { 10.0f, 10.0f }, topRight { 90.0f, 10.0f }, lowerMiddle { 50.0f, 70.0f };
// leftHalf and rightHalf sit at the same height as lowerMiddle, below the box slider's corner
// regions.
const Point<float> leftHalf { 20.0f, 70.0f }, rightHalf { 80.0f, 70.0f };

struct BoxSliders : ui_test::LookAndFeelFixture
{
    // All three get the same 100 by 100 size, so the points above land in the same place on each.
    // Detune's range is left as it is.
    BoxSliders()
    {
        for (Slider* s : std::initializer_list<Slider*> { &box, &text, &detune })
        {
            s->setBounds (0, 0, 100, 100);
            s->addListener (&listener);
        }
        box.setRange (0.0, 127.0, 1.0);
        text.setRange (0.0, 127.0, 1.0);
    }

    ~BoxSliders() override
    {
        // The listener is declared after the sliders, so it is destroyed before them. Removing it
        // here keeps the sliders from holding it after it is gone.
        for (Slider* s : std::initializer_list<Slider*> { &box, &text, &detune })
            s->removeListener (&listener);
    }

    // Double-clicks the number, then lets the editor settle: a person never
    // types before the message loop has run.
    void openEditor()
    {
        // A double-click, count 2, on the number below the corners.
        box.mouseDoubleClick (ui_test::mouseEvent (box, lowerMiddle, 2));
        // 20 ms of message loop lets the editor appear and take its text.
        testing_support::pumpFor (20);
    }

    PeltoBoxSlider box;
    PeltoTextSlider text;
    PeltoDetuneSlider detune;
    RecordingListener listener;
};

} // namespace

TEST_F (BoxSliders, ClicksStepInTheirRegionsAndClampAtTheRange)
{
    struct Case
    {
        const char* name;
        Slider& slider;
        double start;
        Point<float> at;
        double expected;
    };
    // Text steps by 8 a click. Box and detune keep their own steps.
    text.setClickStep (8);
    // Box: 1 a click at the top corners, held at 0 and 127, nothing below them. Text: 64 less 8 is
    // 56, and 124 plus 8 is 132, held at 127. Detune: 64 goes to 68, and from 2 a step down is
    // held at 0.
    const Case cases[] = {
        { "box, top left", box, 64, topLeft, 63 },
        { "box, top right", box, 64, topRight, 65 },
        { "box, top right at the maximum", box, 127, topRight, 127 },
        { "box, top left at the minimum", box, 0, topLeft, 0 },
        { "box, below the corners", box, 64, lowerMiddle, 64 },
        { "text, left half", text, 64, leftHalf, 56 },
        { "text, right half near the top", text, 124, rightHalf, 127 },
        { "detune, left half at 2", detune, 2, leftHalf, 0 },
        { "detune, right half", detune, 64, rightHalf, 68 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set without notification, so only the click can change the value.
        c.slider.setValue (c.start, dontSendNotification);
        ui_test::click (c.slider, c.at);
        EXPECT_EQ (c.slider.getValue(), c.expected);
    }
}

TEST_F (BoxSliders, ClickTellsListenersAValueBetweenDragStartAndEnd)
{
    box.setValue (10.0, dontSendNotification);
    ui_test::click (box, topRight);
    // One value, 10 + 1, with one drag start and one drag end around it.
    EXPECT_EQ (listener.values, std::vector<double> { 11.0 });
    EXPECT_EQ (listener.dragsStarted, 1);
    EXPECT_EQ (listener.dragsEnded, 1);
}

TEST_F (BoxSliders, DragThatEndsOverAStepRegionDoesNotAlsoStep)
{
    box.setValue (64.0, dontSendNotification);
    box.mouseEnter (ui_test::mouseEvent (box, lowerMiddle));
    box.mouseDown (ui_test::mouseEvent (box, lowerMiddle));
    // Drags to the top right with the down position kept at lowerMiddle, so the value rises by
    // dragging, not by a step.
    box.mouseDrag (ui_test::mouseEvent (box, topRight, lowerMiddle, 1, true));
    const double dragged = box.getValue();
    ASSERT_GT (dragged, 64.0);
    EXPECT_TRUE (box.isActive());

    // Released over the top-right step region: the value stays what the drag made, with no extra
    // step.
    box.mouseUp (ui_test::mouseEvent (box, topRight, lowerMiddle, 1, true));
    EXPECT_EQ (box.getValue(), dragged);
    EXPECT_FALSE (box.isActive());
}

TEST_F (BoxSliders, FillAndTextFollowHoverAndActiveStates)
{
    box.setValue (64.0, dontSendNotification);
    // Renders the box and reads one fill pixel.
    const auto fillAt = [this] { return ui_test::render (box).getPixelAt (50, 35); };

    // The normal state shows the panel fill.
    EXPECT_TRUE (sameColour (PeltoColours::panel, fillAt()));

    box.mouseEnter (ui_test::mouseEvent (box, lowerMiddle));
    // Hover darkens the fill.
    EXPECT_TRUE (sameColour (PeltoColours::darkest, fillAt()));

    // Moving the value under the mouse shows the active colours.
    box.mouseDown (ui_test::mouseEvent (box, lowerMiddle));
    // A 30-pixel drag upwards changes the value, which makes the box active.
    box.mouseDrag (ui_test::mouseEvent (box, lowerMiddle.translated (0, -30), lowerMiddle, 1, true));
    EXPECT_TRUE (sameColour (Colours::white, fillAt()));
    // Active text takes the panel colour, against the white fill.
    EXPECT_TRUE (sameColour (PeltoColours::panel, box.valueLabel.findColour (Label::textColourId)));

    // Leaving the box at x = 150, still without a mouse up, returns to the normal fill and white
    // text.
    box.mouseExit (ui_test::mouseEvent (box, { 150.0f, 50.0f }));
    EXPECT_TRUE (sameColour (PeltoColours::panel, fillAt()));
    EXPECT_TRUE (sameColour (Colours::white, box.valueLabel.findColour (Label::textColourId)));
    // The left-edge pixel is the outline.
    EXPECT_TRUE (sameColour (PeltoColours::midBlue, ui_test::render (box).getPixelAt (0, 50))) << "outline";
}

TEST_F (BoxSliders, SetColoursTakesTheSevenInOrder)
{
    const Colour c[7] = { Colours::red,  Colours::green,  Colours::blue,  Colours::yellow,
                          Colours::cyan, Colours::orange, Colours::purple };
    // Seven colours in this order: normal, hover and active fill, then normal, hover and active
    // text, then the outline.
    text.setColours (c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    const auto& s = text.getStateColours();
    EXPECT_EQ (s.normalFill, c[0]);
    EXPECT_EQ (s.hoverFill, c[1]);
    EXPECT_EQ (s.activeFill, c[2]);
    EXPECT_EQ (s.normalText, c[3]);
    EXPECT_EQ (s.hoverText, c[4]);
    EXPECT_EQ (s.activeText, c[5]);
    EXPECT_EQ (s.outline, c[6]);

    // The render uses them: the normal fill inside and the outline at the left edge.
    const auto image = ui_test::render (text);
    EXPECT_TRUE (sameColour (c[0], image.getPixelAt (50, 35)));
    EXPECT_TRUE (sameColour (c[6], image.getPixelAt (0, 50)));
}

TEST_F (BoxSliders, LayoutFollowsTheBoxSize)
{
    // At width 200, the title is inset 10 on each side, 180 wide at y 10. The value is inset 20,
    // 160 wide from y 40 to 90. Their fonts are 12 and 40 high.
    box.setBounds (0, 0, 200, 100);
    EXPECT_EQ (box.titleLabel.getBounds(), Rectangle<int> (10, 10, 180, 20));
    EXPECT_EQ (box.valueLabel.getBounds(), Rectangle<int> (20, 40, 160, 50));
    EXPECT_FLOAT_EQ (box.titleLabel.getFont().getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (box.valueLabel.getFont().getHeight(), 40.0f);
    // Neither label takes clicks, so mouse events reach the slider underneath.
    for (auto* label : { &box.titleLabel, &box.valueLabel })
    {
        bool self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }
}

TEST_F (BoxSliders, ValueLabelShowsNumbersWithoutTrailingZeros)
{
    // Whole numbers show without a decimal point.
    box.setValue (64.0, sendNotificationSync);
    EXPECT_EQ (box.valueLabel.getText(), "64");

    // An interval of 0 leaves the value continuous, so 0.5 shows as 0.5.
    box.setRange (0.0, 1.0, 0.0);
    box.setValueAndLabel (0.5, dontSendNotification);
    EXPECT_EQ (box.valueLabel.getText(), "0.5");
    // 7 is clamped to the range maximum of 1 first, and the label shows 1.
    box.setValueAndLabel (7.0, dontSendNotification);
    EXPECT_EQ (box.valueLabel.getText(), "1") << "shows what the slider holds";
}

TEST_F (BoxSliders, TypedValueOverTheRangeShowsTheMaximumAndReturnSetsIt)
{
    box.setValueAndLabel (64.0, dontSendNotification);
    openEditor();
    auto& editor = editorOf (box);
    ASSERT_TRUE (box.isEditing());
    EXPECT_EQ (editor.getText(), "64");
    EXPECT_TRUE (sameColour (Colours::white, ui_test::render (box).getPixelAt (50, 35))) << "active while editing";

    editor.selectAll(); // as taking the focus does
    // Each keystroke updates the label through the message loop: 2, then 20, then 200, which the
    // label shows clamped as 127.
    type (editor, '2');
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return box.valueLabel.getText() == "2"; }));
    type (editor, '0');
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return box.valueLabel.getText() == "20"; }));
    type (editor, '0');
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return box.valueLabel.getText() == "127"; }));
    // The editor's text is replaced by 127 as well.
    EXPECT_EQ (editor.getText(), "127");
    EXPECT_EQ (box.getValue(), 64.0) << "nothing is set while typing";

    // The editor holds at most three characters.
    type (editor, '5');
    testing_support::pumpFor (20);
    EXPECT_EQ (editor.getText(), "127") << "a fourth character is refused";

    // Return sets the value from the editor, ends editing and tells the listener.
    editor.keyPressed (KeyPress (KeyPress::returnKey));
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return !box.isEditing(); }));
    EXPECT_EQ (box.getValue(), 127.0);
    EXPECT_EQ (box.valueLabel.getText(), "127");
    EXPECT_EQ (listener.values.back(), 127.0);
}

TEST_F (BoxSliders, EscapeRestoresTheValueText)
{
    box.setValueAndLabel (64.0, dontSendNotification);
    openEditor();
    auto& editor = editorOf (box);
    editor.selectAll();
    type (editor, '1');
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return box.valueLabel.getText() == "1"; }));

    // Escape ends editing, puts back the text of the value held, and sets nothing.
    editor.keyPressed (KeyPress (KeyPress::escapeKey));
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return !box.isEditing(); }));
    EXPECT_EQ (box.valueLabel.getText(), "64");
    EXPECT_EQ (box.getValue(), 64.0);
    // No change reached the listener in the whole test.
    EXPECT_TRUE (listener.values.empty());
}

TEST_F (BoxSliders, TypedValueBelowTheMinimumSetsTheMinimum)
{
    // Raises the minimum to 10 so that a negative entry can be checked.
    box.setRange (10.0, 127.0, 1.0);
    box.setValueAndLabel (64.0, dontSendNotification);
    openEditor();
    auto& editor = editorOf (box);
    editor.selectAll();
    type (editor, '-');
    type (editor, '5');
    // -5 shows as 10, the minimum, before return sets it.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return box.valueLabel.getText() == "10"; }));
    editor.keyPressed (KeyPress (KeyPress::returnKey));
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return !box.isEditing(); }));
    EXPECT_EQ (box.getValue(), 10.0);
}

TEST_F (BoxSliders, DoubleClickOutsideTheNumberDoesNothing)
{
    box.setValue (64.0, dontSendNotification);
    // The top-left corner is a step region, not the number. The double-click neither opens the
    // editor nor steps.
    box.mouseDoubleClick (ui_test::mouseEvent (box, topLeft, 2));
    EXPECT_FALSE (box.isEditing());
    EXPECT_EQ (box.getValue(), 64.0);
}

TEST_F (BoxSliders, TextSliderShowsTheTextOfItsValue)
{
    // Item texts are set by value, and a value without a text shows an empty label.
    text.setItemText (0, "SAW");
    text.setItemText (1, "SQUARE");
    text.setItemText (3, "NOISE"); // 2 left without a text

    text.setValue (1.0, sendNotificationSync);
    EXPECT_EQ (text.valueLabel.getText(), "SQUARE");
    text.setValue (2.0, sendNotificationSync);
    EXPECT_EQ (text.valueLabel.getText(), "");
    text.setValueAndLabel (3.0);
    EXPECT_EQ (text.valueLabel.getText(), "NOISE");
    // Only the two setValue calls with sendNotificationSync reached the listener.
    EXPECT_TRUE (listener.values.size() == 2) << "setValueAndLabel is silent";
    // 50 has no item text.
    text.setValue (50.0, sendNotificationSync);
    EXPECT_EQ (text.valueLabel.getText(), "");

    // The font height is the proportion times the slider height: 0.25 × 100 = 25, then 0.25 × 60 =
    // 15 after the resize.
    text.setFontProportion (0.25f);
    EXPECT_FLOAT_EQ (text.valueLabel.getFont().getHeight(), 25.0f);
    text.setBounds (0, 0, 100, 60);
    EXPECT_FLOAT_EQ (text.valueLabel.getFont().getHeight(), 15.0f);
}

TEST_F (BoxSliders, DetuneTableRunsInFours)
{
    struct Row
    {
        int value;
        const char* upper;
        const char* lower;
    };
    // Sample rows of the detune slider's upper and lower texts.
    const Row rows[] = { { 0, "-4", "OCT" },  { 4, "-3", "MIN3" }, { 19, "-3", "OCT" },  { 47, "-1", "5TH" },
                         { 52, "-MIN3", "" }, { 63, "-5TH", "" },  { 64, "0", "" },      { 68, "MIN3", "" },
                         { 79, "5TH", "" },   { 80, "1", "OCT" },  { 103, "2", "MIN3" }, { 127, "3", "5TH" } };
    for (const auto& row : rows)
    {
        EXPECT_EQ (PeltoDetuneSlider::getUpperText (row.value), row.upper) << row.value;
        EXPECT_EQ (PeltoDetuneSlider::getLowerText (row.value), row.lower) << row.value;
    }
    // Values come in groups of four sharing one upper text. v & ~3 clears the two low bits, so 53
    // reads as 52, "-MIN3".
    for (int v = 0; v < 128; ++v)
        EXPECT_EQ (PeltoDetuneSlider::getUpperText (v), PeltoDetuneSlider::getUpperText (v & ~3)) << v;
    // 128 is past the table and gives an empty text.
    EXPECT_EQ (PeltoDetuneSlider::getUpperText (128), "");
}

TEST_F (BoxSliders, DetuneLabelsMoveAndShrinkForIntervalsUnderAnOctave)
{
    struct Case
    {
        int value;
        const char* upper;
        const char* lower;
        int upperY;
        float fontHeight;
    };
    // An interval name with no lower text drops to 25 high at y 40, a plain number keeps 40, and a
    // number with a lower text moves up to y 30.
    const Case cases[] = { { 52, "-MIN3", "", 40, 25.0f },
                           { 64, "0", "", 40, 40.0f },
                           { 68, "MIN3", "", 40, 25.0f },
                           { 0, "-4", "OCT", 30, 40.0f } };

    EXPECT_EQ (detune.titleLabel.getText(), "DETUNE");
    // Before any value is set, the lower label reads MAJ.
    EXPECT_EQ (detune.lowerLabel.getText(), "MAJ");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        detune.setValue (c.value, sendNotificationSync);
        EXPECT_EQ (detune.valueLabel.getText(), c.upper);
        EXPECT_EQ (detune.lowerLabel.getText(), c.lower);
        EXPECT_EQ (detune.valueLabel.getY(), c.upperY);
        EXPECT_FLOAT_EQ (detune.valueLabel.getFont().getHeight(), c.fontHeight);
    }

    // A value set from outside gets the same layout.
    detune.setValueAndLabel (56.0);
    // setValueAndLabel goes through the same layout: 56 shows -MAJ3 at the smaller font. 100 then
    // puts MIN3 in the lower label and moves the upper up to y 30.
    EXPECT_EQ (detune.valueLabel.getText(), "-MAJ3");
    EXPECT_FLOAT_EQ (detune.valueLabel.getFont().getHeight(), 25.0f);
    detune.setValueAndLabel (100.0);
    EXPECT_EQ (detune.lowerLabel.getText(), "MIN3");
    EXPECT_EQ (detune.valueLabel.getY(), 30);
}
