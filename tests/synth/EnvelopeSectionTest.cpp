/*
 * Tests the amplitude and filter envelope pages side by side at 408 by 300: their four sliders,
 * their graph and the filter page's INV switch. Control Changes received through the fixture move
 * only the matching page's sliders, value labels and graph, and send nothing back. Slider moves,
 * graph drags and INV clicks send Control Changes on the wire. Layout is checked against the
 * screen mode set with useScreen.
 */
#include "model/SynthParameterMap.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"

#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{
// Both pages are built on the fixture's one model, so every received value reaches both and each
// page must pick out its own controllers.
struct EnvelopePageTest : PageFixture
{
    EnvelopePageTest()
    {
        amp.setSize (408, 300);
        filter.setSize (408, 300);
    }

    PeltoSynthAegSection amp { model };
    PeltoSynthFegSection filter { model };
};

// Each page's four Control Changes, attack to release.
struct PageCase
{
    const char* name;
    bool amplitude;
    // Attack's controller number; the other three follow it in order, so AEG uses 26 to 29 and FEG
    // uses 22 to 25 in the test below.
    int first;
};
} // namespace

TEST_F (EnvelopePageTest, StartUprightWithZeroesAndOnlyTheFilterEnvelopeHasInv)
{
    for (PeltoSynthEnvelopeSection* page :
         { static_cast<PeltoSynthEnvelopeSection*> (&amp), static_cast<PeltoSynthEnvelopeSection*> (&filter) })
    {
        EXPECT_FALSE (page->getGraph().isInverted());
        EXPECT_EQ (page->getSustainSlider().getValue(), 0.0);
    }
    EXPECT_EQ (amp.getInvertButton(), nullptr);
    ASSERT_NE (filter.getInvertButton(), nullptr);
    EXPECT_EQ (filter.getInvertButton()->getButtonText(), "INV");
    EXPECT_FALSE (filter.getInvertButton()->getToggleState());
}

TEST_F (EnvelopePageTest, ReceivedValuesMoveOnlyTheirOwnPagesBoxesAndGraph)
{
    receive (SynthCC::aegSustain, 64);
    EXPECT_EQ (amp.getSustainSlider().getValue(), 64.0);
    EXPECT_EQ (amp.getSustainSlider().valueLabel.getText(), "64");
    EXPECT_EQ (filter.getSustainSlider().getValue(), 0.0);

    const auto area = amp.getGraph().getGraphArea();
    // Sustain height is measured down from the top of the graph area: value 64 of 127 puts the
    // level at y + height * 63/127, just below half way.
    EXPECT_FLOAT_EQ (amp.getGraph().getGeometry().sustainY, area.getY() + area.getHeight() * (1.0f - 64.0f / 127));

    struct Case
    {
        PeltoSynthEnvelopeSection* page;
        int attack;
    };
    for (const auto& c : { Case { &amp, SynthCC::aegAttack }, Case { &filter, SynthCC::fegAttack } })
    {
        // Relies on each page's four controllers being consecutive, starting from attack.
        receive (c.attack, 10);
        receive (c.attack + 1, 20);
        receive (c.attack + 2, 30);
        receive (c.attack + 3, 40);
        EXPECT_EQ (c.page->getAttackSlider().getValue(), 10.0);
        EXPECT_EQ (c.page->getDecaySlider().getValue(), 20.0);
        EXPECT_EQ (c.page->getSustainSlider().getValue(), 30.0);
        EXPECT_EQ (c.page->getReleaseSlider().getValue(), 40.0);
        EXPECT_EQ (c.page->getReleaseSlider().valueLabel.getText(), "40");

        const auto g = c.page->getGraph().getGeometry();
        const auto x0 = c.page->getGraph().getGraphArea().getX();
        const auto quarter = c.page->getGraph().getGraphArea().getWidth() / 4;
        // Each stage gets a quarter of the graph width and its 0 to 127 value spans that quarter:
        // attack 10 ends 10/127 into the first quarter, and release 40 ends 40/127 into the
        // fourth.
        EXPECT_FLOAT_EQ (g.attackX, x0 + quarter * 10.0f / 127);
        EXPECT_FLOAT_EQ (g.releaseX, x0 + 3 * quarter + quarter * 40.0f / 127);
    }
    // Received values are never echoed back on the wire.
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (EnvelopePageTest, ReceivedInvTurnsTheSwitchAndTheDrawing)
{
    auto& inv = *filter.getInvertButton();
    struct Case
    {
        int value;
        bool on;
    };
    // Values of 64 and up turn INV on, 63 and below turn it off, checked on both sides of that
    // edge and at both ends.
    for (const auto& c : { Case { 64, true }, Case { 63, false }, Case { 127, true }, Case { 0, false } })
    {
        receive (SynthCC::fegInvert, c.value);
        EXPECT_EQ (inv.getToggleState(), c.on) << c.value;
        EXPECT_EQ (filter.getGraph().isInverted(), c.on) << c.value;
    }

    // The amplitude envelope has no switch and ignores it.
    receive (SynthCC::fegInvert, 127);
    EXPECT_FALSE (amp.getGraph().isInverted());
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (EnvelopePageTest, ClickingInvTwiceSendsOnThenOff)
{
    auto& inv = *filter.getInvertButton();
    click (inv);
    EXPECT_TRUE (filter.getGraph().isInverted());
    click (inv);
    EXPECT_FALSE (filter.getGraph().isInverted());
    // The switch sends 127 when turned on and 0 when turned off, on controller 32.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (32, 127), sentCC (32, 0) }));
}

TEST_F (EnvelopePageTest, SlidersSendTheirPagesControlChanges)
{
    for (const auto& c : { PageCase { "AEG", true, 26 }, PageCase { "FEG", false, 22 } })
    {
        PeltoSynthEnvelopeSection& page = c.amplitude ? static_cast<PeltoSynthEnvelopeSection&> (amp)
                                                      : static_cast<PeltoSynthEnvelopeSection&> (filter);
        page.getAttackSlider().setValue (1, juce::sendNotificationSync);
        page.getDecaySlider().setValue (2, juce::sendNotificationSync);
        page.getSustainSlider().setValue (127, juce::sendNotificationSync);
        page.getReleaseSlider().setValue (4, juce::sendNotificationSync);
        EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (c.first, 1), sentCC (c.first + 1, 2),
                                                        sentCC (c.first + 2, 127), sentCC (c.first + 3, 4) }))
            << c.name;
    }
}

TEST_F (EnvelopePageTest, DraggingTheGraphSendsThroughThePage)
{
    auto& graph = amp.getGraph();
    const auto area = graph.getGraphArea();
    const auto g = graph.getGeometry();
    // Grab the release dot and pull it to the right edge.
    const juce::Point<float> releaseDot { g.releaseX, g.baseY };
    graph.mouseMove (mouseAt (graph, releaseDot));
    graph.mouseDown (mouseAt (graph, releaseDot));
    // Pulling the release dot to the right edge of the graph area gives release its maximum of
    // 127.
    graph.mouseDrag (mouseAt (graph, { area.getRight(), g.baseY }, true));
    graph.mouseUp (mouseAt (graph, { area.getRight(), g.baseY }, true));

    // The drag's Control Change is not on the wire at once, so the message loop is pumped until it
    // appears.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return !wire.messages.empty(); }));
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (SynthCC::aegRelease, 127) }));
}

TEST_F (EnvelopePageTest, LayoutFollowsTheScreenMode)
{
    struct Case
    {
        Screen screen;
        double divisions, graphBottom;
    };
    // The page height is cut into rows of height t = lround(300 / divisions): the title takes row
    // 0, the graph runs to row graphBottom, and the sliders take the rest. Normal gives t = 27
    // with sliders from y = 189; small gives t = 23 with sliders from y = 207.
    for (const auto& c : { Case { Screen::normal, 11, 7 }, Case { Screen::small, 13, 9 } })
    {
        useScreen (c.screen);
        for (PeltoSynthEnvelopeSection* page :
             { static_cast<PeltoSynthEnvelopeSection*> (&amp), static_cast<PeltoSynthEnvelopeSection*> (&filter) })
        {
            page->resized();
            const double w = 408, h = 300, t = std::lround (h / c.divisions);
            const auto sliderTop = c.graphBottom * t;
            const auto where = juce::String (nameOf (c.screen)) + (page == &amp ? " AEG" : " FEG");

            // The graph's bounds reach 20 pixels past its rows on every side.
            EXPECT_EQ (page->getGraph().getBounds(), edges (0, t, w, sliderTop).expanded (20)) << where;
            EXPECT_EQ (page->getAttackSlider().getBounds(), edges (0, sliderTop, w / 4, h)) << where;
            EXPECT_EQ (page->getDecaySlider().getBounds(), edges (w / 4, sliderTop, w / 2, h)) << where;
            EXPECT_EQ (page->getSustainSlider().getBounds(), edges (w / 2, sliderTop, 3 * w / 4, h)) << where;
            EXPECT_EQ (page->getReleaseSlider().getBounds(), edges (3 * w / 4, sliderTop, w, h)) << where;

            auto* title = dynamic_cast<juce::Label*> (page->getChildComponent (0));
            ASSERT_NE (title, nullptr);
            // On the filter page, the last eighth of the title row (x from 357 to 408) belongs to
            // INV; the amplitude title has the full width.
            const auto titleRight = page == &amp ? w : 7 * w / 8;
            EXPECT_EQ (title->getBounds(), edges (0, 0, titleRight, t)) << where;
            // The title font is half a row high: 13.5 on the normal screen, 11.5 on the small one.
            EXPECT_FLOAT_EQ (title->getFont().getHeight(), (float)t * 0.5f) << where;
            if (auto* inv = page->getInvertButton())
                EXPECT_EQ (inv->getBounds(), edges (7 * w / 8, 0, w, t)) << where;
        }
    }
}

TEST_F (EnvelopePageTest, Paint)
{
    receive (SynthCC::fegSustain, 100);
    receive (SynthCC::fegInvert, 127);
    for (auto* page : { static_cast<juce::Component*> (&amp), static_cast<juce::Component*> (&filter) })
    {
        const auto image = render (*page);
        ASSERT_EQ (image.getWidth(), 408);
        // With the filter page's sustain and INV set, a pixel near the top-left corner of each
        // page must still be the darkest background colour.
        EXPECT_EQ (image.getPixelAt (4, 10).getARGB(), PeltoColours::darkest.getARGB());
    }
}
