/*
 * Checks the filter page against one model: values received for cutoff, resonance and morph move
 * the sliders, their value labels and the graph without sending anything back, while slider moves
 * and graph drags send control changes 34, 35 and 33. The fixture sizes the page to 408 by 300,
 * and every expected bound is derived from that size and the screen mode. cutoffXFor gives the
 * expected cutoff position from the graph's own area, so graph checks do not depend on layout
 * numbers.
 */
#include "model/SynthParameterMap.h"
#include "gui/synth/PeltoSynthFilterSection.h"

#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{

struct FilterPageTest : PageFixture
{
    FilterPageTest() { page.setSize (408, 300); }

    // Where the graph draws the cutoff for a value, in its own pixels.
    float cutoffXFor (int value)
    {
        // Linear over the area's width from its left edge: 0 lands on getX, 127 on the right edge,
        // and 64 just past the middle.
        const auto area = page.getGraph().getGraphArea();
        return (float)value / 127.0f * area.getWidth() + area.getX();
    }

    // Bound to the fixture's model, through which received values arrive and local changes leave.
    PeltoSynthFilterSection page { model };
};
} // namespace

TEST_F (FilterPageTest, ReceivedValuesMoveTheBoxesAndTheGraphWithoutEcho)
{
    receive (SynthCC::filterCutoff, 90);
    EXPECT_EQ (page.getCutoffSlider().getValue(), 90.0);
    EXPECT_EQ (page.getCutoffSlider().valueLabel.getText(), "90");
    // The graph moves with a received value just as it does with a slider move.
    EXPECT_FLOAT_EQ (page.getGraph().getGeometry().cutoffX, cutoffXFor (90));

    receive (SynthCC::filterResonance, 127);
    EXPECT_EQ (page.getResonanceSlider().getValue(), 127.0);
    // Full resonance puts the peak on the top edge of the graph area.
    EXPECT_FLOAT_EQ (page.getGraph().getGeometry().peakY, page.getGraph().getGraphArea().getY());

    receive (SynthCC::filterMorph, 63);
    EXPECT_EQ (page.getMorphSlider().getValue(), 63.0);
    EXPECT_EQ (page.getMorphSlider().valueLabel.getText(), "63");

    // Values that came from the synth must not be echoed back.
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (FilterPageTest, IgnoresOtherParametersAndPitchBend)
{
    // A parameter this page does not show and a pitch bend must leave every slider at its starting
    // 0 and send nothing.
    receive (SynthCC::aegSustain, 64);
    model.setPitchBend (9000, SynthModel::fromSynth);

    EXPECT_EQ (page.getCutoffSlider().getValue(), 0.0);
    EXPECT_EQ (page.getResonanceSlider().getValue(), 0.0);
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (FilterPageTest, SlidersSendTheirControlChanges)
{
    page.getCutoffSlider().setValue (100, juce::sendNotificationSync);
    page.getResonanceSlider().setValue (20, juce::sendNotificationSync);
    page.getMorphSlider().setValue (127, juce::sendNotificationSync);

    // One message per moved slider, in move order: cutoff 34, resonance 35, morph 33.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (34, 100), sentCC (35, 20), sentCC (33, 127) }));
    EXPECT_FLOAT_EQ (page.getGraph().getGeometry().cutoffX, cutoffXFor (100));
}

TEST_F (FilterPageTest, DraggingTheGraphSendsCutoffAndResonance)
{
    auto& graph = page.getGraph();
    const auto area = graph.getGraphArea();
    // The right edge of the area at the top: full cutoff and resonance.
    const juce::Point<float> corner { area.getRight(), area.getY() };
    // Mouse events go straight to the graph at the area's top right corner, where it reads full
    // cutoff and full resonance.
    graph.mouseDown (mouseAt (graph, corner));
    graph.mouseDrag (mouseAt (graph, corner, true));
    graph.mouseUp (mouseAt (graph, corner, true));

    // Sends after a drag may arrive through the message loop, so it is pumped until two have come;
    // only their presence is checked, not their order or count.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return wire.messages.size() >= 2; }));
    const auto sent = wire.takeAll();
    EXPECT_NE (std::find (sent.begin(), sent.end(), sentCC (34, 127)), sent.end());
    EXPECT_NE (std::find (sent.begin(), sent.end(), sentCC (35, 127)), sent.end());
}

TEST_F (FilterPageTest, LayoutFollowsTheScreenMode)
{
    struct Case
    {
        Screen screen;
        double divisions, graphBottom;
    };
    // Normal mode has 11 rows with the graph ending at row 7, small mode 13 rows ending at row 9;
    // at height 300 that gives t 27 and sliders from 189, or t 23 and sliders from 207.
    for (const auto& c : { Case { Screen::normal, 11, 7 }, Case { Screen::small, 13, 9 } })
    {
        useScreen (c.screen);
        page.resized();
        const double w = 408, h = 300, t = std::lround (h / c.divisions);
        const auto sliderTop = c.graphBottom * t;

        // The graph component reaches 20 pixels past its row on every side, and its drawing area
        // is that row moved into the component's coordinates, 20 in from each edge.
        EXPECT_EQ (page.getGraph().getBounds(), edges (0, t, w, sliderTop).expanded (20)) << nameOf (c.screen);
        EXPECT_EQ (page.getGraph().getGraphArea(), edges (0, t, w, sliderTop).toFloat().translated (20, 20 - t))
            << nameOf (c.screen);
        // The three sliders split the bottom band in thirds, 136 pixels each at width 408.
        EXPECT_EQ (page.getCutoffSlider().getBounds(), edges (0, sliderTop, w / 3, h)) << nameOf (c.screen);
        EXPECT_EQ (page.getResonanceSlider().getBounds(), edges (w / 3, sliderTop, 2 * w / 3, h));
        EXPECT_EQ (page.getMorphSlider().getBounds(), edges (2 * w / 3, sliderTop, w, h));

        // The title must stay the page's first child for this lookup to find it.
        auto* title = dynamic_cast<juce::Label*> (page.getChildComponent (0));
        ASSERT_NE (title, nullptr);
        EXPECT_EQ (title->getText(), "FILTER");
        EXPECT_EQ (title->getBounds(), edges (0, 0, w, t));
        // The title font is half the row height, 13.5 for t 27.
        EXPECT_FLOAT_EQ (title->getFont().getHeight(), (float)t * 0.5f);
    }
}

TEST_F (FilterPageTest, Paints)
{
    receive (SynthCC::filterCutoff, 64);
    const auto image = render (page);
    ASSERT_EQ (image.getHeight(), 300);
    // The pixel at (4, 10) lies in the title row for both row heights.
    EXPECT_EQ (image.getPixelAt (4, 10).getARGB(), PeltoColours::darkest.getARGB());
}
