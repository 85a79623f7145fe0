/*
 * Tests the OSC page against a model whose link records outgoing Control Changes. Values received
 * from the synth must pick the wave buttons, set the pulse dial's width and look, swap detune and
 * noise filter, and format the value texts, all without sending anything. Moving sliders and
 * clicking buttons must each send one Control Change with the mapped value. Layout is checked in
 * both screen modes, and rendered pixels are checked for how the pulse is painted.
 */
#include "model/SynthParameterMap.h"
#include "gui/synth/PeltoSynthOscSection.h"

#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{
struct OscPageTest : PageFixture
{
    // This size sets r = 42 in the layout test and a 408-pixel-wide snapshot in the paint test.
    OscPageTest() { page.setSize (408, 550); }

    // The dial counts as live only when it takes clicks both for itself and for its children.
    bool pulseDialTakesMouse()
    {
        bool self = false, children = false;
        page.getPulseWidthSlider().getInterceptsMouseClicks (self, children);
        return self && children;
    }

    // The dial is dark when its pulse is painted in the panel colour.
    bool pulseDialIsDark() { return page.getPulseWidthSlider().getPulseColour() == PeltoColours::panel; }

    // Declared in the derived fixture, so it is destroyed before the fixture's model and look.
    PeltoSynthOscSection page { model };
};
} // namespace

// A fresh page shows sine on both oscillators, the widest pulse with its dial inactive, detune
// instead of noise filter, detune at 64 and fine at 0.
TEST_F (OscPageTest, StartsWithSineWavesLockedPulseDialAndDetuneShown)
{
    EXPECT_TRUE (page.getOsc1WaveButton (Osc1Wave::sine).getToggleState());
    EXPECT_TRUE (page.getOsc2WaveButton (Osc2Wave::sine).getToggleState());
    EXPECT_EQ (page.getPulseWidthSlider().getValue(), 127.0);
    EXPECT_FALSE (pulseDialTakesMouse());
    EXPECT_FALSE (pulseDialIsDark());
    EXPECT_TRUE (page.getDetuneSlider().isVisible());
    EXPECT_FALSE (page.getNoiseFilterSlider().isVisible());
    EXPECT_EQ (page.getDetuneSlider().getValue(), 64.0);
    EXPECT_EQ (page.getFineSlider().getValue(), 0.0);
    EXPECT_EQ (page.getNoiseFilterSlider().titleLabel.getText(), "NOISE FILTER");
}

TEST_F (OscPageTest, ReceivedOscillatorOneWaveChoosesButtonWidthAndDialLook)
{
    struct Case
    {
        int value;
        int wave;
        double width;
        bool dialLive;
    };
    // The width only follows a pulse value; other waves leave it where it was.
    for (const auto& c : { Case { 64, Osc1Wave::pulse, 127, true }, Case { 127, Osc1Wave::pulse, 77, true },
                           Case { 104, Osc1Wave::pulse, 100, true }, Case { 10, Osc1Wave::sine, 100, false },
                           Case { 42, Osc1Wave::triangle, 100, false }, Case { 43, Osc1Wave::saw, 100, false },
                           Case { 70, Osc1Wave::pulse, 127, true } })
    {
        // Each received value selects exactly one oscillator-one button; in the pulse cases the
        // value and the width add up to 204 (127 and 77, 104 and 100), and 64 and 70 both show a
        // width of 127.
        receive (SynthCC::osc1Wave, c.value);
        for (int wave = 0; wave < PeltoSynthOscSection::osc1WaveCount; ++wave)
            EXPECT_EQ (page.getOsc1WaveButton (wave).getToggleState(), wave == c.wave) << c.value;
        EXPECT_EQ (page.getPulseWidthSlider().getValue(), c.width) << c.value;
        EXPECT_EQ (pulseDialTakesMouse(), c.dialLive) << c.value;
        EXPECT_EQ (pulseDialIsDark(), c.dialLive) << c.value;
    }
    // Receiving values never sends anything back to the synth.
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (OscPageTest, ReceivedOscillatorTwoWaveSwapsDetuneAndNoiseFilter)
{
    struct Case
    {
        int value;
        int wave;
    };
    // The order alternates between noise and other waves, so the swap is tested in both
    // directions.
    for (const auto& c : { Case { 100, Osc2Wave::noise }, Case { 65, Osc2Wave::square }, Case { 86, Osc2Wave::noise },
                           Case { 0, Osc2Wave::sine }, Case { 22, Osc2Wave::triangle }, Case { 63, Osc2Wave::saw } })
    {
        receive (SynthCC::osc2Wave, c.value);
        for (int wave = 0; wave < PeltoSynthOscSection::osc2WaveCount; ++wave)
            EXPECT_EQ (page.getOsc2WaveButton (wave).getToggleState(), wave == c.wave) << c.value;
        // Detune and noise filter share one place on the page, and only one of them is visible at
        // a time.
        const bool noise = c.wave == Osc2Wave::noise;
        EXPECT_EQ (page.getNoiseFilterSlider().isVisible(), noise) << c.value;
        EXPECT_EQ (page.getDetuneSlider().isVisible(), !noise) << c.value;
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (OscPageTest, ReceivedValuesSetTheBoxesAndTheirTexts)
{
    receive (SynthCC::oscMix, 77);
    receive (SynthCC::fmAmount, 5);
    receive (SynthCC::detune, 80);
    EXPECT_EQ (page.getMixSlider().getValue(), 77.0);
    EXPECT_EQ (page.getMixSlider().valueLabel.getText(), "77");
    EXPECT_EQ (page.getFmSlider().getValue(), 5.0);
    EXPECT_EQ (page.getFmSlider().valueLabel.getText(), "5");
    EXPECT_EQ (page.getNoiseFilterSlider().getValue(), 80.0);
    EXPECT_EQ (page.getNoiseFilterSlider().valueLabel.getText(), "80");
    EXPECT_EQ (page.getDetuneSlider().getValue(), 80.0);
    // Detune shows its value as an octave offset: 80 reads as 1 here and 33 as -2 further down,
    // with OCT as the lower caption, while the noise filter shows the raw value.
    EXPECT_EQ (page.getDetuneSlider().valueLabel.getText(), "1");
    EXPECT_EQ (page.getDetuneSlider().lowerLabel.getText(), "OCT");

    struct Fine
    {
        int value;
        double shown;
    };
    // Fine maps 0 to -50, 63 to 0, 64 to 1 and 127 to 50.
    for (const auto& c : { Fine { 127, 50 }, Fine { 0, -50 }, Fine { 63, 0 }, Fine { 64, 1 } })
    {
        receive (SynthCC::fineTune, c.value);
        EXPECT_EQ (page.getFineSlider().getValue(), c.shown) << c.value;
        EXPECT_EQ (page.getFineSlider().valueLabel.getText(), juce::String (c.shown)) << c.value;
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (OscPageTest, IgnoresOtherParametersAndNotes)
{
    receive (SynthCC::filterCutoff, 90); // another page's
    // Note 18 is the same number as mix's controller, so the page must not treat a note as a
    // Control Change.
    model.playNote (18, 64, true, SynthModel::fromSynth);
    EXPECT_EQ (page.getMixSlider().getValue(), 0.0);
    EXPECT_TRUE (page.getOsc2WaveButton (Osc2Wave::sine).getToggleState());
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (OscPageTest, SlidersSendTheirControlChanges)
{
    page.getMixSlider().setValue (99, juce::sendNotificationSync);
    page.getFmSlider().setValue (12, juce::sendNotificationSync);
    page.getFineSlider().setValue (50, juce::sendNotificationSync);
    page.getFineSlider().setValue (0, juce::sendNotificationSync);
    page.getFineSlider().setValue (-50, juce::sendNotificationSync);
    page.getFineSlider().setValue (1, juce::sendNotificationSync);

    // The fine values are mapped back when sent: 50 becomes 127, 0 becomes 63, -50 becomes 0 and 1
    // becomes 64, the reverse of the received table.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (18, 99), sentCC (19, 12), sentCC (31, 127), sentCC (31, 63),
                                                    sentCC (31, 0), sentCC (31, 64) }));
}

TEST_F (OscPageTest, DetuneAndNoiseFilterAlwaysHoldTheSameValue)
{
    // Detune and noise filter both send on controller 30, so setting one moves the other.
    page.getDetuneSlider().setValue (80, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (30, 80) }));
    EXPECT_EQ (page.getNoiseFilterSlider().getValue(), 80.0);

    // Choosing noise later shows the same value in the noise filter box.
    click (page.getOsc2WaveButton (Osc2Wave::noise));
    EXPECT_TRUE (page.getNoiseFilterSlider().isVisible());
    EXPECT_EQ (page.getNoiseFilterSlider().valueLabel.getText(), "80");
    wire.takeAll();

    page.getNoiseFilterSlider().setValue (33, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (30, 33) }));
    EXPECT_EQ (page.getDetuneSlider().getValue(), 33.0);
    EXPECT_EQ (page.getDetuneSlider().valueLabel.getText(), "-2");
    EXPECT_EQ (page.getDetuneSlider().lowerLabel.getText(), "OCT");
}

TEST_F (OscPageTest, WaveButtonsSendTheirWaves)
{
    struct Case
    {
        bool oscillatorOne;
        int wave;
        int controller;
        int value;
    };
    for (const auto& c : { Case { true, Osc1Wave::triangle, 16, 30 }, Case { true, Osc1Wave::saw, 16, 50 },
                           Case { true, Osc1Wave::sine, 16, 10 }, Case { false, Osc2Wave::triangle, 17, 30 },
                           Case { false, Osc2Wave::saw, 17, 50 }, Case { false, Osc2Wave::square, 17, 65 },
                           Case { false, Osc2Wave::noise, 17, 110 }, Case { false, Osc2Wave::sine, 17, 10 } })
    {
        // The buttons come from whichever oscillator the case names, and each click must send one
        // Control Change carrying its wave's value.
        auto& button = c.oscillatorOne ? page.getOsc1WaveButton (c.wave) : page.getOsc2WaveButton (c.wave);
        click (button);
        EXPECT_TRUE (button.getToggleState());
        // The wave turned off by the radio group sends nothing.
        EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (c.controller, c.value) }));
    }
}

TEST_F (OscPageTest, ChoosingThePulseLiftsTheDialAndSendsItsWidth)
{
    click (page.getOsc1WaveButton (Osc1Wave::saw));
    EXPECT_FALSE (pulseDialTakesMouse());
    EXPECT_FALSE (pulseDialIsDark());
    wire.takeAll();

    click (page.getOsc1WaveButton (Osc1Wave::pulse));
    EXPECT_TRUE (pulseDialTakesMouse());
    EXPECT_TRUE (pulseDialIsDark());
    // Choosing pulse sends the current width, so the default width of 127 goes out as 77.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (16, 77) }));

    page.getPulseWidthSlider().setValue (100, juce::sendNotificationSync);
    // A width of 100 goes out as 104, the same pairing as when it is received.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (16, 104) }));

    click (page.getOsc1WaveButton (Osc1Wave::saw));
    click (page.getOsc1WaveButton (Osc1Wave::pulse));
    // After saw, choosing pulse again sends 104 once more, so the dial keeps the width it was last
    // set to.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (16, 50), sentCC (16, 104) }));
}

TEST_F (OscPageTest, TheDialIsThePulseButtonsFace)
{
    page.setVisible (true); // hit testing only looks at what is showing
    auto& pulse = page.getOsc1WaveButton (Osc1Wave::pulse);
    auto& dial = page.getPulseWidthSlider();
    EXPECT_EQ (dial.getBounds(), pulse.getBounds());

    // While another wave is chosen a click on the face reaches the pulse button.
    const auto centre = pulse.getBounds().getCentre();
    // While sine is chosen the dial ignores clicks, so a click at the centre reaches the pulse
    // button underneath.
    EXPECT_EQ (page.getComponentAt (centre), &pulse);

    receive (SynthCC::osc1Wave, 100);
    // Once a pulse value arrives the dial takes clicks and covers the button.
    EXPECT_EQ (page.getComponentAt (centre), &dial);
}

TEST_F (OscPageTest, LayoutIsTheSameInBothScreenModes)
{
    for (auto screen : { Screen::normal, Screen::small })
    {
        useScreen (screen);
        page.setBounds (0, 0, 408, 550);
        page.resized();
        const double w = 408, h = 550, r = std::lround (h / 13); // 42

        // Oscillator one's buttons share rows 84 to 210, each a quarter of 408, that is 102 pixels
        // wide.
        EXPECT_EQ (page.getOsc1WaveButton (0).getBounds(), edges (0, 2 * r, w / 4, 5 * r)) << nameOf (screen);
        for (int wave = 0; wave < 4; ++wave)
            EXPECT_EQ (page.getOsc1WaveButton (wave).getBounds(),
                       edges (wave * w / 4, 2 * r, (wave + 1) * w / 4, 5 * r))
                << nameOf (screen);
        // Each of the five edges is rounded on its own: 0, 82, 163, 245, 326 and 408, so the
        // widths alternate between 82 and 81.
        for (int wave = 0; wave < 5; ++wave)
            EXPECT_EQ (page.getOsc2WaveButton (wave).getBounds(),
                       edges (wave * w / 5, 6 * r, (wave + 1) * w / 5, 9 * r))
                << nameOf (screen);

        EXPECT_EQ (page.getMixSlider().getBounds(), edges (0, 9 * r, w / 4, h));
        EXPECT_EQ (page.getFmSlider().getBounds(), edges (w / 4, 9 * r, w / 2, h));
        // Noise filter and detune have the same bounds because only one of them is shown at a
        // time.
        EXPECT_EQ (page.getNoiseFilterSlider().getBounds(), edges (w / 2, 9 * r, 3 * w / 4, h));
        EXPECT_EQ (page.getDetuneSlider().getBounds(), edges (w / 2, 9 * r, 3 * w / 4, h));
        EXPECT_EQ (page.getFineSlider().getBounds(), edges (3 * w / 4, 9 * r, w, h));
        EXPECT_EQ (page.getPulseWidthSlider().getBounds(), page.getOsc1WaveButton (Osc1Wave::pulse).getBounds());

        // The title and the two captions, each with a font half its height.
        std::vector<juce::Rectangle<int>> captionAreas;
        // Every Label that is a direct child of the page must use a font half its own height.
        for (auto* child : page.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                captionAreas.push_back (label->getBounds());
                EXPECT_FLOAT_EQ (label->getFont().getHeight(), (float)label->getHeight() * 0.5f);
            }
        // There are exactly three: the title band from 0 to 42, a caption from 42 to 84, and a
        // caption from 210 to 252 between the two button rows.
        EXPECT_EQ (captionAreas, (std::vector<juce::Rectangle<int>> { edges (0, 0, w, r), edges (0, r, w, 2 * r),
                                                                      edges (0, 5 * r, w, 6 * r) }));
    }
}

TEST_F (OscPageTest, PaintsThePulseDarkOnTheChosenPulseButtonAndWhiteOtherwise)
{
    // With a 102-wide, 126-high face, x lies round(51 - 18.9) = 32 pixels to the right of the
    // face's left edge.
    const auto face = page.getOsc1WaveButton (Osc1Wave::pulse).getBounds();
    // A point on the pulse's rising edge, 0.15 of the height left of the middle.
    const juce::Point<int> edge { face.getX() + juce::roundToInt (face.getWidth() * 0.5 - face.getHeight() * 0.15),
                                  face.getCentreY() };

    // The snapshot is rendered at scale 1, so image pixels line up with component coordinates.
    auto image = render (page);
    ASSERT_EQ (image.getWidth(), 408);
    // The title band, away from its text and frame.
    EXPECT_EQ (image.getPixelAt (4, 20).getARGB(), PeltoColours::darkest.getARGB());
    EXPECT_EQ (image.getPixelAt (edge.x, edge.y).getARGB(), PeltoColours::text.getARGB());

    // A value of 104 chooses pulse, so the pulse line turns to the panel colour while a point just
    // inside the face's top edge paints in the text colour.
    receive (SynthCC::osc1Wave, 104);
    image = render (page);
    EXPECT_EQ (image.getPixelAt (edge.x, edge.y).getARGB(), PeltoColours::panel.getARGB());
    EXPECT_EQ (image.getPixelAt (face.getCentreX() + 4, face.getY() + 4).getARGB(), PeltoColours::text.getARGB());
}
