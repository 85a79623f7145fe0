/*
 * Checks the keyboard page: five pads whose notes follow the chosen scale from note 48, a scale
 * list on CC 41, and octave, glide and spread sliders. Values and notes arriving from the synth
 * update captions, notes and lit pads without sending; a pad press sends a Note On with velocity
 * 127 and its release a Note Off for the note that press started, even if the scale changed
 * meanwhile. In normal mode the scale button swaps the pads for the list, while small screens show
 * both at once. Layout cases derive every bound from a row height that depends on the mode and, on
 * small screens, on whether the page is wider than tall.
 */
#include "model/SynthParameterMap.h"
#include "gui/synth/PeltoSynthKeybSection.h"

#include "support/ExpectedJuceAssertions.h"
#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{

// Builds the expected wire entry for a note from status, note and velocity.
Sent sentNote (int status, int note, int velocity) { return { { status, note, velocity } }; }

struct KeybPageTest : PageFixture
{
    KeybPageTest() { page.setSize (300, 330); }

    // Captions, notes and lights are gathered in pad order so a whole scale can be compared in one
    // assertion.
    std::vector<juce::String> padCaptions()
    {
        std::vector<juce::String> captions;
        for (int i = 0; i < PeltoSynthKeybSection::padCount; ++i)
            captions.push_back (page.getPad (i).getCaption());
        return captions;
    }

    std::vector<int> padNotes()
    {
        std::vector<int> notes;
        for (int i = 0; i < PeltoSynthKeybSection::padCount; ++i)
            notes.push_back (page.getPadNote (i));
        return notes;
    }

    // A pad's toggle state is what shows it lit.
    std::vector<bool> padLights()
    {
        std::vector<bool> lit;
        for (int i = 0; i < PeltoSynthKeybSection::padCount; ++i)
            lit.push_back (page.getPad (i).getToggleState());
        return lit;
    }

    // The mouse on a pad as JUCE hands it to the page, which listens to its pads.
    void press (int pad)
    {
        auto& p = page.getPad (pad);
        // The pad's centre keeps the event inside the pad whatever size the layout gave it.
        page.mouseDown (mouseAt (p, p.getLocalBounds().getCentre().toFloat()));
    }
    void release (int pad)
    {
        auto& p = page.getPad (pad);
        // The release is delivered the same way, so the page must match it to the pad it pressed.
        page.mouseUp (mouseAt (p, p.getLocalBounds().getCentre().toFloat()));
    }

    // A note the synth plays, on any channel.
    void receiveNote (int status, int note, int velocity)
    {
        // Only the high nibble decides on or off, so 0x92 is a Note On on another channel and 0x80
        // a Note Off; a Note On with velocity 0 is passed on as such.
        model.playNote (note, velocity, (status & 0xF0) == 0x90, SynthModel::fromSynth);
    }

    PeltoSynthKeybSection page { model };
};

using Strings = std::vector<juce::String>;
using Ints = std::vector<int>;
} // namespace

TEST_F (KeybPageTest, StartsOnTheMajorScaleFromNote48)
{
    // Major from 48 uses the steps 0, 2, 4, 7 and 9.
    EXPECT_EQ (padCaptions(), (Strings { "C", "D", "E", "G", "A" }));
    EXPECT_EQ (padNotes(), (Ints { 48, 50, 52, 55, 57 }));
    EXPECT_EQ (page.getScaleList().getText(), "MAJOR");
    // In normal mode the list starts hidden behind the pads.
    EXPECT_FALSE (page.getScaleList().isVisible());
    EXPECT_EQ (page.getScaleButton().getButtonText(), "SCALE");
    EXPECT_EQ (page.getOctaveSlider().valueLabel.getText(), "-2");
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (KeybPageTest, AReceivedScaleChoosesTheListItemAndThePadsAndSendsNothing)
{
    struct Case
    {
        int value;
        const char* scale;
        Strings captions;
        Ints notes;
    };
    // Received values select scales by range: 30 minor, 50 diminished, 99 augmented, 127 blues and
    // 24 major; the last case returns to major so the loop ends where the page began.
    const Case cases[] {
        { 30, "MINOR", { "C", "D", "Eb", "G", "G#" }, { 48, 50, 51, 55, 56 } },
        { 50, "DIMINISHED", { "C", "D", "Eb", "F#", "G#" }, { 48, 50, 51, 54, 56 } },
        { 99, "AUGMENTED", { "C", "D", "E", "G#", "A" }, { 48, 50, 52, 56, 57 } },
        { 127, "BLUES", { "C", "Eb", "F", "F#", "Bb" }, { 48, 51, 53, 54, 58 } },
        { 24, "MAJOR", { "C", "D", "E", "G", "A" }, { 48, 50, 52, 55, 57 } },
    };
    for (const auto& c : cases)
    {
        receive (SynthCC::scale, c.value);
        EXPECT_EQ (page.getScaleList().getText(), c.scale) << c.value;
        EXPECT_EQ (padCaptions(), c.captions) << c.value;
        EXPECT_EQ (padNotes(), c.notes) << c.value;
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (KeybPageTest, ChoosingAScaleSendsItsValueAndSetsThePads)
{
    // List ids start at 1: id 5 is blues, sent as 110, and id 2 is minor, sent as 35.
    page.getScaleList().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (41, 110) }));
    EXPECT_EQ (padCaptions(), (Strings { "C", "Eb", "F", "F#", "Bb" }));

    page.getScaleList().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (41, 35) }));
    EXPECT_EQ (page.getScaleIndex(), KeyboardScale::minor);
}

TEST_F (KeybPageTest, NotesFromTheSynthLightAndClearTheirPads)
{
    // E, note 52, sits on pad 2 in major; 53 has no pad and lights nothing, and velocity 0 clears
    // pad 2.
    receiveNote (0x90, 52, 100);
    EXPECT_EQ (padLights(), (std::vector<bool> { false, false, true, false, false }));
    receiveNote (0x90, 53, 100);
    EXPECT_EQ (padLights(), (std::vector<bool> { false, false, true, false, false })) << "53 is on no pad";
    receiveNote (0x90, 52, 0);
    EXPECT_EQ (padLights(), (std::vector<bool> (5, false))) << "velocity 0 releases";

    receiveNote (0x92, 57, 1); // any channel
    EXPECT_TRUE (page.getPad (4).getToggleState());
    receiveNote (0x80, 57, 64);
    EXPECT_FALSE (page.getPad (4).getToggleState());

    // A note still sounding lights the pad that takes it on a scale change, and no pad stays lit for it.
    receiveNote (0x90, 51, 90);
    // 51 has no pad in major; minor moves pad 2 to 51 and lights it, and major returns pad 2 to
    // 52, which is dark.
    EXPECT_EQ (padLights(), (std::vector<bool> (5, false)));
    receive (SynthCC::scale, 30);
    EXPECT_EQ (padLights(), (std::vector<bool> { false, false, true, false, false }));
    receive (SynthCC::scale, 0);
    EXPECT_EQ (padLights(), (std::vector<bool> (5, false)));
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (KeybPageTest, APadPlaysItsNoteAndItsReleaseEndsTheNoteItPlayed)
{
    press (1);
    release (1);
    // Pad 1 is D, 50; the Note Off also carries velocity 127.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentNote (0x90, 50, 127), sentNote (0x80, 50, 127) }));

    // The scale changes under a held pad: its release still ends the note it started.
    press (2);
    // Minor retunes pad 2 to 51 while it is held; its release must still end 52, or 52 would keep
    // sounding.
    receive (SynthCC::scale, 30);
    ASSERT_EQ (page.getPadNote (2), 51);
    release (2);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentNote (0x90, 52, 127), sentNote (0x80, 52, 127) }));

    press (2);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentNote (0x90, 51, 127) })) << "the new scale plays now";
    release (2);
    // A second release with nothing held sends nothing.
    release (2);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentNote (0x80, 51, 127) })) << "one release, one Note Off";

    // The mouse on the page itself plays nothing.
    page.mouseDown (mouseAt (page, { 2.0f, 2.0f }));
    page.mouseUp (mouseAt (page, { 2.0f, 2.0f }));
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (KeybPageTest, OctaveGlideAndSpreadTravelBothWays)
{
    receive (SynthCC::octave, 65);
    // The slider shows 66 for a received 65, while getLastOctaveValue keeps the 65 that arrived.
    EXPECT_EQ (page.getOctaveSlider().getValue(), 66.0);
    EXPECT_EQ (page.getOctaveSlider().valueLabel.getText(), "1");
    EXPECT_EQ (page.getLastOctaveValue(), 65);
    receive (SynthCC::octave, 40);
    EXPECT_EQ (page.getOctaveSlider().valueLabel.getText(), "0");
    EXPECT_EQ (padNotes(), (Ints { 48, 50, 52, 55, 57 })) << "the pads do not follow the octave";

    receive (SynthCC::glide, 77);
    EXPECT_EQ (page.getGlideSlider().getValue(), 77.0);

    receive (SynthCC::spread, 90);
    // Spread 90 shows as the name 7TH.
    EXPECT_EQ (page.getSpreadSlider().valueLabel.getText(), "7TH");
    EXPECT_TRUE (wire.messages.empty());

    // One click on the right half now steps a whole name.
    auto& spread = page.getSpreadSlider();
    // A click at three quarters of the width steps up; from a named value it jumps to the next
    // name, 90 to 103, not to 91.
    clickAt (spread, { (float)spread.getWidth() * 0.75f, (float)spread.getHeight() * 0.5f });
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (20, 103) }));
    EXPECT_EQ (spread.valueLabel.getText(), "MAJ 7TH");

    spread.setValue (10, juce::sendNotificationSync);
    clickAt (spread, { (float)spread.getWidth() * 0.75f, (float)spread.getHeight() * 0.5f });
    // Setting 10 sends 10 itself, and below the named values the same click steps by one to 11.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (20, 10), sentCC (20, 11) }));

    page.getGlideSlider().setValue (5, juce::sendNotificationSync);
    page.getOctaveSlider().setValue (127, juce::sendNotificationSync);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (5, 5), sentCC (40, 127) }));
    // A local octave move updates the remembered value too.
    EXPECT_EQ (page.getLastOctaveValue(), 127);
    EXPECT_EQ (page.getOctaveSlider().valueLabel.getText(), "3");
}

TEST_F (KeybPageTest, IgnoresOtherMessages)
{
    receive (SynthCC::filterCutoff, 90);
    model.setPitchBend (0, SynthModel::fromSynth);
    EXPECT_EQ (padLights(), (std::vector<bool> (5, false)));
    // The scale stays at index 0, the starting major.
    EXPECT_EQ (page.getScaleIndex(), 0);
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (KeybPageTest, TheScaleButtonSwapsThePadsForTheList)
{
    page.resized();
    click (page.getScaleButton());
    EXPECT_EQ (page.getScaleButton().getButtonText(), "DONE");
    EXPECT_TRUE (page.getScaleList().isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (page.getPad (i).isVisible());

    // A second layout must not undo the swap.
    page.resized(); // a new layout keeps the choice
    EXPECT_TRUE (page.getScaleList().isVisible());

    click (page.getScaleButton());
    EXPECT_EQ (page.getScaleButton().getButtonText(), "SCALE");
    EXPECT_FALSE (page.getScaleList().isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (page.getPad (i).isVisible());
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (KeybPageTest, LayoutInEveryMode)
{
    struct Case
    {
        Screen screen;
        int w, h;
    };
    // One normal case and two small cases, one wider than tall and one taller than wide, since
    // small mode picks its layout by orientation.
    for (const auto& c :
         { Case { Screen::normal, 300, 330 }, Case { Screen::small, 800, 420 }, Case { Screen::small, 480, 700 } })
    {
        useScreen (c.screen);
        page.setSize (c.w, c.h);
        page.resized();
        const double W = c.w, H = c.h;
        const auto where = juce::String (nameOf (c.screen)) + " " + juce::String (c.w) + "x" + juce::String (c.h);

        double r, titleTop, sliderTop, sliderBottom, sliderRight, padLeft, padStep, highY, lowY;
        juce::Rectangle<int> list;
        if (c.screen == Screen::normal)
        {
            // Normal mode: 11 rows, 30 each at height 330; the list shares rows 1 to 3 with the
            // pads, which centre on rows 3 and 5, and sliders start at row 7.
            r = H / 11;
            EXPECT_EQ (page.getTitle().getBounds(), edges (0, 0, 2 * W / 3, r)) << where;
            EXPECT_EQ (page.getScaleButton().getBounds(), edges (2 * W / 3, 0, W, r)) << where;
            EXPECT_TRUE (page.getScaleButton().isVisible());
            EXPECT_FALSE (page.getScaleList().isVisible());
            list = edges (0, r, W, 3 * r);
            titleTop = 0, sliderTop = 7 * r, sliderBottom = H, sliderRight = W;
            padLeft = 0, padStep = W / 6, highY = 3 * r, lowY = 5 * r;
        }
        else if (c.w >= c.h)
        {
            // Wide small screen: 14 rows, 30 each at 420; the left 4/7 of the width holds title,
            // list and sliders, and the pads sit to the right in steps of W/14.
            r = H / 14;
            const double left = 4 * W / 7;
            EXPECT_EQ (page.getTitle().getBounds(), edges (0, 0, left, r)) << where;
            list = edges (0, r, left, 3 * r);
            titleTop = 0, sliderTop = 3 * r, sliderBottom = 7 * r, sliderRight = left;
            padLeft = left, padStep = W / 14, highY = 8 * r, lowY = 10 * r;
        }
        else
        {
            // Tall small screen: 26 rows, about 26.9 each at 700; the title starts at row 4 and
            // the pads centre on rows 19.5 and 21.5.
            r = H / 26;
            EXPECT_EQ (page.getTitle().getBounds(), edges (0, 4 * r, W, 5 * r)) << where;
            list = edges (0, 5 * r, W, 8 * r);
            titleTop = 4 * r, sliderTop = 8 * r, sliderBottom = 12 * r, sliderRight = W;
            padLeft = 0, padStep = W / 6, highY = 19.5 * r, lowY = 21.5 * r;
        }
        juce::ignoreUnused (titleTop);
        EXPECT_EQ (page.getScaleList().getBounds(), list) << where;
        // Small screens show the list with the pads and hide the scale button.
        if (c.screen == Screen::small)
        {
            EXPECT_FALSE (page.getScaleButton().isVisible()) << where;
            EXPECT_TRUE (page.getScaleList().isVisible()) << where;
        }
        EXPECT_FLOAT_EQ (page.getTitle().getFont().getHeight(), (float)page.getTitle().getHeight() * 0.5f);

        juce::Slider* sliders[] { &page.getOctaveSlider(), &page.getGlideSlider(), &page.getSpreadSlider() };
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (sliders[i]->getBounds(),
                       edges (sliderRight * i / 3, sliderTop, sliderRight * (i + 1) / 3, sliderBottom))
                << where << " slider " << i;

        for (int i = 0; i < 5; ++i)
        {
            // Even pads centre on the lower row and odd pads on the upper, each a square 4r wide;
            // in normal mode pad 1 centres at (100, 90) and spans 40 to 160 across.
            const double x = padLeft + (i + 1) * padStep, y = i % 2 == 0 ? lowY : highY;
            EXPECT_EQ (page.getPad (i).getBounds(), edges (x - 2 * r, y - 2 * r, x + 2 * r, y + 2 * r))
                << where << " pad " << i;
            EXPECT_TRUE (page.getPad (i).isVisible());
        }
    }
}

TEST_F (KeybPageTest, PaintsItsBandInNormalModeAndItsHalvesOnAWideSmallScreen)
{
    page.resized();
    auto image = render (page);
    // The band starts at the row boundary y 30 and y 35 is already panel colour.
    const int r = 30; // 330 / 11
    EXPECT_EQ (image.getPixelAt (150, r).getARGB(), PeltoColours::midBlue.getARGB());
    EXPECT_EQ (image.getPixelAt (150, r + 5).getARGB(), PeltoColours::panel.getARGB());

    useScreen (Screen::small);
    page.setSize (700, 350);
    image = render (page);
    // At 700 wide, 4W/7 is 400, so x 400 falls on the split.
    EXPECT_EQ (image.getPixelAt (400, 200).getARGB(), PeltoColours::midBlue.getARGB()) << "4W/7 splits the halves";
}
