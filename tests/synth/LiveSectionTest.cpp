/*
 * Tests the live performance page and the player that turns computer keys into notes. LivePageTest
 * builds a page over the fixture's model and a FakePresetPage. Each test either drives a control
 * or feeds a controller value in through receive, then compares what the page put on the wire,
 * drained with takeAll. LiveLayoutTest sizes pages on each screen class and checks every control's
 * bounds against grid formulas. ComputerKeyboardTest runs ComputerKeyboardPlayer against a fake
 * System (keys held down, a clock and a window-system query) and calls settleReleases the way its
 * timer would. A listener on the keyboard state records every note the player starts or ends.
 */
#include "gui/synth/ComputerKeyboardPlayer.h"
#include "gui/synth/PeltoSynthLiveSection.h"
#include "model/SynthParameterMap.h"

#include "synth/FakePresetPage.h"
#include "synth/PageTestSupport.h"

#include <algorithm>
#include <set>

using namespace page_test;

namespace
{
using View = PeltoSynthLiveSection::View;

// Wraps raw bytes as a Sent for messages that sentCC, which builds controller messages, does not
// cover, such as pitch bend and notes; it is compared byte for byte with what the wire recorded.
Sent sentBytes (std::vector<int> bytes) { return { std::move (bytes) }; }

// Builds each test's page at the normal landscape size of 1100 by 580, so every control already
// has its layout when the test starts.
struct LivePageTest : PageFixture
{
    LivePageTest()
    {
        page = std::make_unique<PeltoSynthLiveSection> (model, &slots);
        page->setSize (1100, 580);
    }
    // Ends the page in the destructor body, while slots and the fixture's base members still
    // exist, because a page that goes sends note-offs for held notes and removes itself from
    // slots' listeners.
    ~LivePageTest() override { page = nullptr; }

    // Drops whatever the click itself sent, so the test's next takeAll sees only the messages of
    // the steps that follow.
    void clickView (View view)
    {
        click (page->getViewButton (view));
        wire.takeAll();
    }

    // Stands in for the PRESET page and records its listeners, its selection and the plus/minus
    // steps it is asked for.
    FakePresetPage slots;
    // Held by pointer so a test can reset it and watch what the page does as it goes; declared
    // after slots, so it is destroyed before them.
    std::unique_ptr<PeltoSynthLiveSection> page;
};

// The live knob table, read for each knob's primaryController and secondaryController numbers.
const auto& knobs() { return SynthParameterMap::liveKnobs(); }
} // namespace

TEST_F (LivePageTest, StartsOnPage1WithKnobsOnTheirFirstParameters)
{
    EXPECT_EQ (page->getView(), PeltoSynthLiveSection::page1View);
    // Titles of the eight knobs on page 1, in knob order.
    const char* names[] { "WAVE 1", "MIX", "RATE", "DEPTH", "DETUNE", "SPREAD", "RESO", "CUTOFF" };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE (page->getKnob (i).isSecondaryMode());
        EXPECT_EQ (page->getKnob (i).titleLabel.getText(), names[i]);
        EXPECT_EQ (page->getKnob (i).getValue(), 0.0);
    }
    EXPECT_EQ (page->getLeds().ledValue, 0);
    EXPECT_FALSE (page->getSustainButton().getToggleState());
    // In the normal layout octave button 3 starts lit; the compact layout starts on button 1
    // instead.
    EXPECT_TRUE (page->getOctaveButton (3).getToggleState());
    // The constructor registers the page with slots as its only listener.
    EXPECT_EQ (slots.listeners, (std::vector<PresetSlotSelector::Listener*> { page.get() }));
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, KnobsSendTheirPrimaryOnPage1AndTheirSecondaryOnPage2)
{
    // Values 10 to 17 differ from the starting 0 and from each other, so every knob sends once and
    // each message can be matched to its knob.
    for (int i = 0; i < 8; ++i)
        page->getKnob (i).setValue (10 + i, juce::sendNotificationSync);
    std::vector<Sent> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back (sentCC (knobs()[(size_t)i].primaryController, 10 + i));
    // takeAll returns the recorded messages and empties the wire, so the page 2 half starts from
    // nothing.
    EXPECT_EQ (wire.takeAll(), expected);

    clickView (PeltoSynthLiveSection::page2View);
    const char* names[] { "DISTORT", "FM", "SHAPE", "DEST", "FINE", "DELAY", "TIME", "FEEDB" };
    expected.clear();
    for (int i = 0; i < 8; ++i)
    {
        // On page 2 every knob is in secondary mode, shows its second title and sends its
        // secondaryController instead of its primary.
        EXPECT_TRUE (page->getKnob (i).isSecondaryMode());
        EXPECT_EQ (page->getKnob (i).titleLabel.getText(), names[i]);
        page->getKnob (i).setValue (100 + i, juce::sendNotificationSync);
        expected.push_back (sentCC (knobs()[(size_t)i].secondaryController, 100 + i));
    }
    EXPECT_EQ (wire.takeAll(), expected);

    clickView (PeltoSynthLiveSection::page1View);
    // Back on page 1, knob 7 shows its primary value 17 while its secondary value keeps 107, so
    // switching pages only chooses which stored value is shown.
    EXPECT_EQ (page->getKnob (7).getValue(), 17.0) << "each knob keeps both values";
    EXPECT_EQ (page->getKnob (7).getSecondaryValue(), 107.0);
}

TEST_F (LivePageTest, ReceivedParametersReachTheirKnobs)
{
    struct Case
    {
        int controller, knob;
        bool secondary;
    };
    // Each case names a controller the synth sends, the knob that should take it, and whether it
    // lands in that knob's secondary value; between them the cases cover both values of all eight
    // knobs once.
    const Case cases[] { { 19, 1, true },  { 31, 4, true },  { 39, 2, true },  { 38, 3, true },
                         { 12, 0, true },  { 13, 5, true },  { 14, 6, true },  { 15, 7, true },
                         { 30, 4, false }, { 20, 5, false }, { 36, 2, false }, { 37, 3, false },
                         { 35, 6, false }, { 34, 7, false }, { 16, 0, false }, { 18, 1, false } };
    // The value rises by one per case, from 2 to 17, so no case can pass on a value left over from
    // an earlier one.
    int value = 1;
    for (const auto& c : cases)
    {
        receive (c.controller, ++value);
        auto& knob = page->getKnob (c.knob);
        EXPECT_EQ (c.secondary ? knob.getSecondaryValue() : knob.getPrimaryValue(), (double)value) << c.controller;
    }

    // Neither the volume nor a controller no knob plays moves anything.
    for (int cc : { 7, 21, 100 })
        receive (cc, 127);
    // Every value set above is at most 17, so a knob at 100 or more could only come from the 127s
    // just received.
    for (int i = 0; i < 8; ++i)
        EXPECT_LT (page->getKnob (i).getValue(), 100.0);
    // Received values are only shown; none is sent back.
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, TheMixDecidesWhichOscillatorsWaveKnob1Plays)
{
    // Knob 1 starts on oscillator 1's wave, so osc2Wave's 40 is stored but not shown.
    receive (SynthCC::osc1Wave, 10);
    receive (SynthCC::osc2Wave, 40);
    EXPECT_EQ (page->getKnob (0).getValue(), 10.0);

    // A mix of 64 switches knob 1 to oscillator 2 and 63 switches it back, so the switch point
    // lies between those two values.
    receive (SynthCC::oscMix, 64);
    EXPECT_TRUE (page->isOsc2WaveShown());
    EXPECT_EQ (page->getKnob (0).titleLabel.getText(), "WAVE 2");
    EXPECT_EQ (page->getKnob (0).getValue(), 40.0);
    receive (SynthCC::osc1Wave, 12); // heard, not shown
    EXPECT_EQ (page->getKnob (0).getValue(), 40.0);

    page->getKnob (0).setValue (50, juce::sendNotificationSync);
    // While WAVE 2 is shown the knob sends controller 17; while WAVE 1 is shown it sends 16.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (17, 50) }));

    receive (SynthCC::oscMix, 63);
    EXPECT_EQ (page->getKnob (0).titleLabel.getText(), "WAVE 1");
    // Switching back shows 12, the osc1Wave value received while it was hidden.
    EXPECT_EQ (page->getKnob (0).getValue(), 12.0);
    page->getKnob (0).setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (16, 20) }));

    // Moving the mix knob itself switches too.
    page->getKnob (1).setValue (100, juce::sendNotificationSync);
    // Moving the mix knob to 100, past the switch point, turns knob 1 to WAVE 2 just as a received
    // mix would.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (18, 100) }));
    EXPECT_EQ (page->getKnob (0).titleLabel.getText(), "WAVE 2");
}

TEST_F (LivePageTest, TheDestinationSnapsToTheNearestChoiceAndSendsSixteenTimesIt)
{
    // Received values snap to the nearest choice: 40 shows RATE and 120 shows DELAY, and neither
    // is echoed back.
    receive (SynthCC::modWheelAssign, 40);
    EXPECT_EQ (page->getDestination().valueLabel.getText(), "RATE");
    receive (SynthCC::modWheelAssign, 120);
    EXPECT_EQ (page->getDestination().valueLabel.getText(), "DELAY");
    EXPECT_TRUE (wire.messages.empty());

    page->getDestination().setValue (ModWheelTarget::fm, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (42, 80) }));
}

TEST_F (LivePageTest, PitchBendSpringsBackAndTheWheelSends)
{
    auto& bend = page->getPitchBend();
    // The slider's bottom, -8192, goes out as pitch bend with both data bytes 0, the lowest 14-bit
    // value.
    bend.setValue (-8192, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentBytes ({ 0xE0, 0x00, 0x00 }) }));
    // Letting go springs the wheel back to centre, and that message may arrive after the mouse
    // event, so the test pumps the message loop until something is sent.
    bend.mouseUp (mouseAt (bend, { 1.0f, 1.0f }));
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return !wire.messages.empty(); }));
    // The centre is data bytes 0x00 and 0x40: 0x40 * 128 = 8192, the middle of the 14-bit range.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentBytes ({ 0xE0, 0x00, 0x40 }) }));

    page->getModulationWheel().setValue (90, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (1, 90) }));

    // From the synth (its own wheel, or a keyboard's passed on): shown, never echoed back to it.
    model.setPitchBend (8192 + 100, SynthModel::fromSynth);
    receive (SynthCC::modulationWheel, 20);
    EXPECT_EQ (bend.getValue(), 100.0);
    EXPECT_EQ (page->getModulationWheel().getValue(), 20.0);
    // Pumping for 50 ms gives any deferred send time to run, so the empty wire afterwards shows
    // that nothing was echoed.
    testing_support::pumpFor (50);
    EXPECT_TRUE (wire.takeAll().empty());
}

TEST_F (LivePageTest, KeyboardNotesAreSentAndSustainOffReleasesTheHeldOnes)
{
    auto& state = page->getKeyboardState();
    // A note-on at velocity 1.0 through the keyboard state goes out as 0x90 with velocity 127.
    state.noteOn (1, 60, 1.0f);
    state.processNextMidiEvent (juce::MidiMessage (0x90, 50, 127)); // a pad of the KEYB page
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentBytes ({ 0x90, 60, 127 }), sentBytes ({ 0x90, 50, 127 }) }));

    click (page->getSustainButton());
    // Turning sustain on sends controller 64 at 127.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (64, 127) }));
    click (page->getSustainButton());
    // Turning sustain off sends 64 at 0 first and then a note-off for each held note; those come
    // in no fixed order, so they are sorted before checking.
    auto sent = wire.takeAll();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (sent[0], sentCC (64, 0));
    std::sort (sent.begin() + 1, sent.end(), [] (auto& a, auto& b) { return a.bytes < b.bytes; });
    // After sorting, the note-off for pad note 50 comes before the one for 60.
    EXPECT_EQ (sent[1].bytes[0], 0x80);
    EXPECT_EQ (sent[1].bytes[1], 50);
    EXPECT_EQ (sent[2].bytes[1], 60);
    // The release also clears the note in the keyboard state; 0xffff is the mask of all sixteen
    // channels.
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 60));

    // The synth's sustain moves the button and sends nothing.
    receive (SynthCC::sustainPedal, 1);
    EXPECT_TRUE (page->getSustainButton().getToggleState());
    receive (SynthCC::sustainPedal, 0);
    EXPECT_FALSE (page->getSustainButton().getToggleState());
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, APageThatGoesReleasesItsHeldNotes)
{
    page->getKeyboardState().noteOn (1, 64, 0.5f);
    wire.takeAll();
    // Destroying the page while note 64 is held sends that note's note-off and nothing else.
    page = nullptr;
    ASSERT_EQ (wire.messages.size(), 1u);
    EXPECT_EQ (wire.messages[0].bytes[0], 0x80);
    EXPECT_EQ (wire.messages[0].bytes[1], 64);
    EXPECT_TRUE (slots.listeners.empty()) << "it stops listening to the PRESET page";
}

TEST_F (LivePageTest, APageHiddenByTheEditorReleasesItsHeldNotes)
{
    // The page starts hidden, so it is shown first; hiding it afterwards is what happens when the
    // editor takes its place.
    page->setVisible (true);
    page->getKeyboardState().noteOn (1, 64, 0.5f);
    wire.takeAll();

    // Hiding sends a note-off for each held note and clears it, so showing the page again has
    // nothing left to release.
    page->setVisible (false);
    const auto sent = wire.takeAll();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].bytes[0], 0x80);
    EXPECT_EQ (sent[0].bytes[1], 64);

    page->setVisible (true);
    EXPECT_TRUE (wire.takeAll().empty()) << "nothing is held any more";
}

TEST_F (LivePageTest, WhateverTheLiveChannelMessagesAreBuiltOnChannel1)
{
    int step = 0;
    for (int channel : { 0, 1, 5, 16, 17, 127 })
    {
        // The received live channel is stored as it is, even 16, 17 and 127, yet it never changes
        // the channel that messages are built on.
        receive (SynthCC::liveChannel, channel);
        EXPECT_EQ (page->getLiveChannel(), channel);

        ++step; // every control moves to a new value, so each one sends
        page->getModulationWheel().setValue (step, juce::sendNotificationSync);
        page->getPitchBend().setValue (100 * step, juce::sendNotificationSync);
        page->getKeyboardState().noteOn (1, 70, 1.0f);
        page->getKeyboardState().noteOff (1, 70, 1.0f);
        page->getKnob (7).setValue (step, juce::sendNotificationSync);
        const auto sent = wire.takeAll();
        ASSERT_EQ (sent.size(), 5u) << channel;
        // The low nibble of a status byte is its MIDI channel; 0 there means channel 1 for every
        // message.
        for (const auto& s : sent)
            EXPECT_EQ (s.bytes[0] & 0x0F, 0) << "channel " << channel << ": " << s;
        // The messages arrive in call order: wheel controller, bend, note-on, note-off, and knob
        // 7's controller last.
        EXPECT_EQ (sent[0].bytes[0], 0xB0);
        EXPECT_EQ (sent[1].bytes[0], 0xE0);
        EXPECT_EQ (sent[2].bytes[0], 0x90);
        EXPECT_EQ (sent[3].bytes[0], 0x80);
    }
}

TEST_F (LivePageTest, AnEnvelopePresetSendsItsNineValuesAndTheCopiesShowThem)
{
    clickView (PeltoSynthLiveSection::egPresetsView);
    click (page->getEnvelopePresetButton (5));
    // Preset 5 sends its nine controllers in a fixed order, and both envelope copies take the same
    // values, such as AEG decay 62 and FEG sustain 127.
    EXPECT_EQ (wire.takeAll(),
               (std::vector<Sent> { sentCC (26, 0), sentCC (27, 62), sentCC (28, 0), sentCC (29, 0), sentCC (22, 0),
                                    sentCC (23, 0), sentCC (24, 127), sentCC (25, 0), sentCC (32, 0) }));
    EXPECT_EQ (page->getAegCopy().getDecaySlider().getValue(), 62.0);
    EXPECT_EQ (page->getAegCopy().getSustainSlider().getValue(), 0.0);
    EXPECT_EQ (page->getFegCopy().getSustainSlider().getValue(), 127.0);

    click (page->getEnvelopePresetButton (2));
    wire.takeAll();
    EXPECT_EQ (page->getAegCopy().getAttackSlider().getValue(), 90.0);
    // Preset 2 also turns on the FEG copy's invert button.
    EXPECT_TRUE (page->getFegCopy().getInvertButton()->getToggleState());

    // The copies send their own changes.
    page->getFegCopy().getAttackSlider().setValue (33, juce::sendNotificationSync);
    // A copy's own slider sends a single controller, 22 for FEG attack.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (22, 33) }));

    // And follow the synth.
    receive (SynthCC::aegRelease, 77);
    receive (SynthCC::fegDecay, 55);
    EXPECT_EQ (page->getAegCopy().getReleaseSlider().getValue(), 77.0);
    EXPECT_EQ (page->getFegCopy().getDecaySlider().getValue(), 55.0);
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, TheSynthsPageReportSwitchesThePage)
{
    // A report of 1 shows page 2 and puts all knobs in secondary mode; 0 returns to page 1.
    model.modeReported (1);
    EXPECT_EQ (page->getView(), PeltoSynthLiveSection::page2View);
    EXPECT_EQ (page->getKnob (0).titleLabel.getText(), "DISTORT");
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (page->getKnob (i).isSecondaryMode());

    model.modeReported (0);
    EXPECT_EQ (page->getView(), PeltoSynthLiveSection::page1View);
    EXPECT_EQ (page->getKnob (0).titleLabel.getText(), "WAVE 1");

    // The page goes to page 2 first, so ignored reports visibly leave it there rather than at the
    // start view.
    model.modeReported (1);
    // A report that says nothing changes nothing.
    for (int mode : { 2, -1, 127 })
        model.modeReported (mode);
    EXPECT_EQ (page->getView(), PeltoSynthLiveSection::page2View);
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, TheLedsFollowThePresetPageAndPlusMinusStepIt)
{
    // Selecting slot 5 in the preset page reaches the LEDs through the page's listener.
    slots.select (5);
    EXPECT_EQ (page->getLeds().ledValue, 5);

    // Plus asks slots to step by +1 and the LEDs follow slots' selection; the recorded steps 1,
    // -1, -1 take 5 to 4.
    click (page->getPlusButton());
    EXPECT_EQ (page->getLeds().ledValue, 6);
    click (page->getMinusButton());
    click (page->getMinusButton());
    EXPECT_EQ (slots.steps, (std::vector<int> { 1, -1, -1 }));
    EXPECT_EQ (page->getLeds().ledValue, 4);
    // Stepping presets goes through slots, so nothing is sent on the wire.
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, WithoutAPresetPagePlusAndMinusDoNothing)
{
    // Built with no preset source, plus and minus have nothing to step: the LEDs stay at 0 and
    // nothing is sent.
    PeltoSynthLiveSection alone { model, nullptr };
    alone.setSize (1100, 580);
    click (alone.getPlusButton());
    click (alone.getMinusButton());
    EXPECT_EQ (alone.getLeds().ledValue, 0);
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (LivePageTest, EditorAsksTheTabToCloseThePage)
{
    int closed = 0;
    // onEditor runs once for each click on EDITOR; the page leaves closing itself to whoever set
    // the callback.
    page->onEditor = [&] { ++closed; };
    click (page->getEditorButton());
    EXPECT_EQ (closed, 1);
}

TEST_F (LivePageTest, ViewsShowTheirControls)
{
    page->resized();
    // In this layout the keyboard strip and the sustain button show in every view, knobs and LEDs
    // only in the page views, and the envelope copies and preset buttons only in EG PRESETS.
    auto strip = [&] { return page->getKeyboardViewport().isVisible() && page->getSustainButton().isVisible(); };
    auto knobsShown = [&] { return page->getKnob (0).isVisible() && page->getLeds().isVisible(); };
    auto envelopes = [&] { return page->getAegCopy().isVisible() && page->getEnvelopePresetButton (15).isVisible(); };

    EXPECT_TRUE (strip());
    EXPECT_TRUE (knobsShown());
    EXPECT_FALSE (envelopes());
    // The normal layout has no keyboard view, so that view's button is hidden.
    EXPECT_FALSE (page->getViewButton (PeltoSynthLiveSection::keyboardView).isVisible());

    clickView (PeltoSynthLiveSection::egPresetsView);
    EXPECT_TRUE (strip());
    EXPECT_FALSE (page->getKnob (0).isVisible());
    EXPECT_FALSE (page->getLeds().isVisible());
    EXPECT_TRUE (envelopes());
    // EG PRESETS keeps the knobs' mode from the page view shown before it: primary after page 1,
    // secondary after page 2.
    EXPECT_FALSE (page->getKnob (0).isSecondaryMode()) << "EG PRESETS leaves the knobs' mode";

    clickView (PeltoSynthLiveSection::page2View);
    clickView (PeltoSynthLiveSection::egPresetsView);
    EXPECT_TRUE (page->getKnob (0).isSecondaryMode());
}

TEST_F (LivePageTest, KeyWidthsAreAtLeastOnePixel)
{
    struct Case
    {
        int width, octaves, keyWidth;
    };
    // keyWidthFor divides the width by seven keys per octave and takes at least 1: 1100 / 21 = 52,
    // 1100 / 14 = 78 and 1100 / 7 = 157, while 6 / 7 and 20 / 21 round down to 0 and become 1.
    for (const auto& c : { Case { 0, 1, 1 }, Case { 0, 3, 1 }, Case { 6, 1, 1 }, Case { 20, 3, 1 }, Case { 20, 2, 1 },
                           Case { 20, 1, 2 }, Case { 1100, 3, 52 }, Case { 1100, 2, 78 }, Case { 1100, 1, 157 } })
        EXPECT_EQ (PeltoSynthLiveSection::keyWidthFor (c.width, c.octaves), c.keyWidth) << c.width << " " << c.octaves;

    // At size 0 the key width is still at least 1, so the keyboard is at least 75 keys of width 1
    // wide.
    page->setSize (0, 0);
    EXPECT_GE (page->getKeyboard().getKeyWidth(), 1.0f);
    EXPECT_GE (page->getKeyboard().getWidth(), 75);
}

namespace
{
// Every layout of the page, against its formulas.
struct LiveLayoutTest : PageFixture
{
    // Selects the screen class before building the page, since that class decides which layout the
    // page uses, then sizes the page so it lays itself out.
    std::unique_ptr<PeltoSynthLiveSection> make (Screen screen, int w, int h)
    {
        useScreen (screen);
        auto made = std::make_unique<PeltoSynthLiveSection> (model, nullptr);
        made->setSize (w, h);
        return made;
    }

    static void checkKeyboard (PeltoSynthLiveSection& page, const juce::String& where)
    {
        auto& view = page.getKeyboardViewport();
        // The same formula as keyWidthFor, taken from the viewport's width and the octaves shown;
        // the keyboard is 75 key widths wide and exactly as tall as its viewport.
        const int key = std::max (1, view.getWidth() / (7 * page.getOctavesShown()));
        EXPECT_EQ (page.getKeyboard().getKeyWidth(), (float)key) << where;
        EXPECT_EQ (page.getKeyboard().getBounds().getWidth(), 75 * key) << where;
        EXPECT_EQ (page.getKeyboard().getHeight(), view.getHeight()) << where;
        EXPECT_FLOAT_EQ (page.getKeyboard().getBlackNoteLengthProportion(), 0.65f);
    }
};
} // namespace

TEST_F (LiveLayoutTest, NormalLandscape)
{
    auto page = make (Screen::normal, 1100, 580);
    // u is one of 11 columns and v one of 29 rows: 100 and 20 at this size.
    const double W = 1100, H = 580, u = W / 11, v = H / 29;
    const juce::String where = "normal landscape";

    EXPECT_EQ (page->getPitchBendCaption().getBounds(), edges (0, 0, u, v));
    EXPECT_EQ (page->getModulationCaption().getBounds(), edges (u, 0, 2 * u, v));
    EXPECT_EQ (page->getDestinationCaption().getBounds(), edges (2 * u, 0, 3 * u, v));
    // Caption fonts are half the caption's height here; the octave caption uses 0.3 of its height.
    EXPECT_FLOAT_EQ (page->getPitchBendCaption().getFont().getHeight(),
                     (float)page->getPitchBendCaption().getHeight() * 0.5f);
    EXPECT_EQ (page->getPitchBend().getBounds(), edges (0, v, u, 12 * v));
    EXPECT_EQ (page->getModulationWheel().getBounds(), edges (u, v, 2 * u, 12 * v));
    EXPECT_EQ (page->getDestination().getBounds(), edges (2 * u, v, 3 * u, 5 * v));
    EXPECT_EQ (page->getPresetCaption().getBounds(), edges (2 * u, 5 * v, 3 * u, 6 * v));
    EXPECT_EQ (page->getPlusButton().getBounds(), edges (2 * u, 6 * v, 3 * u, 9 * v));
    EXPECT_EQ (page->getMinusButton().getBounds(), edges (2 * u, 9 * v, 3 * u, 12 * v));
    EXPECT_EQ (page->getSustainButton().getBounds(), edges (0, 12 * v, 2 * u, 14 * v));
    EXPECT_EQ (page->getOctaveCaption().getBounds(), edges (0, 14 * v, 0.5 * u, 16 * v));
    EXPECT_FLOAT_EQ (page->getOctaveCaption().getFont().getHeight(),
                     (float)page->getOctaveCaption().getHeight() * 0.3f);
    // The octave buttons run 3, 2, 1 from left to right, each half a column wide.
    EXPECT_EQ (page->getOctaveButton (3).getBounds(), edges (0.5 * u, 14 * v, u, 16 * v));
    EXPECT_EQ (page->getOctaveButton (2).getBounds(), edges (u, 14 * v, 1.5 * u, 16 * v));
    EXPECT_EQ (page->getOctaveButton (1).getBounds(), edges (1.5 * u, 14 * v, 2 * u, 16 * v));
    EXPECT_EQ (page->getEditorButton().getBounds(), edges (2 * u, 12 * v, 3 * u, 16 * v));
    EXPECT_EQ (page->getEditorButton().getCaption(), "EDITOR");
    // The three view buttons split the width right of column 3 evenly: (1100 - 300) / 3 is about
    // 266.7 each.
    const double third = (W - 3 * u) / 3;
    EXPECT_EQ (page->getViewButton (PeltoSynthLiveSection::page1View).getBounds(),
               edges (3 * u, 0, 3 * u + third, 2 * v));
    EXPECT_EQ (page->getViewButton (PeltoSynthLiveSection::page2View).getBounds(),
               edges (3 * u + third, 0, 3 * u + 2 * third, 2 * v));
    EXPECT_EQ (page->getViewButton (PeltoSynthLiveSection::egPresetsView).getBounds(),
               edges (3 * u + 2 * third, 0, W, 2 * v));
    // Each knob spans two columns, four to a row; knobs 1 to 4 fill rows 2 to 9 and knobs 5 to 8
    // rows 9 to 16.
    const double columns[] { 3 * u, 5 * u, 7 * u, 9 * u, W };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (page->getKnob (i).getBounds(),
                   edges (columns[i % 4], i < 4 ? 2 * v : 9 * v, columns[i % 4 + 1], i < 4 ? 9 * v : 16 * v))
            << "knob " << i + 1;
    // The LEDs are a one-column square centred on 9v, the border between the two knob rows, so
    // they overlap four knobs.
    EXPECT_EQ (page->getLeds().getBounds(), edges (6.5 * u, 9 * v - u / 2, 7.5 * u, 9 * v + u / 2));
    page->setVisible (true);
    // getComponentAt only finds visible components, so the page is shown first; finding the LEDs
    // at their centre proves they lie above the knobs.
    EXPECT_EQ (page->getComponentAt (page->getLeds().getBounds().getCentre()), &page->getLeds()) << "over the knobs";
    // Sixteen preset buttons, each half a column wide, fill columns 3 to 11 in a single row.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (page->getEnvelopePresetButton (i).getBounds(),
                   edges (3 * u + i * u / 2, 2 * v, 3 * u + (i + 1) * u / 2, 5 * v));
    EXPECT_EQ (page->getFegCopy().getBounds(), edges (3 * u, 5 * v, 7 * u, 16 * v));
    EXPECT_EQ (page->getAegCopy().getBounds(), edges (7 * u, 5 * v, W, 16 * v));
    EXPECT_EQ (page->getKeyboardViewport().getBounds(), edges (0, 16 * v, W, H));
    checkKeyboard (*page, where);
    EXPECT_EQ (page->getKeyboard().getKeyWidth(), 52.0f); // 1100 / 21
    // 28 key widths of 52 each, so the scroll position is 1456.
    EXPECT_EQ (page->getKeyboardViewport().getViewPositionX(), 28 * 52) << "note 48 at the left edge";
}

TEST_F (LiveLayoutTest, NormalPortrait)
{
    auto page = make (Screen::normal, 640, 1000);
    // Portrait uses 8 columns of 80 and 40 rows of 25: knobs or envelopes on top, controls below
    // them, keyboard last.
    const double W = 640, H = 1000, w = W / 8, v = H / 40;

    // Casts 1, 2 and 3 to View to reach the three view buttons this layout shows, placed left to
    // right in that order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (page->getViewButton ((View)(i + 1)).getBounds(), edges (i * W / 3, 0, (i + 1) * W / 3, 2 * v));
    const double columns[] { 0, 2 * w, 4 * w, 6 * w, W };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (page->getKnob (i).getBounds(),
                   edges (columns[i % 4], i < 4 ? 2 * v : 9 * v, columns[i % 4 + 1], i < 4 ? 9 * v : 16 * v));
    EXPECT_EQ (page->getLeds().getBounds(), edges (W / 2 - w / 2, 9 * v - w / 2, W / 2 + w / 2, 9 * v + w / 2));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (page->getEnvelopePresetButton (i).getBounds(), edges (i * w / 2, 2 * v, (i + 1) * w / 2, 5 * v));
    EXPECT_EQ (page->getFegCopy().getBounds(), edges (0, 5 * v, 4 * w, 16 * v));
    EXPECT_EQ (page->getAegCopy().getBounds(), edges (4 * w, 5 * v, W, 16 * v));
    EXPECT_EQ (page->getPitchBendCaption().getBounds(), edges (0, 16 * v, 3 * w, 17 * v));
    EXPECT_EQ (page->getModulationCaption().getBounds(), edges (3 * w, 16 * v, 6 * w, 17 * v));
    EXPECT_EQ (page->getPresetCaption().getBounds(), edges (6 * w, 16 * v, W, 17 * v));
    EXPECT_EQ (page->getPitchBend().getBounds(), edges (0, 17 * v, 3 * w, 21 * v));
    EXPECT_EQ (page->getModulationWheel().getBounds(), edges (3 * w, 17 * v, 6 * w, 21 * v));
    EXPECT_EQ (page->getMinusButton().getBounds(), edges (6 * w, 17 * v, 7 * w, 21 * v));
    EXPECT_EQ (page->getPlusButton().getBounds(), edges (7 * w, 17 * v, W, 21 * v));
    EXPECT_EQ (page->getOctaveCaption().getBounds(), edges (0, 21 * v, w, 25 * v));
    EXPECT_FLOAT_EQ (page->getOctaveCaption().getFont().getHeight(),
                     (float)page->getOctaveCaption().getHeight() * 0.2f);
    // Octave buttons 3, 2 and 1 take columns 1, 2 and 3.
    for (int octaves = 3; octaves >= 1; --octaves)
        EXPECT_EQ (page->getOctaveButton (octaves).getBounds(),
                   edges ((4 - octaves) * w, 21 * v, (5 - octaves) * w, 25 * v));
    EXPECT_EQ (page->getSustainButton().getBounds(), edges (4 * w, 21 * v, 6 * w, 25 * v));
    EXPECT_EQ (page->getDestinationCaption().getBounds(), edges (6 * w, 21 * v, 7 * w, 22 * v));
    EXPECT_EQ (page->getDestination().getBounds(), edges (6 * w, 22 * v, 7 * w, 25 * v));
    EXPECT_EQ (page->getEditorButton().getBounds(), edges (7 * w, 21 * v, W, 25 * v));
    EXPECT_EQ (page->getKeyboardViewport().getBounds(), edges (0, 25 * v, W, H));
    checkKeyboard (*page, "normal portrait");
}

TEST_F (LiveLayoutTest, CompactInBothOrientations)
{
    // The small screen's layout, checked at one landscape and one portrait size.
    for (auto [w, h] : { std::pair { 800, 420 }, std::pair { 480, 760 } })
    {
        auto page = make (Screen::small, w, h);
        // u and v are sevenths of width and height: at 800 by 420, u is about 114.3 and v is 60.
        const double W = w, H = h, u = W / 7, v = H / 7;
        const auto where = juce::String (w) + "x" + juce::String (h);

        // The compact layout starts on the keyboard view with octave button 1 lit, and its EDITOR
        // button has no caption.
        EXPECT_EQ (page->getView(), PeltoSynthLiveSection::keyboardView)
            << "the first compact layout shows the keyboard";
        EXPECT_TRUE (page->getOctaveButton (1).getToggleState());
        EXPECT_EQ (page->getEditorButton().getCaption(), "");
        juce::Component* top[] { &page->getViewButton (PeltoSynthLiveSection::keyboardView),
                                 &page->getViewButton (PeltoSynthLiveSection::page1View),
                                 &page->getViewButton (PeltoSynthLiveSection::page2View),
                                 &page->getViewButton (PeltoSynthLiveSection::egPresetsView),
                                 &page->getEditorButton() };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (top[i]->getBounds(), edges (i * W / 5, 0, (i + 1) * W / 5, v)) << where << " " << i;
        EXPECT_EQ (page->getDestinationCaption().getBounds(), edges (0, v, u, 2 * v));
        EXPECT_FLOAT_EQ (page->getDestinationCaption().getFont().getHeight(),
                         (float)page->getDestinationCaption().getHeight() * 0.3f);
        EXPECT_EQ (page->getDestination().getBounds(), edges (u, v, 2 * u, 2 * v));
        EXPECT_EQ (page->getPresetCaption().getBounds(), edges (2 * u, v, 3 * u, 2 * v));
        EXPECT_EQ (page->getMinusButton().getBounds(), edges (3 * u, v, 3.5 * u, 2 * v));
        EXPECT_EQ (page->getPlusButton().getBounds(), edges (3.5 * u, v, 4 * u, 2 * v));
        EXPECT_EQ (page->getSustainButton().getBounds(), edges (4 * u, v, 5 * u, 2 * v));
        EXPECT_EQ (page->getOctaveCaption().getBounds(), edges (5 * u, v, 5.5 * u, 2 * v));
        EXPECT_EQ (page->getOctaveButton (3).getBounds(), edges (5.5 * u, v, 6 * u, 2 * v));
        EXPECT_EQ (page->getOctaveButton (2).getBounds(), edges (6 * u, v, 6.5 * u, 2 * v));
        EXPECT_EQ (page->getOctaveButton (1).getBounds(), edges (6.5 * u, v, W, 2 * v));
        // Bend and modulation wheel are half a column each, and the keyboard fills the rest below
        // row 2.
        EXPECT_EQ (page->getPitchBend().getBounds(), edges (0, 2 * v, 0.5 * u, H));
        EXPECT_EQ (page->getModulationWheel().getBounds(), edges (0.5 * u, 2 * v, u, H));
        EXPECT_EQ (page->getKeyboardViewport().getBounds(), edges (u, 2 * v, W, H));
        // The knobs, envelope copies and keyboard take overlapping areas; the shown view decides
        // which of them is visible.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (page->getKnob (i).getBounds(),
                       edges ((i % 4) * W / 4, i < 4 ? v : 4 * v, (i % 4 + 1) * W / 4, i < 4 ? 4 * v : H));
        // The LEDs are 0.75u square, centred on 4v where the two knob rows meet.
        EXPECT_EQ (page->getLeds().getBounds(),
                   edges (W / 2 - 0.375 * u, 4 * v - 0.375 * u, W / 2 + 0.375 * u, 4 * v + 0.375 * u));
        // Each preset button is w / 16 whole pixels wide, and the last one stretches to the right
        // edge to take any remainder; at 800 and 480 that remainder is 0.
        const int each = w / 16;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (page->getEnvelopePresetButton (i).getBounds(),
                       edges (i * each, v, i == 15 ? W : (i + 1) * each, 2 * v))
                << where << " " << i;
        EXPECT_EQ (page->getFegCopy().getBounds(), edges (0, 2 * v, W / 2, H));
        EXPECT_EQ (page->getAegCopy().getBounds(), edges (W / 2, 2 * v, W, H));
        checkKeyboard (*page, where);

        // The keyboard view shows the strip alone; the others hide it.
        EXPECT_TRUE (page->getKeyboardViewport().isVisible());
        EXPECT_FALSE (page->getPitchBendCaption().isVisible()) << "no place for it";
        EXPECT_FALSE (page->getKnob (0).isVisible());
        EXPECT_FALSE (page->getLeds().isVisible());
        EXPECT_TRUE (page->getViewButton (PeltoSynthLiveSection::keyboardView).isVisible());
        click (page->getViewButton (PeltoSynthLiveSection::page2View));
        EXPECT_FALSE (page->getKeyboardViewport().isVisible());
        EXPECT_FALSE (page->getSustainButton().isVisible());
        EXPECT_TRUE (page->getKnob (0).isVisible());
        EXPECT_TRUE (page->getKnob (0).isSecondaryMode());
        click (page->getViewButton (PeltoSynthLiveSection::keyboardView));
        EXPECT_FALSE (page->getKnob (0).isSecondaryMode());
        // Drops the page and drains the wire so the next size starts with a fresh page and an
        // empty wire.
        page = nullptr;
        wire.takeAll();
    }
}

TEST_F (LiveLayoutTest, TheSameKeyStaysAtTheLeftEdgeAcrossLayouts)
{
    auto page = make (Screen::normal, 1100, 580);
    auto& view = page->getKeyboardViewport();
    // 28 key widths at 52 each.
    ASSERT_EQ (view.getViewPositionX(), 28 * 52);

    click (page->getOctaveButton (1)); // 1100 / 7 = 157 per key
    EXPECT_EQ (page->getKeyboard().getKeyWidth(), 157.0f);
    // Changing the width keeps the same key count at the left edge: 28 * 157.
    EXPECT_EQ (view.getViewPositionX(), 28 * 157);

    // A scroll to the 35th key width is kept through a resize as well: 35 * 110 at the new key
    // width.
    view.setViewPosition (35 * 157, 0);
    page->setSize (770, 400); // 770 / 7 = 110
    EXPECT_EQ (view.getViewPositionX(), 35 * 110);

    // A layout at no size keeps the key as well, and the next real one finds it again.
    auto fresh = make (Screen::normal, 0, 0);
    // resized is called directly because the page is already 0 by 0, and setSize to an unchanged
    // size does not call it.
    fresh->resized();
    fresh->setSize (1100, 580);
    EXPECT_EQ (fresh->getKeyboardViewport().getViewPositionX(), 28 * 52);
}

//==============================================================================
namespace
{
// The computer keyboard as X reports it to JUCE: which keys are down, and a clock.
struct ComputerKeyboardTest : ::testing::Test, juce::MidiKeyboardStateListener
{
    // Listens to the state so every note the player starts or ends is recorded in played; the
    // listener is removed before state is destroyed.
    ComputerKeyboardTest() { state.addListener (this); }
    ~ComputerKeyboardTest() override { state.removeListener (this); }

    // The player asks these three hooks instead of the window system: whether a key is down, the
    // current time, and whether the window system reports a key as up.
    ComputerKeyboardPlayer::System fakeSystem()
    {
        ComputerKeyboardPlayer::System system;
        system.isKeyDown = [this] (const juce::KeyPress& key) { return down.count (key.getKeyCode()) > 0; };
        system.now = [this] { return now; };
        system.isUpOnServer = [this] (const juce::KeyPress& key) { return upOnServer.count (key.getKeyCode()) > 0; };
        return system;
    }

    // One key event as JUCE hands it on: the key's new state, then keyStateChanged.
    void press (char key)
    {
        // The key goes into down before keyStateChanged, because the player reads key states
        // through isKeyDown rather than from the event.
        down.insert (key);
        player.keyStateChanged (true, nullptr);
    }
    void release (char key)
    {
        down.erase (key);
        player.keyStateChanged (false, nullptr);
    }
    // Time passes with the timer's callbacks, as the message loop makes them.
    void wait (int ms)
    {
        // Steps the clock by at most settleTimerMs and calls settleReleases once per step, so wait
        // (0) does nothing and the last step may be shorter.
        for (; ms > 0; ms -= ComputerKeyboardPlayer::settleTimerMs)
        {
            now += (juce::uint32)std::min (ms, ComputerKeyboardPlayer::settleTimerMs);
            player.settleReleases();
        }
    }

    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override
    {
        // juce::String prints a velocity of 1.0 as "1".
        played.push_back ("on " + juce::String (note) + " " + juce::String (velocity));
    }
    void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override
    {
        played.push_back ("off " + juce::String (note));
    }

    juce::MidiKeyboardState state;
    std::set<int> down;
    std::set<int> upOnServer; // keys the window system says are up although no release was reported
    juce::uint32 now = 1000;
    std::vector<juce::String> played;
    // Declared last, so state, the key sets and the clock that its hooks read exist before it is
    // built and outlive it.
    ComputerKeyboardPlayer player { state, 1, fakeSystem() };
};

constexpr int settle = ComputerKeyboardPlayer::releaseSettleMs;
} // namespace

TEST_F (ComputerKeyboardTest, AHeldKeyIsOneNoteThroughTheAutoRepeatsReleases)
{
    // X repeats a held key as release + press pairs, 25 times a second here;
    // JUCE passes on the releases it cannot tell from real ones.
    struct Case
    {
        const char* what;
        int gapInPairMs; // between the release and the press of a pair
        bool pressReported;
    } cases[] { { "both halves in one batch", 0, true },
                { "the press a few milliseconds late", 5, true },
                { "the press not reported, the key found down again", 0, false } };
    for (const auto& c : cases)
    {
        // Only played is cleared between cases; each case ends with the key up and its note ended,
        // so the next one starts from silence.
        SCOPED_TRACE (c.what);
        played.clear();
        press ('a');
        wait (100);
        // 50 pairs, 40 ms apart, keep the key auto-repeating for two seconds.
        for (int repeat = 0; repeat < 50; ++repeat)
        {
            release ('a');
            wait (c.gapInPairMs);
            // In the third case the key goes back into down without a keyStateChanged, so the
            // player has to find it down on a later check.
            if (c.pressReported)
                press ('a');
            else
                down.insert ('a');
            wait (40 - c.gapInPairMs);
        }
        // 'a' plays note 48 at velocity 1, the default base note.
        EXPECT_EQ (played, (std::vector<juce::String> { "on 48 1" }));
        EXPECT_TRUE (player.isSounding (48));

        release ('a');
        // A release is accepted only after the key has stayed up for settle ms: one ms short, the
        // note still sounds; one more ms ends it.
        wait (settle - 1);
        EXPECT_EQ (played.size(), 1u) << "a release is believed once the key stayed up";
        wait (1);
        EXPECT_EQ (played, (std::vector<juce::String> { "on 48 1", "off 48" }));
        EXPECT_FALSE (player.isSounding (48));
    }
}

// The focus moving while a key goes up, on a busy machine, can keep its release
// from the window: the note must not sound on until the key is next touched.
TEST_F (ComputerKeyboardTest, AReleaseTheWindowNeverHeardEndsOnTheWindowSystemsWord)
{
    press ('a');
    wait (500);
    EXPECT_TRUE (player.isSounding (48)) << "a key the window system says is down keeps its note";

    upOnServer.insert ('a'); // let go; JUCE still counts it as down
    // After three server checks the player ends note 48, although isKeyDown still reports 'a' as
    // down.
    wait (ComputerKeyboardPlayer::serverCheckMs * 3);
    EXPECT_EQ (played, (std::vector<juce::String> { "on 48 1", "off 48" }));

    // The press of 's' makes the player check the keys; 'a', still down by isKeyDown, does not
    // start again.
    press ('s'); // any other key's event: 'a', still down for JUCE, does not start again
    EXPECT_EQ (played.back(), "on 50 1");
    EXPECT_FALSE (player.isSounding (48));

    upOnServer.erase ('a'); // pressed again: JUCE's state does not change, but the press is reported
    press ('a');
    // keyPressed returns true for 'a', claiming the key, and the press that follows sounds note 48
    // again.
    EXPECT_TRUE (player.keyPressed (juce::KeyPress ('a'), nullptr));
    EXPECT_TRUE (player.isSounding (48));
    EXPECT_EQ (played.back(), "on 48 1");
}

TEST_F (ComputerKeyboardTest, EveryKeyOfTheRowPlaysItsOwnNoteFromTheBase)
{
    // With a base of 60, keyRow[k] plays note 60 + k.
    player.setBaseNote (60);
    for (int k = 0; k < ComputerKeyboardPlayer::keyCount; ++k)
        press (ComputerKeyboardPlayer::keyRow[k]);
    for (int k = 0; k < ComputerKeyboardPlayer::keyCount; ++k)
        EXPECT_TRUE (player.isSounding (60 + k)) << ComputerKeyboardPlayer::keyRow[k];
    ASSERT_EQ (played.size(), (size_t)ComputerKeyboardPlayer::keyCount);

    // A chord held while other keys are struck and let go stays one chord.
    release ('a');
    wait (settle);
    press ('a');
    release ('k');
    wait (settle);
    EXPECT_EQ (played.size(), (size_t)ComputerKeyboardPlayer::keyCount + 3);
    EXPECT_EQ (played.back(), "off 72");
    EXPECT_TRUE (player.isSounding (60));

    // A key outside the row returns false so other handlers get it; ';' belongs to the row and is
    // claimed.
    EXPECT_FALSE (player.keyPressed (juce::KeyPress ('z'), nullptr)) << "other keys are left to others";
    EXPECT_TRUE (player.keyPressed (juce::KeyPress (';'), nullptr));
}

TEST_F (ComputerKeyboardTest, QuickStrokesLongerThanTheSettleTimeAreEachANote)
{
    // Each stroke is held 50 ms and then left up for settle + 10 ms, longer than settle, so each
    // release is accepted and the next press starts a new note.
    for (int stroke = 0; stroke < 3; ++stroke)
    {
        press ('s');
        wait (50);
        release ('s');
        wait (settle + 10);
    }
    EXPECT_EQ (played, (std::vector<juce::String> { "on 50 1", "off 50", "on 50 1", "off 50", "on 50 1", "off 50" }));
}

TEST_F (ComputerKeyboardTest, ANoteEndedElsewhereStaysSilentUntilItsKeyIsStruckAgain)
{
    press ('d');
    // allNotesOff ends the note in the state, and the auto-repeat pair that follows must not
    // restart it.
    state.allNotesOff (1); // SUSTAIN switched off, the page hidden
    played.clear();
    release ('d'); // an auto-repeat pair
    press ('d');
    wait (settle * 3);
    EXPECT_TRUE (played.empty());

    // Nothing is sounding, so the release sends no note-off; only a fresh press starts note 52
    // again.
    release ('d');
    wait (settle);
    EXPECT_TRUE (played.empty()) << "nothing to end";
    press ('d');
    EXPECT_EQ (played, (std::vector<juce::String> { "on 52 1" }));
}

TEST_F (ComputerKeyboardTest, LosingTheFocusEndsTheHeldNotesAtOnce)
{
    juce::Component target, elsewhere;
    target.addChildComponent (elsewhere);
    // The player follows focus through FocusChangeListener; focus anywhere inside the target, a
    // child included, keeps the notes playing.
    player.attachTo (target, target);
    press ('a');
    press ('w');
    juce::FocusChangeListener& focus = player;

    focus.globalFocusChanged (&target);
    focus.globalFocusChanged (&elsewhere);
    EXPECT_EQ (played.size(), 2u) << "a child of the target still plays";

    // Losing focus ends the held notes immediately, without waiting out the settle time, in the
    // order 48 then 49.
    focus.globalFocusChanged (nullptr); // the window lost the X focus
    ASSERT_EQ (played.size(), 4u);
    EXPECT_EQ (played[2], "off 48");
    EXPECT_EQ (played[3], "off 49");

    // Back with the focus, a key that is still down does not start again by itself.
    focus.globalFocusChanged (&target);
    EXPECT_EQ (played.size(), 4u);
    // Detaches before target and elsewhere are destroyed at the end of the scope.
    player.detach();
}

TEST_F (ComputerKeyboardTest, ALateTimerLetsTheQueuedPressArriveBeforeItBelievesARelease)
{
    press ('a');
    release ('a');
    // The program was kept waiting: one callback, long after the release.
    now += 200;
    player.settleReleases();
    press ('a'); // the press of the pair, queued meanwhile
    wait (settle * 2);
    EXPECT_EQ (played, (std::vector<juce::String> { "on 48 1" }));

    release ('a');
    now += 200;
    // With no press following, the second callback after the gap ends the note.
    player.settleReleases();
    player.settleReleases();
    EXPECT_EQ (played, (std::vector<juce::String> { "on 48 1", "off 48" }));
}

// JUCE's keyboard redraws held keys from a 20 Hz timer of its own: an idle
// program with the page closed must not wake for it.
TEST_F (LivePageTest, TheKeyboardsRedrawTimerRunsOnlyWhileThePageIsVisible)
{
    // The timer is a private base of JUCE's keyboard: only a cast reaches it.
    const auto& timer = (const juce::Timer&)page->getKeyboard();
    // The page is built hidden, so the keyboard's timer is not running from the start.
    EXPECT_FALSE (timer.isTimerRunning()) << "the page is made hidden";

    page->setVisible (true);
    EXPECT_TRUE (timer.isTimerRunning());

    page->setVisible (false);
    EXPECT_FALSE (timer.isTimerRunning());

    page->setVisible (true);
    EXPECT_TRUE (timer.isTimerRunning());
}
