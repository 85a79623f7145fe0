/*
 * Checks the live-page knob, which holds two values and two names and shows and edits one pair
 * depending on its secondary mode. The fixture gives the knob a 0..127 range on a 140 x 140 square
 * and counts listener calls, so tests can tell a user's change from values set in code. Rendering
 * tests sample pixels at chosen radii and angles on the two rings to see which arc is drawn in
 * which colour.
 */
#include "gui/ui/PeltoLivePageSlider.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace juce;
using ui_test::sameColour;

namespace
{
struct CountingListener final : Slider::Listener
{
    // Counts every sliderValueChanged call on the knob.
    void sliderValueChanged (Slider*) override { ++changes; }
    int changes = 0;
};

struct LiveSliders : ui_test::LookAndFeelFixture
{
    LiveSliders()
    {
        knob.setRange (0.0, 127.0, 1.0);
        knob.setBounds (0, 0, 140, 140);
        knob.addListener (&listener);
    }
    // listener is declared after knob and is destroyed first. Removing it here keeps the knob from
    // holding a pointer to a destroyed listener.
    ~LiveSliders() override { knob.removeListener (&listener); }

    // No pictures, so the arcs can be seen.
    PeltoLivePageSlider knob { "CUTOFF", "RESO", {}, {} };
    CountingListener listener;
};

// A point in the middle of a ring, at an angle clockwise from 12 o'clock.
Point<int> onRing (float radius, float angle)
{
    // Centre of the 140-pixel square, rounded to a pixel. halfPi lands at 3 o'clock and pi at 6
    // o'clock.
    return Point<float> (70.0f, 70.0f).getPointOnCircumference (radius, angle).roundToInt();
}

// 140 / 3.5 − 3.5 puts the outer sample 36.5 px from the centre, and the inner one comes to 140 /
// 4.1 − 3.5 ≈ 30.6.
const float outerMiddle = 140.0f / 3.5f - 2.0f - 1.5f; // inside the 8 % band of the outer ring
const float innerMiddle = 140.0f / 4.1f - 2.0f - 1.5f;
} // namespace

TEST_F (LiveSliders, StartsOnThePrimaryValue)
{
    // By default the knob is in primary mode, with the primary name as its title and the value 0
    // shown as an integer.
    EXPECT_FALSE (knob.isSecondaryMode());
    EXPECT_EQ (knob.titleLabel.getText(), "CUTOFF");
    EXPECT_EQ (knob.valueLabel.getText(), "0");
    EXPECT_TRUE (sameColour (Colours::white, knob.getStateColours().hoverText));
    EXPECT_TRUE (sameColour (PeltoColours::darkest, knob.getStateColours().activeFill));
}

TEST_F (LiveSliders, ModeChoosesWhichValueTheKnobShowsAndEdits)
{
    // Values set in code do not reach the listener; the final count of 1 below depends on that.
    knob.setPrimaryValue (64.0);
    knob.setSecondaryValue (10.0);
    EXPECT_EQ (knob.getValue(), 64.0);
    EXPECT_EQ (knob.valueLabel.getText(), "64");

    // Switching mode swaps the value, the title and the value text together.
    knob.setSecondaryMode (true);
    EXPECT_EQ (knob.getValue(), 10.0);
    EXPECT_EQ (knob.titleLabel.getText(), "RESO");
    EXPECT_EQ (knob.valueLabel.getText(), "10");

    knob.setPrimaryName ("LFO");
    EXPECT_EQ (knob.titleLabel.getText(), "RESO") << "the primary name waits for its mode";

    // The user's change lands in the value being edited.
    knob.setValue (20.0, sendNotificationSync);
    EXPECT_EQ (knob.getSecondaryValue(), 20.0);
    EXPECT_EQ (knob.getPrimaryValue(), 64.0);
    EXPECT_EQ (knob.valueLabel.getText(), "20");

    knob.setSecondaryMode (false);
    EXPECT_EQ (knob.titleLabel.getText(), "LFO");
    EXPECT_EQ (knob.getValue(), 64.0);
    EXPECT_EQ (listener.changes, 1) << "only the user's change is announced";
}

TEST_F (LiveSliders, EditedRingIsDrawnInTheTextColourTheOtherDimmed)
{
    knob.setPrimaryValue (127.0);
    knob.setSecondaryValue (127.0);
    // Both values are at maximum, so both arcs pass 3 o'clock. Only the edited, outer one is
    // white; the other is the dimmed arc colour over the track.
    const auto threeOClock = MathConstants<float>::halfPi;

    auto image = ui_test::render (knob);
    const auto outer = image.getPixelAt (onRing (outerMiddle, threeOClock).x, onRing (outerMiddle, threeOClock).y);
    const auto inner = image.getPixelAt (onRing (innerMiddle, threeOClock).x, onRing (innerMiddle, threeOClock).y);
    EXPECT_TRUE (sameColour (Colours::white, outer));
    // The faint track is the panel colour with 10 % white on top, and the arcs are drawn over it.
    const auto track = PeltoColours::panel.overlaidWith (Colours::white.withAlpha (0.1f));
    EXPECT_TRUE (ui_test::nearColour (track.overlaidWith (PeltoLivePageSlider::inactiveArcColour), inner));

    // In secondary mode the inner ring becomes the white one.
    knob.setSecondaryMode (true);
    image = ui_test::render (knob);
    EXPECT_TRUE (sameColour (
        Colours::white, image.getPixelAt (onRing (innerMiddle, threeOClock).x, onRing (innerMiddle, threeOClock).y)));
}

TEST_F (LiveSliders, ArcsStopAtTheirValues)
{
    knob.setPrimaryValue (0.0);
    const auto at = onRing (outerMiddle, MathConstants<float>::halfPi);
    const auto track = PeltoColours::panel.overlaidWith (Colours::white.withAlpha (0.1f));
    // With primary 0 the 3 o'clock point shows only the track.
    EXPECT_TRUE (ui_test::nearColour (track, ui_test::render (knob).getPixelAt (at.x, at.y))) << "only the faint track";

    // The bottom of the dial, between its two ends, is never drawn.
    const auto bottom = onRing (outerMiddle, MathConstants<float>::pi);
    knob.setPrimaryValue (127.0);
    // Even at maximum the outer arc leaves 6 o'clock bare, so the panel shows through.
    EXPECT_TRUE (sameColour (PeltoColours::panel, ui_test::render (knob).getPixelAt (bottom.x, bottom.y)));
}

TEST_F (LiveSliders, PictureIsTintedWithTheTextColour)
{
    // A solid red picture and no name. The picture, near the top centre, must come out white, the
    // text colour, not red.
    Image red (Image::ARGB, 10, 10, true);
    Graphics (red).fillAll (Colours::red);
    knob.setPrimaryPicture (red);
    knob.setPrimaryName ({});
    knob.setPrimaryValue (0.0);

    const auto image = ui_test::render (knob);
    EXPECT_TRUE (sameColour (Colours::white, image.getPixelAt (70, 10)));
}
