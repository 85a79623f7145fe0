/*
 * The Play fixture identifies one simulated synth and clears what it received. It then drives the
 * KEYB and LIVE pages of tab 0 directly: pads through the KEYB page's mouse handlers, and knobs
 * and buttons through their values and clicks. Each check reads the simulator's received messages
 * as raw byte vectors after a settle, so expectations are written as MIDI status and data bytes.
 * Messages going the other way are checked through the pages they change, together with an empty
 * received list where nothing may be echoed.
 */
#include "gui/ui/TabGrid.h"
#include "main/ContentTestSupport.h"

#include "device/PeltoProtocol.h"
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"
#include "model/SynthParameterMap.h"

using namespace content_test;

// Playing a simulated synth from its tab: the pads of the KEYB page and the
// LIVE page, compared byte for byte with what the synth receives.
namespace
{
using Bytes = std::vector<int>;

// Copies the raw MIDI bytes into ints, so vectors compare and print by value.
Bytes bytesOf (const juce::MidiMessage& m) { return { m.getRawData(), m.getRawData() + m.getRawDataSize() }; }

struct Play : ContentFixture
{
    PeltoSynthKeybSection& keyb() { return page<PeltoSynthKeybSection> (0, PeltoSynthSection::keybSlot); }
    PeltoSynthLiveSection& live() { return page<PeltoSynthLiveSection> (0, PeltoSynthSection::liveSlot); }
    PeltoSynthFilterSection& filter() { return page<PeltoSynthFilterSection> (0, PeltoSynthSection::filterSlot); }
    PeltoSynthAegSection& aeg() { return page<PeltoSynthAegSection> (0, PeltoSynthSection::aegSlot); }
    PeltoSynthFegSection& feg() { return page<PeltoSynthFegSection> (0, PeltoSynthSection::fegSlot); }

    PeltoSynthSimulator& identifiedSynth()
    {
        auto& synth = addSynth (1);
        // gtest's ASSERT cannot be used in a function that returns a value, so a failed
        // identification is only recorded here.
        EXPECT_TRUE (tickUntilIdentified (1));
        // Clearing after identification leaves only what the test itself causes in the synth's
        // received list.
        synth.clearReceived();
        return synth;
    }

    // What the synth received since it was last cleared, as bytes.
    std::vector<Bytes> received (PeltoSynthSimulator& synth)
    {
        // Settles first, so messages caused just before the call are included.
        settle();
        std::vector<Bytes> all;
        for (const auto& m : synth.getReceived())
            all.push_back (bytesOf (m));
        return all;
    }

    void waitFor (std::function<bool()> condition)
    {
        // Fails the test when the condition does not hold before pumpUntil gives up.
        ASSERT_TRUE (testing_support::pumpUntil (
            [&]
            {
                settle();
                return condition();
            }));
    }

    void press (int pad)
    {
        auto& p = keyb().getPad (pad);
        // The event goes to the KEYB page with the pad as its component, at the pad's centre.
        keyb().mouseDown (mouseOn (p));
    }
    void release (int pad)
    {
        auto& p = keyb().getPad (pad);
        keyb().mouseUp (mouseOn (p));
    }

    static juce::MouseEvent mouseOn (juce::Component& target)
    {
        // The centre of the target in its own coordinates; the press time and the event time are
        // both now.
        const auto at = target.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &target, &target, now, at, now, 1, false);
    }

    void click (juce::Button& button)
    {
        const auto before = button.getToggleState();
        button.triggerClick();
        // Only buttons that toggle on a click can be waited on by their state; the others get a
        // fixed 20 ms of pumping.
        if (button.getClickingTogglesState())
            ASSERT_TRUE (testing_support::pumpUntil ([&] { return button.getToggleState() != before; }));
        else
            testing_support::pumpFor (20);
        settle();
    }

    std::vector<juce::String> padCaptions()
    {
        std::vector<juce::String> captions;
        for (int i = 0; i < PeltoSynthKeybSection::padCount; ++i)
            captions.push_back (keyb().getPad (i).getCaption());
        return captions;
    }
};
} // namespace

TEST_F (Play, ThePadsAndTheLivePageLiveInTheTab)
{
    identifiedSynth();
    // Both pages are looked up by slot and must exist in the tab.
    ASSERT_NE (tab (0).getPage<PeltoSynthKeybSection> (PeltoSynthSection::keybSlot), nullptr);
    ASSERT_NE (tab (0).getPage<PeltoSynthLiveSection> (PeltoSynthSection::liveSlot), nullptr);
    EXPECT_TRUE (keyb().isVisible());
    EXPECT_FALSE (live().isVisible());

    click (tab (0).getLiveButton());
    EXPECT_TRUE (live().isVisible());
    // The LIVE page starts directly below the tab's strip, at the height TabGrid computes for the
    // tab's size.
    EXPECT_EQ (live().getBounds().getY(), TabGrid::stripHeight (tab (0).getWidth(), tab (0).getHeight(), false));
    click (live().getEditorButton());
    EXPECT_FALSE (live().isVisible());
}

TEST_F (Play, APadPlaysItsNoteOnTheChannelTheSynthReports)
{
    auto& synth = identifiedSynth();

    // The synth moves to channel 5 and says so when asked for its data.
    content->getManager().sendToDevice (0, PeltoProtocol::setChannel (5));
    // The data request makes the synth report its channel, and the test waits for the manager's
    // device record to change rather than setting it.
    content->getManager().sendToDevice (0, PeltoProtocol::deviceDataRequest());
    waitFor ([&] { return content->getManager().getDevice (0)->channel == 5; });
    synth.clearReceived();

    press (1);
    release (1);
    // 0x94 and 0x84 are Note On and Note Off on MIDI channel 5, the status plus the channel minus
    // one; pad 1 plays note 50 with velocity 127 and releases it with 127.
    EXPECT_EQ (received (synth), (std::vector<Bytes> { { 0x94, 50, 127 }, { 0x84, 50, 127 } }));
}

TEST_F (Play, AScaleFromTheSynthSetsThePadsAndAChosenOneReachesIt)
{
    auto& synth = identifiedSynth();

    // Value 30 of the scale controller selects MINOR, which recaptions the five pads.
    synth.turnKnob (SynthCC::scale, 30);
    waitFor ([&] { return keyb().getScaleList().getText() == "MINOR"; });
    EXPECT_EQ (padCaptions(), (std::vector<juce::String> { "C", "D", "Eb", "G", "G#" }));
    EXPECT_TRUE (received (synth).empty()) << "a scale from the synth is not sent back";

    keyb().getScaleList().setSelectedId (5, juce::sendNotificationSync);
    // Choosing item 5 sends controller 41 with 110 on channel 1, and the simulator stores it as
    // the scale.
    EXPECT_EQ (received (synth), (std::vector<Bytes> { { 0xB0, 41, 110 } }));
    EXPECT_EQ (synth.getControllerValue (SynthCC::scale), 110);
}

TEST_F (Play, NotesThatTheSynthPlaysLightTheirPads)
{
    auto& synth = identifiedSynth();

    synth.playNote (52, 100);
    waitFor ([&] { return keyb().getPad (2).getToggleState(); });
    // Under MIDI, velocity 0 counts as a Note Off; for a note that was never on, every pad must
    // stay dark.
    synth.playNote (55, 0); // a Note On with velocity 0 for a note that was never on
    synth.releaseNote (52);
    waitFor ([&] { return !keyb().getPad (2).getToggleState(); });
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (keyb().getPad (i).getToggleState());
    EXPECT_TRUE (received (synth).empty());
}

TEST_F (Play, AKnobOfTheLivePageSendsOnceAndTheEditingPageFollows)
{
    auto& synth = identifiedSynth();

    live().getKnob (7).setValue (100, juce::sendNotificationSync);
    // Exactly one Control Change, controller 34 at 100, and the filter page's cutoff follows
    // without sending it again.
    EXPECT_EQ (received (synth), (std::vector<Bytes> { { 0xB0, 34, 100 } }));
    EXPECT_EQ (filter().getCutoffSlider().getValue(), 100.0);
    EXPECT_EQ (filter().getCutoffSlider().valueLabel.getText(), "100");
}

TEST_F (Play, AnEnvelopePresetSendsItsNineValuesAndEveryEnvelopeShowsThem)
{
    auto& synth = identifiedSynth();

    // The preset buttons are reached through the LIVE page's EG presets view.
    click (live().getViewButton (PeltoSynthLiveSection::egPresetsView));
    click (live().getEnvelopePresetButton (5));
    // Preset 5 sends nine controllers on channel 1 in this order: 26 to 29, then 22 to 25, then
    // 32.
    EXPECT_EQ (received (synth), (std::vector<Bytes> { { 0xB0, 26, 0 },
                                                       { 0xB0, 27, 62 },
                                                       { 0xB0, 28, 0 },
                                                       { 0xB0, 29, 0 },
                                                       { 0xB0, 22, 0 },
                                                       { 0xB0, 23, 0 },
                                                       { 0xB0, 24, 127 },
                                                       { 0xB0, 25, 0 },
                                                       { 0xB0, 32, 0 } }));

    // Controllers 26 to 29 land on the AEG as 0, 62, 0, 0 and 22 to 25 on the FEG as 0, 0, 127, 0;
    // the LIVE page's copies of both envelopes must agree.
    const int aegValues[] { 0, 62, 0, 0 }, fegValues[] { 0, 0, 127, 0 };
    for (auto* envelope : { (PeltoSynthEnvelopeSection*)&aeg(), (PeltoSynthEnvelopeSection*)&live().getAegCopy() })
    {
        EXPECT_EQ (envelope->getAttackSlider().getValue(), aegValues[0]);
        EXPECT_EQ (envelope->getDecaySlider().getValue(), aegValues[1]);
        EXPECT_EQ (envelope->getSustainSlider().getValue(), aegValues[2]);
        EXPECT_EQ (envelope->getReleaseSlider().getValue(), aegValues[3]);
    }
    for (auto* envelope : { (PeltoSynthEnvelopeSection*)&feg(), (PeltoSynthEnvelopeSection*)&live().getFegCopy() })
    {
        EXPECT_EQ (envelope->getAttackSlider().getValue(), fegValues[0]);
        EXPECT_EQ (envelope->getDecaySlider().getValue(), fegValues[1]);
        EXPECT_EQ (envelope->getSustainSlider().getValue(), fegValues[2]);
        EXPECT_EQ (envelope->getReleaseSlider().getValue(), fegValues[3]);
        EXPECT_FALSE (envelope->getInvertButton()->getToggleState());
    }
}

TEST_F (Play, PitchBendGoesDownAndSpringsBack)
{
    auto& synth = identifiedSynth();

    auto& bend = live().getPitchBend();
    // -8192 is the lowest bend; as a 14-bit MIDI value it is 0, sent as LSB 0x00 and MSB 0x00.
    bend.setValue (-8192, juce::sendNotificationSync);
    // Releasing the mouse springs the bend back to the centre, 8192, which is sent as LSB 0x00 and
    // MSB 0x40.
    bend.mouseUp (mouseOn (bend));
    // Waits for both bends before the bytes are compared.
    waitFor ([&] { return synth.getReceivedCount() >= 2; });
    EXPECT_EQ (received (synth), (std::vector<Bytes> { { 0xE0, 0x00, 0x00 }, { 0xE0, 0x00, 0x40 } }));
}

TEST_F (Play, TheSynthsPageReportTurnsTheKnobsToPage2)
{
    auto& synth = identifiedSynth();

    synth.switchPage (1);
    // The synth's page report switches the LIVE view without the editor sending anything.
    waitFor ([&] { return live().getView() == PeltoSynthLiveSection::page2View; });
    EXPECT_EQ (live().getKnob (0).titleLabel.getText(), "DISTORT");
    // On page 2, knob 0 is titled DISTORT and knob 7 is in secondary mode; page 1 brings WAVE 1
    // back.
    EXPECT_TRUE (live().getKnob (7).isSecondaryMode());

    synth.switchPage (0);
    waitFor ([&] { return live().getView() == PeltoSynthLiveSection::page1View; });
    EXPECT_EQ (live().getKnob (0).titleLabel.getText(), "WAVE 1");
    EXPECT_TRUE (received (synth).empty());
}

TEST_F (Play, APadHeldThroughAScaleChangeEndsTheNoteItStarted)
{
    auto& synth = identifiedSynth();

    press (2);
    synth.turnKnob (SynthCC::scale, 30);
    // Under MINOR, pad 2 now maps to 51, but the held pad started 52.
    waitFor ([&] { return keyb().getPadNote (2) == 51; });
    release (2);
    // The Note Off goes to 52, the note actually sounding, not to the pad's new note.
    EXPECT_EQ (received (synth), (std::vector<Bytes> { { 0x90, 52, 127 }, { 0x80, 52, 127 } }));
    EXPECT_FALSE (keyb().getPad (2).getToggleState());
}

TEST_F (Play, SustainOffReleasesTheHeldNotes)
{
    auto& synth = identifiedSynth();

    // The first click turns sustain on, which sends controller 64 at 127.
    click (live().getSustainButton());
    live().getKeyboardState().noteOn (1, 60, 1.0f); // a key held on the on-screen keyboard
    press (0);                                      // and a pad
    // The second click sends controller 64 at 0 and then a Note Off with velocity 0 for each held
    // note.
    click (live().getSustainButton());

    const auto all = received (synth);
    ASSERT_EQ (all.size(), 6u);
    EXPECT_EQ (all[0], (Bytes { 0xB0, 64, 127 }));
    EXPECT_EQ (all[1], (Bytes { 0x90, 60, 127 }));
    EXPECT_EQ (all[2], (Bytes { 0x90, 48, 127 }));
    EXPECT_EQ (all[3], (Bytes { 0xB0, 64, 0 }));
    std::vector<Bytes> released (all.begin() + 4, all.end());
    // The two Note Offs may come in either order, so they are sorted before the comparison.
    std::sort (released.begin(), released.end());
    EXPECT_EQ (released, (std::vector<Bytes> { { 0x80, 48, 0 }, { 0x80, 60, 0 } }));
    EXPECT_FALSE (keyb().getPad (0).getToggleState()) << "the pad went dark with its note";

    // Sustain off has already released the pad, so its mouse-up adds nothing.
    release (0);
    EXPECT_EQ (received (synth).size(), 6u) << "the pad's release after that sends nothing more";
}

TEST_F (Play, ClosingTheEditorReleasesTheHeldNotesOnTheSynth)
{
    auto& synth = identifiedSynth();

    live().getKeyboardState().noteOn (1, 62, 1.0f);
    settle();
    synth.clearReceived();

    // Destroying the content must release the notes still held. settle goes through content and
    // cannot be used after this, so the synth and the ports are waited on directly.
    content = nullptr;
    ASSERT_TRUE (synth.waitUntilIdle());
    ports.waitUntilDelivered();
    std::vector<Bytes> all;
    for (const auto& m : synth.getReceived())
        all.push_back (bytesOf (m));
    // Only the Note Off for 62, with velocity 0, reaches the synth.
    EXPECT_EQ (all, (std::vector<Bytes> { { 0x80, 62, 0 } }));
}

TEST_F (Play, TheLedsFollowASlotChosenOnThePresetPageAndPlusMinusStepIt)
{
    auto& synth = identifiedSynth();
    auto& presets = page<PeltoSynthPresetSection> (0, PeltoSynthSection::presetSlot);
    auto press = [&] (juce::Button& button)
    {
        button.triggerClick();
        testing_support::pumpFor (20);
        settle();
    };

    // Choosing slot 5 in the preset list sends the synth to patch 5, and the LEDs show 5.
    press (presets.getPeltoList().getButton (5));
    waitFor ([&] { return synth.getPatchNumber() == 5; });
    EXPECT_EQ (live().getLeds().ledValue, 5);

    press (live().getPlusButton());
    // Plus steps the selected preset slot from 5 to 6 and the LEDs follow; two presses of minus
    // then bring it to 4.
    waitFor ([&] { return presets.getSelectedSlot() == 6; });
    EXPECT_EQ (live().getLeds().ledValue, 6);

    press (live().getMinusButton());
    press (live().getMinusButton());
    waitFor ([&] { return presets.getSelectedSlot() == 4; });
    EXPECT_EQ (live().getLeds().ledValue, 4);
}
