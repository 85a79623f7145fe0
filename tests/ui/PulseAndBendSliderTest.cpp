/*
 * Checks the pulse-width and pitch-bend sliders without a window: each test sizes a slider, sets
 * its range and value or drives it with synthetic mouse events, and paints it into an image whose
 * pixels it reads. The fixture installs the application look before each test body runs. The bend
 * tests also watch a listener to see when a value change is announced.
 */
#include "support/MessagePump.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/PeltoPWSlider.h"
#include "gui/ui/PeltoPitchBendSlider.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
struct LastValueListener final : Slider::Listener
{
    // Keeps the value of the most recent notification, so the test can tell whether a change has
    // reached listeners yet.
    void sliderValueChanged (Slider* s) override { last = s->getValue(); }
    // 999 lies outside the bend range of -64 to 63, so no real notification can leave this value
    // behind.
    double last = 999.0;
};

struct PulseAndBend : ui_test::LookAndFeelFixture
{
};

// A pixel counts as lit when its alpha is above 128 of 255, so faint antialiased fringes do not
// count and untouched transparent background reads as unlit.
bool isLit (const Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha() > 128; }
} // namespace

TEST_F (PulseAndBend, PulseWidensFromNothingAt77ToHalfThePeriodAt127)
{
    PeltoPWSlider pulse;
    pulse.setRange (0.0, 127.0, 1.0);
    pulse.setBounds (0, 0, 60, 60);

    // 60 x 60: the period runs from x 21 to 39, the top line at y 22, the bottom at y 38.
    pulse.setValue (127.0, dontSendNotification);
    auto image = ui_test::render (pulse);
    EXPECT_TRUE (isLit (image, 25, 22)) << "high part";
    EXPECT_TRUE (isLit (image, 30, 30)) << "falling edge in the middle";
    EXPECT_TRUE (isLit (image, 36, 38)) << "low part";
    EXPECT_FALSE (isLit (image, 30, 10)) << "no background";

    // At 77 the high part has gone, so the point on the top line at x 25 is unlit while the bottom
    // line at x 36 stays lit.
    pulse.setValue (77.0, dontSendNotification);
    image = ui_test::render (pulse);
    EXPECT_FALSE (isLit (image, 25, 22));
    EXPECT_TRUE (isLit (image, 36, 38));
    EXPECT_TRUE (image.getPixelAt (36, 38).getBrightness() > 0.9f) << "drawn in white";
}

TEST_F (PulseAndBend, PulseDragCoversTheRangeIn50Pixels)
{
    PeltoPWSlider pulse;
    pulse.setRange (0.0, 127.0, 1.0);
    pulse.setBounds (0, 0, 60, 60);
    // With 50 pixels for the whole range, the 25 pixel upward drag from y 30 to y 5 moves by 127 ×
    // 25 / 50 = 63.5, which the step of 1 rounds to within one of that.
    EXPECT_EQ (pulse.getMouseDragSensitivity(), 50);

    pulse.setValue (0.0, dontSendNotification);
    ui_test::drag (pulse, { 30.0f, 30.0f }, { 30.0f, 5.0f });
    EXPECT_NEAR (pulse.getValue(), 63.5, 1.0);
    // A second equal drag adds about another 63.5 to roughly 64, which passes 127, so the value
    // stops at the maximum.
    ui_test::drag (pulse, { 30.0f, 30.0f }, { 30.0f, 5.0f });
    EXPECT_EQ (pulse.getValue(), 127.0);
}

TEST_F (PulseAndBend, BendSpringsBackToZeroAndTellsListenersLater)
{
    PeltoPitchBendSlider bend;
    LastValueListener listener;
    bend.setComponentID ("MID");
    bend.setRange (-64.0, 63.0, 1.0);
    bend.setBounds (0, 0, 20, 100);
    bend.addListener (&listener);

    // The press at y 50 is the middle of the 100 pixel height, and the drag moves 30 pixels
    // upward, which must raise the value above zero.
    bend.mouseDown (ui_test::mouseEvent (bend, { 10.0f, 50.0f }));
    bend.mouseDrag (ui_test::mouseEvent (bend, { 10.0f, 20.0f }, { 10.0f, 50.0f }, 1, true));
    ASSERT_GT (bend.getValue(), 0.0);
    // During the drag the listener is told at once, so it already holds the dragged value.
    ASSERT_EQ (listener.last, bend.getValue());

    bend.mouseUp (ui_test::mouseEvent (bend, { 10.0f, 20.0f }, { 10.0f, 50.0f }, 1, true));
    EXPECT_EQ (bend.getValue(), 0.0);
    // Right after release the value is already zero, but the listener still holds the dragged
    // value because the return to zero is announced through the message loop.
    EXPECT_NE (listener.last, 0.0) << "the spring-back is announced asynchronously";
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return listener.last == 0.0; }));
    // The listener is a local declared after the slider, so it is destroyed first; removing it
    // here keeps the slider from holding a pointer to it.
    bend.removeListener (&listener);
}

TEST_F (PulseAndBend, BendIsDrawnAsACentreBar)
{
    PeltoPitchBendSlider bend;
    bend.setComponentID ("MID");
    // With -64 to 64 the centre value 0 falls in the middle of the 100 pixel height, at y 50; y 40
    // is above that row and y 70 below it, so a positive value of 32 should cover the first and
    // leave the second in the panel colour.
    bend.setRange (-64.0, 64.0, 1.0);
    bend.setBounds (0, 0, 20, 100);
    bend.setValue (32.0, dontSendNotification);

    const auto image = ui_test::render (bend);
    EXPECT_TRUE (ui_test::sameColour (PeltoColours::darkest, image.getPixelAt (10, 40))) << "bar above the centre";
    EXPECT_TRUE (ui_test::sameColour (PeltoColours::panel, image.getPixelAt (10, 70))) << "nothing below it";
}
