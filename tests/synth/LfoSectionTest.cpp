/*
 * Checks the LFO page: four shape buttons and an INV switch packed into CC 39, six destination
 * buttons on CC 38, rate and depth sliders on CC 36 and 37, and a sync button that shares CC 86
 * with the FX page. Received values set the page without echo, and shape or INV presses send the
 * plain or inverted value of the remembered shape. chosenShape and chosenDestination fail the test
 * when more than one button of a group is on. The rate slider shows names from 64 up and steps by
 * name there, and the layout is the same in both screen modes.
 */
#include "model/SynthParameterMap.h"
#include "gui/synth/PeltoSynthLfoSection.h"

#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{

struct LfoPageTest : PageFixture
{
    LfoPageTest() { page.setSize (408, 550); }

    // Returns -1 when no shape is on; with two on, the failure is reported and the later index is
    // returned.
    int chosenShape()
    {
        int chosen = -1;
        for (int wave = 0; wave < PeltoSynthLfoSection::shapeCount; ++wave)
            if (page.getShapeButton (wave).getToggleState())
            {
                EXPECT_EQ (chosen, -1) << "two shapes on";
                chosen = wave;
            }
        return chosen;
    }

    int chosenDestination()
    {
        int chosen = -1;
        for (int d = 0; d < PeltoSynthLfoSection::destinationCount; ++d)
            if (page.getDestinationButton (d).getToggleState())
            {
                EXPECT_EQ (chosen, -1) << "two destinations on";
                chosen = d;
            }
        return chosen;
    }

    // Sine, triangle and square are drawn upside down while "INV" is on; the saw the other way round.
    void expectFlips (bool inverted, int value)
    {
        EXPECT_EQ (page.getShapeButton (LfoWave::sine).isFlipped(), inverted) << value;
        EXPECT_EQ (page.getShapeButton (LfoWave::triangle).isFlipped(), inverted) << value;
        EXPECT_EQ (page.getShapeButton (LfoWave::saw).isFlipped(), !inverted) << value;
        EXPECT_EQ (page.getShapeButton (LfoWave::square).isFlipped(), inverted) << value;
    }

    PeltoSynthLfoSection page { model };
};
} // namespace

TEST_F (LfoPageTest, StartsWithPlainSineToAmpAndSyncOff)
{
    EXPECT_EQ (chosenShape(), LfoWave::sine);
    EXPECT_FALSE (page.getInvertButton().getToggleState());
    expectFlips (false, -1);
    EXPECT_EQ (chosenDestination(), LfoDestination::amp);
    EXPECT_FALSE (page.getSyncButton().getToggleState());
    EXPECT_EQ (page.getSyncButton().getButtonText(), "OFF");
    EXPECT_FALSE (page.getDelaySyncFlag());
    EXPECT_EQ (page.getRateSlider().valueLabel.getText(), "0");

    const char* names[] { "AMP", "FRQ", "CUT", "FM", "MIX", "PWM" };
    for (int d = 0; d < PeltoSynthLfoSection::destinationCount; ++d)
        EXPECT_EQ (page.getDestinationButton (d).getButtonText(), names[d]);
}

TEST_F (LfoPageTest, ReceivedShapeSetsWaveInversionAndPictures)
{
    struct Case
    {
        int value;
        int wave;
        bool inverted;
    };
    // The cases probe range edges: 14 and 15 split plain from inverted sine, 31 and 32 sine from
    // triangle, 95 and 96 saw from square, 120 and 121 plain from inverted square; each value also
    // overrides the previous one.
    for (const auto& c :
         { Case { 85, LfoWave::saw, true }, Case { 70, LfoWave::saw, false }, Case { 14, LfoWave::sine, false },
           Case { 15, LfoWave::sine, true }, Case { 31, LfoWave::sine, true }, Case { 32, LfoWave::triangle, false },
           Case { 48, LfoWave::triangle, true }, Case { 64, LfoWave::saw, false }, Case { 95, LfoWave::saw, true },
           Case { 120, LfoWave::square, false }, Case { 121, LfoWave::square, true },
           Case { 96, LfoWave::square, false } })
    {
        receive (SynthCC::lfoShape, c.value);
        EXPECT_EQ (chosenShape(), c.wave) << c.value;
        EXPECT_EQ (page.getInvertButton().getToggleState(), c.inverted) << c.value;
        EXPECT_EQ (page.getShapeState().wave, c.wave) << c.value;
        EXPECT_EQ (page.getShapeState().inverted, c.inverted) << c.value;
        expectFlips (c.inverted, c.value);
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LfoPageTest, InvSwitchesTheRememberedShapeToItsOtherVariant)
{
    struct Case
    {
        int received;
        int sent;
    };
    // INV sends the same wave's other value: sine 10 and 20, triangle 40 and 50, saw 70 and 85,
    // square 100 and 122.
    for (const auto& c : { Case { 85, 70 }, Case { 70, 85 }, Case { 10, 20 }, Case { 20, 10 }, Case { 40, 50 },
                           Case { 50, 40 }, Case { 100, 122 }, Case { 122, 100 } })
    {
        receive (SynthCC::lfoShape, c.received);
        const bool wasInverted = page.getInvertButton().getToggleState();
        click (page.getInvertButton());
        EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (39, c.sent) })) << c.received;
        EXPECT_EQ (page.getInvertButton().getToggleState(), !wasInverted);
        EXPECT_EQ (page.getShapeState().inverted, !wasInverted);
        expectFlips (!wasInverted, c.received);
    }
}

TEST_F (LfoPageTest, ShapeButtonsSendThePlainOrInvertedValue)
{
    struct Case
    {
        int wave;
        int plain, inverted;
    };
    const Case cases[] { { LfoWave::triangle, 40, 50 },
                         { LfoWave::saw, 70, 85 },
                         { LfoWave::square, 100, 122 },
                         { LfoWave::sine, 10, 20 } };
    for (const auto& c : cases)
    {
        // With INV off each shape sends its plain value; sine comes last so the page ends where it
        // began.
        click (page.getShapeButton (c.wave));
        EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (39, c.plain) }));
    }

    click (page.getInvertButton());
    // The INV press sends a value too, dropped here so only the shape presses are compared.
    wire.takeAll();
    for (const auto& c : cases)
    {
        click (page.getShapeButton (c.wave));
        EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (39, c.inverted) }));
        EXPECT_EQ (page.getShapeState().wave, c.wave);
        EXPECT_TRUE (page.getShapeState().inverted);
    }
}

TEST_F (LfoPageTest, ReceivedSyncCodeSetsTheButtonAndTheDelayHalf)
{
    struct Case
    {
        int value;
        bool on;
        bool delay;
    };
    // Values other than the four codes leave everything as it was.
    for (const auto& c :
         { Case { 110, true, true }, Case { 51, true, true }, Case { 50, true, false }, Case { 0, true, false },
           Case { 80, false, true }, Case { 20, false, false }, Case { 127, false, false } })
    {
        receive (SynthCC::sync, c.value);
        EXPECT_EQ (page.getSyncButton().getToggleState(), c.on) << c.value;
        EXPECT_EQ (page.getSyncButton().getButtonText(), c.on ? "AUTO" : "OFF") << c.value;
        EXPECT_EQ (page.getDelaySyncFlag(), c.delay) << c.value;
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LfoPageTest, SyncPressKeepsTheDelayHalf)
{
    // With the delay half on, presses toggle between 110 and 80; with both off, between 50 and 20.
    receive (SynthCC::sync, 80);
    click (page.getSyncButton());
    EXPECT_EQ (page.getSyncButton().getButtonText(), "AUTO");
    click (page.getSyncButton());
    EXPECT_EQ (page.getSyncButton().getButtonText(), "OFF");

    receive (SynthCC::sync, 20);
    click (page.getSyncButton());
    click (page.getSyncButton());

    EXPECT_EQ (wire.takeAll(),
               (std::vector<Sent> { sentCC (86, 110), sentCC (86, 80), sentCC (86, 50), sentCC (86, 20) }));
}

TEST_F (LfoPageTest, RateShowsNamesAndStepsByANameFrom64Up)
{
    receive (SynthCC::lfoRate, 100);
    // From 64 up the label shows a rate name instead of the number.
    EXPECT_EQ (page.getRateSlider().valueLabel.getText(), "RT*1.5");
    EXPECT_TRUE (wire.messages.empty());

    auto& rate = page.getRateSlider();
    const juce::Point<float> incrementArea { rate.getWidth() * 0.75f, rate.getHeight() * 0.5f };
    clickAt (rate, incrementArea);
    // One increment from 100 goes to 108, the next name, not 101.
    EXPECT_EQ (rate.getValue(), 108.0);
    EXPECT_EQ (rate.valueLabel.getText(), "RT*2");
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (36, 108) }));

    // Back among the numbers, a click moves by one.
    receive (SynthCC::lfoRate, 62);
    EXPECT_EQ (rate.valueLabel.getText(), "62");
    clickAt (rate, incrementArea);
    clickAt (rate, incrementArea);
    clickAt (rate, incrementArea);
    // 62 to 63 and 63 to 64 move by one, and from 64, a named value, the click jumps to 72.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (36, 63), sentCC (36, 64), sentCC (36, 72) }));
    EXPECT_EQ (rate.valueLabel.getText(), "RT/4");
}

TEST_F (LfoPageTest, DepthAndDestinationTravelBothWays)
{
    receive (SynthCC::lfoDepth, 99);
    EXPECT_EQ (page.getDepthSlider().getValue(), 99.0);
    EXPECT_EQ (page.getDepthSlider().valueLabel.getText(), "99");

    struct Received
    {
        int value;
        int destination;
    };
    // Each pair straddles a boundary between neighbouring destinations: 21 and 22, 64 and 65, 106
    // and 107.
    for (const auto& c : { Received { 64, LfoDestination::cutoff }, Received { 65, LfoDestination::fm },
                           Received { 21, LfoDestination::amp }, Received { 22, LfoDestination::frequency },
                           Received { 106, LfoDestination::mix }, Received { 107, LfoDestination::pulseWidth } })
    {
        receive (SynthCC::lfoDestination, c.value);
        EXPECT_EQ (chosenDestination(), c.destination) << c.value;
    }
    EXPECT_TRUE (wire.messages.empty());

    page.getDepthSlider().setValue (3, juce::sendNotificationSync);
    for (int d = 0; d < PeltoSynthLfoSection::destinationCount; ++d)
        click (page.getDestinationButton (d));
    // Depth goes out on CC 37, then the destination buttons send 10 to 110 in steps of 20, AMP to
    // PWM in index order.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (37, 3), sentCC (38, 10), sentCC (38, 30), sentCC (38, 50),
                                                    sentCC (38, 70), sentCC (38, 90), sentCC (38, 110) }));
}

TEST_F (LfoPageTest, IgnoresOtherParametersAndUnknownSyncCodes)
{
    // 111 is not a sync code, and FM amount belongs to another page.
    receive (SynthCC::sync, 111);
    receive (SynthCC::fmAmount, 99);
    EXPECT_EQ (chosenShape(), LfoWave::sine);
    EXPECT_FALSE (page.getSyncButton().getToggleState());
    EXPECT_EQ (page.getDepthSlider().getValue(), 0.0);
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LfoPageTest, LayoutIsTheSameInBothScreenModes)
{
    for (auto screen : { Screen::normal, Screen::small })
    {
        useScreen (screen);
        page.resized();
        const double w = 408, h = 550, r = std::lround (h / 13); // 42
        const auto where = nameOf (screen);

        EXPECT_EQ (page.getSyncButton().getBounds(), edges (7 * w / 8, 0, w, r)) << where;
        // INV sits at the right end of the SHAPE caption row, 3w/8 to w/2.
        EXPECT_EQ (page.getInvertButton().getBounds(), edges (3 * w / 8, r, w / 2, 2 * r)) << where;
        // Shapes form a two by two grid from row 2 to row 9, split at 5.5 rows: 84, 231 and 378
        // for r 42.
        EXPECT_EQ (page.getShapeButton (LfoWave::sine).getBounds(), edges (0, 2 * r, w / 4, 5.5 * r)) << where;
        EXPECT_EQ (page.getShapeButton (LfoWave::triangle).getBounds(), edges (w / 4, 2 * r, w / 2, 5.5 * r));
        EXPECT_EQ (page.getShapeButton (LfoWave::saw).getBounds(), edges (0, 5.5 * r, w / 4, 9 * r));
        EXPECT_EQ (page.getShapeButton (LfoWave::square).getBounds(), edges (w / 4, 5.5 * r, w / 2, 9 * r));
        EXPECT_EQ (page.getRateSlider().getBounds(), edges (0, 9 * r, w / 4, h));
        EXPECT_EQ (page.getDepthSlider().getBounds(), edges (w / 4, 9 * r, w / 2, h));

        // Three equal rows below the two header rows: (550 - 84) / 3, about 155.3 each.
        const auto row = (h - 2 * r) / 3;
        struct Place
        {
            int destination;
            double left;
            int row;
        };
        // Destinations run down two columns, AMP, CUT and MIX at w/2 and FRQ, FM and PWM at 3w/4,
        // while their indices alternate between the columns.
        for (const auto& p :
             { Place { LfoDestination::amp, w / 2, 0 }, Place { LfoDestination::cutoff, w / 2, 1 },
               Place { LfoDestination::mix, w / 2, 2 }, Place { LfoDestination::frequency, 3 * w / 4, 0 },
               Place { LfoDestination::fm, 3 * w / 4, 1 }, Place { LfoDestination::pulseWidth, 3 * w / 4, 2 } })
            EXPECT_EQ (page.getDestinationButton (p.destination).getBounds(),
                       edges (p.left, 2 * r + p.row * row, p.left + w / 4, 2 * r + (p.row + 1) * row))
                << where << " " << p.destination;

        std::map<juce::String, juce::Rectangle<int>> captions;
        for (auto* child : page.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                captions[label->getText()] = label->getBounds();
                EXPECT_FLOAT_EQ (label->getFont().getHeight(), (float)label->getHeight() * 0.5f);
            }
        EXPECT_EQ (captions,
                   (std::map<juce::String, juce::Rectangle<int>> { { "LFO", edges (0, 0, 3 * w / 4, r) },
                                                                   { "SYNC", edges (3 * w / 4, 0, 7 * w / 8, r) },
                                                                   { "SHAPE", edges (0, r, 3 * w / 8, 2 * r) },
                                                                   { "DESTINATION", edges (w / 2, r, w, 2 * r) } }))
            << where;
    }
}

TEST_F (LfoPageTest, Paints)
{
    // An inverted saw is received first, so a flipped picture is drawn; the pixel at (4, 10) lies
    // in the title row.
    receive (SynthCC::lfoShape, 85);
    const auto image = render (page);
    ASSERT_EQ (image.getWidth(), 408);
    EXPECT_EQ (image.getPixelAt (4, 10).getARGB(), PeltoColours::darkest.getARGB());
}
