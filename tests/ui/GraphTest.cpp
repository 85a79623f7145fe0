/*
 * Drives the envelope and filter graph components through synthetic pointer moves, presses, drags,
 * wheel events and renders, then checks the geometry, curve paths, hover flags, pixels and slider
 * values that result. Each fixture wires 0..100 or 0..127 sliders into a 440 x 240 graph, so every
 * expected coordinate can be worked out by hand from the slider values and the 20-pixel margin.
 * The graphs read their sliders to build geometry and write back to them when a handle is dragged.
 * Most tests therefore set a slider, call updateCurve when the change was silent, act, and read
 * the slider again. Hover decides which handle a press grabs, so drags begin with moves.
 */
#include "WidgetProbe.h"
#include "support/MessagePump.h"
#include "gui/ui/PeltoEnvelopeGraph.h"
#include "gui/ui/PeltoFilterGraph.h"

#include <gtest/gtest.h>

namespace mouse = widget_probe;

namespace
{
// A slider that starts at the given value with step 1 and sends no notification. The graph sees
// the value only when the slider is wired in or the graph rebuilds. The step also rounds dragged
// positions to whole values, which the exact EXPECT_EQ checks rely on.
struct PageSlider : juce::Slider
{
    PageSlider (double maximum, double value)
    {
        setRange (0.0, maximum, 1.0);
        setValue (value, juce::dontSendNotification);
    }
};

// Returns the path's first vertex, or the origin for an empty path. Tests pair it with
// getCurrentPosition to pin both ends of a curve.
juce::Point<float> firstPoint (const juce::Path& path)
{
    juce::Path::Iterator it (path);
    return it.next() ? juce::Point<float> { it.x1, it.y1 } : juce::Point<float>();
}

// The page's side: sliders 0..100 so a proportion reads as a percentage. The graph is
// 440 x 240, so its area is (20, 20, 400, 200) and each quarter is 100 pixels wide.
struct EnvelopeFixture : ::testing::Test
{
    EnvelopeFixture()
    {
        graph.setBounds (0, 0, 440, 240);
        graph.setInverted (false);
        graph.setAttackSlider (&attack);
        graph.setDecaySlider (&decay);
        graph.setSustainSlider (&sustain);
        graph.setReleaseSlider (&release);
    }

    // Hover first, then press and drag: the handle is chosen by the hover. A real pointer
    // arrives at a handle with more than one move.
    void dragFrom (float x, float y, float toX, float toY)
    {
        // Two moves at the same spot: the held-attack rule tested below can withhold a handle for
        // one move, so the second move settles the hover before the press.
        mouse::move (graph, x, y);
        mouse::move (graph, x, y);
        mouse::down (graph, x, y);
        mouse::drag (graph, toX, toY);
        mouse::up (graph, toX, toY);
    }

    // Out of 100 these put the attack line at x 70, the decay at 90, the sustain level at y 170
    // and the release at 360.
    PageSlider attack { 100, 50 }, decay { 100, 20 }, sustain { 100, 25 }, release { 100, 40 };
    PeltoEnvelopeGraph graph;
};
} // namespace

TEST_F (EnvelopeFixture, GeometryFromTheSliders)
{
    // Worked numbers: attack 50 of 100 is 50 px from x 20, giving 70, and decay 20 more gives 90.
    // The sustain end sits three quarters in, at 320, and release 40 more gives 360. Sustain 25 %
    // of the 200-pixel height above the bottom 220 gives 170.
    auto g = graph.getGeometry();
    EXPECT_FLOAT_EQ (g.attackX, 70.0f);
    EXPECT_FLOAT_EQ (g.decayX, 90.0f);
    EXPECT_FLOAT_EQ (g.sustainEndX, 320.0f);
    EXPECT_FLOAT_EQ (g.releaseX, 360.0f);
    EXPECT_FLOAT_EQ (g.sustainY, 170.0f);
    EXPECT_FLOAT_EQ (g.baseY, 220.0f);
    EXPECT_FLOAT_EQ (g.peakY, 20.0f);
    // The curve starts at the area's bottom-left corner and ends on the baseline at the release
    // point.
    EXPECT_EQ (firstPoint (graph.getCurve()), juce::Point<float> (20.0f, 220.0f));
    EXPECT_EQ (graph.getCurve().getCurrentPosition(), juce::Point<float> (360.0f, 220.0f));

    // Inverting swaps base and peak, so the 25 % sustain is measured down from the top: 20 + 50 =
    // 70.
    graph.setInverted (true);
    g = graph.getGeometry();
    EXPECT_FLOAT_EQ (g.sustainY, 70.0f);
    EXPECT_FLOAT_EQ (g.baseY, 20.0f);
    EXPECT_FLOAT_EQ (g.peakY, 220.0f);
    EXPECT_EQ (firstPoint (graph.getCurve()), juce::Point<float> (20.0f, 20.0f));
}

TEST_F (EnvelopeFixture, SliderChangesRebuildTheCurve)
{
    // A synchronous notification rebuilds the graph at once. Release 100 ends the curve at the
    // area's right edge, 320 + 100 = 420.
    release.setValue (100, juce::sendNotificationSync);
    EXPECT_EQ (graph.getCurve().getCurrentPosition(), juce::Point<float> (420.0f, 220.0f));

    // Changed silently, the page asks for the rebuild itself.
    release.setValue (0, juce::dontSendNotification);
    graph.updateCurve();
    // With release 0 the curve ends right at the sustain end, 320.
    EXPECT_EQ (graph.getCurve().getCurrentPosition(), juce::Point<float> (320.0f, 220.0f));
}

TEST_F (EnvelopeFixture, HoverPicksTheHandleUnderThePointer)
{
    using H = PeltoEnvelopeGraph::Handles;
    // Each row holds a pointer position, the handle flags expected there and a label for the
    // failure message. The labels fix the flag order: attack, decay, peak, sustain level, sustain
    // end, decay corner, release.
    struct Row
    {
        float x, y;
        H expected;
        const char* what;
    };
    // Attack at x 70, decay at 90, sustain level at y 170, sustain end at 320, release at 360.
    const Row rows[] = {
        { 66, 120, { true, false, false, false, false, false, false }, "attack" },
        { 94, 120, { false, true, false, false, false, false, false }, "decay" },
        { 94, 172, { false, true, false, false, false, true, false }, "decay with its corner" },
        { 70, 25, { true, false, true, false, false, false, false }, "attack with the peak" },
        { 200, 165, { false, false, false, true, false, false, false }, "sustain level" },
        { 325, 100, { false, false, false, false, true, false, false }, "sustain end" },
        { 355, 100, { false, false, false, false, false, false, true }, "release" },
        { 200, 100, {}, "nothing" },
    };
    // The rows show hit zones a few pixels either side of each line. A point near two features
    // sets both flags, and (200, 100), away from every line, sets none.
    for (const auto& r : rows)
    {
        mouse::move (graph, 200, 100); // start every row from no handle
        mouse::move (graph, r.x, r.y);
        EXPECT_TRUE (graph.getHandles() == r.expected) << r.what;
    }

    // Leaving the component clears the hover, wherever it was set.
    mouse::move (graph, 66, 120);
    mouse::exit (graph);
    EXPECT_FALSE (graph.getHandles().any());
}

TEST_F (EnvelopeFixture, HeldAttackKeepsThePointerFromTheDecayForOneMove)
{
    decay.setValue (10, juce::dontSendNotification); // decay at x 80
    graph.updateCurve();

    // At 72 the attack line at 70 is nearest. Moving to 78 leaves the attack's zone and comes
    // close to the decay at 80, yet no handle is taken on that move.
    mouse::move (graph, 72, 120);
    ASSERT_TRUE (graph.getHandles().attack);
    mouse::move (graph, 78, 120);
    EXPECT_FALSE (graph.getHandles().attack);
    EXPECT_FALSE (graph.getHandles().decay) << "the attack was held on the previous move";
    // A second move at the same spot takes the decay, so the hold lasts one move.
    mouse::move (graph, 78, 120);
    EXPECT_TRUE (graph.getHandles().decay);
}

TEST_F (EnvelopeFixture, DraggingEachHandleWritesItsSlider)
{
    // Dragging 25 px right of the attack line at 70 adds 25 to 50, giving 75.
    dragFrom (70, 120, 95, 120);
    EXPECT_EQ (attack.getValue(), 75);

    dragFrom (115, 120, 135, 120); // decay now starts at the attack's 95
    // Decay was 20, so its line was at 95 + 20 = 115. Dragging 20 px further gives 40.
    EXPECT_EQ (decay.getValue(), 40);

    // The release line is at 320 + 40 = 360. Moving it 40 px to 400 gives 80.
    dragFrom (360, 100, 400, 100);
    EXPECT_EQ (release.getValue(), 80);

    // Moving from the sustain line at 170 up to 70 puts it 150 px above the bottom, 150 / 200 of
    // the height: 75.
    dragFrom (200, 170, 200, 70);
    EXPECT_EQ (sustain.getValue(), 75);

    dragFrom (320, 70, 320, 220); // sustain end moves the level too
    // The sustain line was at y 70 (sustain 75), and dropping it to the bottom 220 sets 0.
    EXPECT_EQ (sustain.getValue(), 0);

    // Dragging past the quarter's end clamps at the maximum.
    dragFrom (400, 100, 1000, 100);
    EXPECT_EQ (release.getValue(), 100);
}

TEST_F (EnvelopeFixture, DecayCornerMovesDecayAndSustainTogether)
{
    dragFrom (92, 172, 120, 120); // corner at (90, 170)
    // The corner writes both sliders. Decay runs from attack x 70 to 120, giving 50, and sustain
    // is (220 − 120) / 200, giving 50 %. The attack is untouched.
    EXPECT_EQ (decay.getValue(), 50);
    EXPECT_EQ (sustain.getValue(), 50);
    EXPECT_EQ (attack.getValue(), 50);
}

TEST_F (EnvelopeFixture, InvertedSustainDragsDownwards)
{
    graph.setInverted (true); // sustain 25 is at y 70
    // When inverted, height counts down from the top: (170 − 20) / 200 = 75 %.
    dragFrom (200, 70, 200, 170);
    EXPECT_EQ (sustain.getValue(), 75);
}

TEST_F (EnvelopeFixture, PeakDragPinsTheAttackAndKeepsTheDecayEndInPlace)
{
    decay.setValue (80, juce::dontSendNotification); // decay end at x 150
    graph.updateCurve();
    // (70, 25) lies on the attack line near the peak. The press must grab the peak.
    mouse::move (graph, 70, 25);
    ASSERT_TRUE (graph.getHandles().peak);
    mouse::down (graph, 70, 25);

    // x 200 is past the end of the attack's quarter at 120, so the attack clamps to 100. The decay
    // shrinks to 150 − 120 = 30, so the decay end stays at 150.
    mouse::drag (graph, 200, 25); // beyond the attack quarter
    EXPECT_EQ (attack.getValue(), 100);
    EXPECT_EQ (decay.getValue(), 30);
    EXPECT_FLOAT_EQ (graph.getGeometry().decayX, 150.0f);

    // Back at x 60 the attack is 40 and the decay grows to 150 − 60 = 90.
    mouse::drag (graph, 60, 25);
    EXPECT_EQ (attack.getValue(), 40);
    EXPECT_EQ (decay.getValue(), 90);
    EXPECT_FLOAT_EQ (graph.getGeometry().decayX, 150.0f);

    // At x 5 the attack clamps to 0 (x 20). Keeping the end at 150 would need decay 130, which is
    // beyond the slider's maximum.
    mouse::drag (graph, 5, 25); // left of the graph
    EXPECT_EQ (attack.getValue(), 0);
    EXPECT_EQ (decay.getValue(), 100) << "the decay cannot reach: it clamps";
    mouse::up (graph, 5, 25);
}

TEST_F (EnvelopeFixture, DragWritesReachThePagesListenerAsynchronously)
{
    int notified = 0;
    attack.onValueChange = [&notified] { ++notified; };
    dragFrom (70, 120, 90, 120);
    // The drag writes the attack slider, but the listener runs only once the message loop is
    // pumped, so the count is still 0 straight after the drag.
    EXPECT_EQ (notified, 0);
    // Once messages are pumped the count must reach 1.
    EXPECT_TRUE (testing_support::pumpUntil ([&notified] { return notified == 1; }));
}

TEST (EnvelopeGraph, WithoutSlidersEverythingSitsLeftAndDragsDoNothing)
{
    PeltoEnvelopeGraph graph;
    graph.setBounds (0, 0, 440, 240);
    // With no sliders wired, attack and decay sit at the left edge x 20, release sits at the
    // sustain end 320, and the sustain level is at the top, y 20.
    const auto g = graph.getGeometry();
    EXPECT_FLOAT_EQ (g.attackX, 20.0f);
    EXPECT_FLOAT_EQ (g.decayX, 20.0f);
    EXPECT_FLOAT_EQ (g.releaseX, 320.0f);
    EXPECT_FLOAT_EQ (g.sustainY, 20.0f);

    // Presses on the attack, the sustain end and the top edge, each dragged 50 px up and right,
    // must leave the geometry unchanged and the graph still paintable.
    for (auto [x, y] : { std::pair { 20.0f, 210.0f }, { 320.0f, 100.0f }, { 200.0f, 20.0f } })
    {
        mouse::move (graph, x, y);
        mouse::down (graph, x, y);
        mouse::drag (graph, x + 50, y - 50);
        mouse::up (graph, x + 50, y - 50);
    }
    widget_probe::render (graph);
    EXPECT_FLOAT_EQ (graph.getGeometry().attackX, 20.0f);
}

TEST (EnvelopeGraph, OnlyTheGraphAreaTakesTheMouse)
{
    PeltoEnvelopeGraph graph;
    graph.setBounds (0, 0, 440, 240);
    // Only the 400 x 200 area takes the mouse. Its corners (20, 20) and (419, 219) are in, and the
    // left and bottom 20-pixel margins are out.
    EXPECT_TRUE (graph.hitTest (20, 20));
    EXPECT_TRUE (graph.hitTest (419, 219));
    EXPECT_FALSE (graph.hitTest (10, 100));
    EXPECT_FALSE (graph.hitTest (200, 230));
}

TEST_F (EnvelopeFixture, PaintsDotsAndTheActiveHandlesCursor)
{
    const juce::Colour white { 0xFFFFFFFF };
    // With the fixture values the peak dot sits at (70, 20) and the release dot at (360, 220). The
    // sampled pixels lie just inside them, and x 250 is in the sustain span, away from any dot.
    auto image = widget_probe::render (graph);
    EXPECT_EQ (image.getPixelAt (70, 22), white) << "peak dot";
    EXPECT_EQ (image.getPixelAt (360, 219), white) << "release dot";
    EXPECT_EQ (image.getPixelAt (20, 100), juce::Colour (0xFF005586)) << "frame";
    EXPECT_NE (image.getPixelAt (250, 100), white);

    // Sustain end: a white cursor through the whole height inside a highlight band.
    const auto lineBefore = image.getPixelAt (320, 100), bandBefore = image.getPixelAt (314, 100);
    // (325, 100) hovers the sustain end at x 320. Afterwards its line must be clearly brighter and
    // the band pixel at 314 must change.
    mouse::move (graph, 325, 100);
    image = widget_probe::render (graph);
    EXPECT_GT (image.getPixelAt (320, 100).getPerceivedBrightness(), lineBefore.getPerceivedBrightness() + 0.2f);
    EXPECT_NE (image.getPixelAt (314, 100), bandBefore);
    // A second render in the same hover state gives the same pixel at x 300.
    EXPECT_EQ (image.getPixelAt (300, 100), widget_probe::render (graph).getPixelAt (300, 100));
}

namespace
{
// Sliders 0..127 as the filter page has them; graph 440 x 240: area (20, 20, 400, 200),
// mid-height 120, bottom 220.
struct FilterFixture : ::testing::Test
{
    // Cutoff 127, resonance 0 and morph 0 start the handle at the right edge x 420, at mid-height
    // 120.
    FilterFixture()
    {
        graph.setBounds (0, 0, 440, 240);
        graph.setCutoffSlider (&cutoff);
        graph.setResonanceSlider (&resonance);
        graph.setMorphSlider (&morph);
    }

    // Morph goes in silently and is followed by an explicit rebuild, so each call leaves the curve
    // current without relying on a listener.
    void setMorph (double value)
    {
        morph.setValue (value, juce::dontSendNotification);
        graph.updateCurve();
    }

    PageSlider cutoff { 127, 127 }, resonance { 127, 0 }, morph { 127, 0 };
    PeltoFilterGraph graph;
};
} // namespace

TEST_F (FilterFixture, PeakFromCutoffAndResonance)
{
    // Cutoff 127 of 127 maps to the area's right edge, 420. Resonance 0 leaves the peak at
    // mid-height 120 with half-width 16, while full resonance lifts it to the top, 20, and narrows
    // it to 1.
    auto g = graph.getGeometry();
    EXPECT_FLOAT_EQ (g.cutoffX, 420.0f);
    EXPECT_FLOAT_EQ (g.peakY, 120.0f);
    EXPECT_FLOAT_EQ (g.peakHalfWidth, 16.0f);

    cutoff.setValue (0, juce::sendNotificationSync);
    resonance.setValue (127, juce::sendNotificationSync);
    g = graph.getGeometry();
    EXPECT_FLOAT_EQ (g.cutoffX, 20.0f);
    EXPECT_FLOAT_EQ (g.peakY, 20.0f);
    EXPECT_FLOAT_EQ (g.peakHalfWidth, 1.0f);
}

TEST_F (FilterFixture, MorphSelectsLowPassBandPassOrHighPass)
{
    cutoff.setValue (63.5, juce::dontSendNotification); // cutoff slider snaps to 64
    // Cutoff 64 of 127 across 400 px from x 20 gives about 221.6.
    const float cx = 64.0f / 127.0f * 400.0f + 20.0f;

    // Morph 62 is still low-pass. The skirt grows toward 90 as 62 × 30 / 63 + 60 ≈ 89.5. The curve
    // runs from the bottom at cx + skirt left to x 0, ending at (62 × 0.5 / 63 + 0.5) × 200 + 20 ≈
    // 218.4.
    setMorph (62);
    const float skirt62 = 62.0f * 30.0f / 63.0f + 60.0f;
    EXPECT_FLOAT_EQ (graph.getGeometry().skirt, skirt62);
    EXPECT_EQ (firstPoint (graph.getCurve()), juce::Point<float> (cx + skirt62, 220.0f));
    EXPECT_NEAR (graph.getCurve().getCurrentPosition().x, 0.0f, 1e-4);
    EXPECT_NEAR (graph.getCurve().getCurrentPosition().y, (62.0f * 0.5f / 63.0f + 0.5f) * 200.0f + 20.0f, 1e-3);
    // The filled shape reaches x 0, beyond the frame. ResponseStaysInsideTheFrame checks that
    // nothing shows there once painted.
    EXPECT_EQ (graph.getFilledShape().getBounds().getX(), 0.0f);

    // At 63 the response is band-pass with the widest skirt, 90. The curve spans the whole
    // component width on the baseline, from 440 back to 0.
    setMorph (63);
    EXPECT_FLOAT_EQ (graph.getGeometry().skirt, 90.0f);
    EXPECT_EQ (firstPoint (graph.getCurve()), juce::Point<float> (440.0f, 220.0f));
    EXPECT_EQ (graph.getCurve().getCurrentPosition(), juce::Point<float> (0.0f, 220.0f));
    // The band-pass is symmetric about the cutoff.
    const auto bounds = graph.getCurve().getBounds();
    // Its top must reach mid-height 120, where the resonance-0 peak sits, within half a pixel.
    EXPECT_NEAR (bounds.getY(), 120.0f, 0.5f);

    // From 64 on the response is high-pass. The skirt restarts at 90, the pass level starts at the
    // bottom 220, and the curve rises at cx − 90 and runs right to 440.
    setMorph (64);
    EXPECT_FLOAT_EQ (graph.getGeometry().skirt, 90.0f);
    EXPECT_FLOAT_EQ (graph.getGeometry().level, 220.0f);
    EXPECT_EQ (firstPoint (graph.getCurve()), juce::Point<float> (cx - 90.0f, 220.0f));
    EXPECT_EQ (graph.getCurve().getCurrentPosition(), juce::Point<float> (440.0f, 220.0f));

    // At full morph the skirt is back at 60 and the pass level has risen to mid-height 120.
    setMorph (127);
    EXPECT_FLOAT_EQ (graph.getGeometry().skirt, 60.0f);
    EXPECT_FLOAT_EQ (graph.getGeometry().level, 120.0f);
}

TEST_F (FilterFixture, ResponseStaysInsideTheFrame)
{
    setMorph (0); // the pass band runs left to x 0 at mid-height, then down to the frame's corner
    const auto image = widget_probe::render (graph);
    // x 10 lies in the left margin, so nothing may show there even though the shape reaches x 0.
    // (30, 200) lies inside the filled pass band.
    EXPECT_EQ (image.getPixelAt (10, 150).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (30, 200).getAlpha(), 0);
}

TEST_F (FilterFixture, WithASliderMissingTheLastCompleteDrawingStays)
{
    // A copy of the curve built with all three sliders, compared after one of them is removed.
    const auto before = graph.getCurve();
    graph.setMorphSlider (nullptr);
    // With morph gone, a cutoff change neither rebuilds the curve nor moves the geometry, and
    // painting still works.
    cutoff.setValue (10, juce::sendNotificationSync);
    EXPECT_EQ (graph.getCurve(), before);
    EXPECT_FLOAT_EQ (graph.getGeometry().cutoffX, 420.0f);
    widget_probe::render (graph);

    PeltoFilterGraph partial;
    partial.setBounds (0, 0, 440, 240);
    partial.setCutoffSlider (&cutoff);
    partial.setResonanceSlider (&resonance);
    // A graph that never had all three sliders has an empty curve but still paints its mid-line at
    // y 120 in the checked colour.
    EXPECT_TRUE (partial.getCurve().isEmpty());
    const auto midLine = widget_probe::render (partial).getPixelAt (200, 120);
    EXPECT_GT (midLine.getAlpha(), 0x60) << "the mid line is drawn";
    EXPECT_NEAR (midLine.getBlue(), 0x86, 3);
    EXPECT_NEAR (midLine.getGreen(), 0x55, 3);
}

TEST_F (FilterFixture, PressAndDragJumpTheHandleToThePointer)
{
    // A press without a prior hover moves the handle straight to the pointer and counts as
    // hovered.
    mouse::down (graph, 240, 60);
    EXPECT_TRUE (graph.isPressed());
    EXPECT_TRUE (graph.isHandleHovered());
    EXPECT_EQ (cutoff.getValue(), 70);    // (240 - 20) / 400 of 127 = 69.85
    EXPECT_EQ (resonance.getValue(), 76); // 1 - 40 / 100 = 0.6 of 127 = 76.2

    mouse::drag (graph, 20, 200); // below mid-height: no resonance
    // x 20 is the left edge, so cutoff is 0. Being below mid-height holds resonance at 0 rather
    // than going negative.
    EXPECT_EQ (cutoff.getValue(), 0);
    EXPECT_EQ (resonance.getValue(), 0);
    EXPECT_FLOAT_EQ (graph.getGeometry().cutoffX, 20.0f);

    mouse::up (graph, 20, 200);
    // Releasing clears both the pressed and the hovered flags.
    EXPECT_FALSE (graph.isPressed());
    EXPECT_FALSE (graph.isHandleHovered());
}

TEST_F (FilterFixture, HoverOnlyNearTheHandle)
{
    const auto before = widget_probe::render (graph);
    // The handle is at (420, 120), and 10 px left and 5 down is within reach. The hover brightens
    // the ring just below the handle and changes the disc around it.
    mouse::move (graph, 410, 125);
    EXPECT_TRUE (graph.isHandleHovered());
    const auto after = widget_probe::render (graph);
    EXPECT_GT (after.getPixelAt (420, 127).getPerceivedBrightness(),
               before.getPixelAt (420, 127).getPerceivedBrightness() + 0.2f)
        << "the ring";
    EXPECT_NE (after.getPixelAt (405, 110), before.getPixelAt (405, 110)) << "the highlight disc";

    // Being 20 px off on either axis is out of reach.
    mouse::move (graph, 400, 125);
    EXPECT_FALSE (graph.isHandleHovered());
    mouse::move (graph, 420, 100);
    EXPECT_FALSE (graph.isHandleHovered());
    // Leaving the component clears the hover even from the handle's centre.
    mouse::move (graph, 420, 120);
    mouse::exit (graph);
    EXPECT_FALSE (graph.isHandleHovered());
}

TEST_F (FilterFixture, WheelStepsTheMorphByOneWhateverTheDelta)
{
    struct Row
    {
        double from;
        float deltaX, deltaY;
        bool reversed;
        double expected;
    };
    // Any positive vertical delta, 0.05 or 5, adds exactly 1, and a negative one subtracts 1.
    // reversed flips the sign. A horizontal delta larger than the vertical one decides the
    // direction, and a positive x steps down. The range ends 127 and 0 hold.
    const Row rows[] = {
        { 62, 0.0f, 0.05f, false, 63 },  { 62, 0.0f, 5.0f, false, 63 }, { 63, 0.0f, -0.2f, false, 62 },
        { 63, 0.0f, 0.2f, true, 62 },    { 63, 0.5f, 0.1f, false, 62 }, { 63, -0.5f, 0.1f, false, 64 },
        { 127, 0.0f, 1.0f, false, 127 }, { 0, 0.0f, -1.0f, false, 0 },
    };
    for (const auto& r : rows)
    {
        setMorph (r.from);
        mouse::wheel (graph, r.deltaX, r.deltaY, r.reversed);
        EXPECT_EQ (morph.getValue(), r.expected) << "from " << r.from << " dx " << r.deltaX << " dy " << r.deltaY;
    }
}

TEST (FilterGraph, OnlyTheGraphAreaTakesTheMouse)
{
    PeltoFilterGraph graph;
    graph.setBounds (0, 0, 440, 240);
    // Only x 20..419 takes the mouse; x 5 and x 430 are in the margins.
    EXPECT_TRUE (graph.hitTest (200, 100));
    EXPECT_FALSE (graph.hitTest (5, 100));
    EXPECT_FALSE (graph.hitTest (430, 100));
}
