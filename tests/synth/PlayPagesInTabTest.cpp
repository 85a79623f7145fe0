/*
 * Builds a real tab and checks how its LIVE page, its KEYB pads and its PRESET slot work together.
 * The page factory fills every slot except PRESET with the standard page, and fills PRESET with a
 * fake preset page or leaves it empty. The model's outgoing messages go to a recording link. Each
 * test calls makeTab first, reaches pages through live() and keyb(), and reads the synth's traffic
 * with sent(). sent() drains the link, so each check sees only what was sent since the previous
 * one.
 */
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"

#include "synth/FakePresetPage.h"
#include "synth/PageTestSupport.h"
#include "synth/SynthSectionTestSupport.h"

#include <algorithm>

using namespace tab_test;

// The KEYB and LIVE pages in a real tab whose model's link records: the pads
// play through the LIVE page's keyboard, and the LIVE page follows whatever
// sits in the PRESET slot.
namespace
{
struct PlayInTab : ::testing::Test
{
    // The default look and feel and the normal screen are set before any page exists, so the pages
    // built in makeTab lay out with them.
    PlayInTab()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        useScreen (Screen::normal);
    }

    ~PlayInTab() override
    {
        // The tab goes first, while the look and feel, the screen and the scratch folder it was
        // built with still exist; teardown runs in the reverse order of setup.
        tab = nullptr;
        forgetScreen();
        folder.deleteRecursively();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void makeTab (bool withPresetPage)
    {
        tab = std::make_unique<PeltoSynthSection> (
            manager.synth,
            [this, withPresetPage] (PeltoSynthSection::Slot slot, PeltoSynthSection& t)
            {
                // The factory is called once per slot while the tab is being constructed.
                if (slot != PeltoSynthSection::presetSlot)
                    return PeltoSynthSection::createStandardPage (slot, t);
                // An empty Page leaves the PRESET slot vacant, which is the case where the LIVE
                // page must still work without a preset page.
                if (!withPresetPage)
                    return PeltoSynthSection::Page {};
                auto page = std::make_unique<FakePresetPage>();
                // The tab owns the page, so this raw pointer stays valid only as long as tab does.
                presets = page.get();
                return PeltoSynthSection::Page::of (std::move (page));
            });
        tab->getModel().setLink (&wire);
        tab->setSize (1100, 660);
    }

    PeltoSynthLiveSection& live() { return *tab->getPage<PeltoSynthLiveSection> (PeltoSynthSection::liveSlot); }
    PeltoSynthKeybSection& keyb() { return *tab->getPage<PeltoSynthKeybSection> (PeltoSynthSection::keybSlot); }

    // Each message stays a separate entry, so a test can compare both the order and the split of
    // what went out.
    std::vector<Bytes> sent()
    {
        std::vector<Bytes> all;
        for (const auto& m : wire.takeAll())
            all.push_back (m.bytes);
        return all;
    }

    PeltoLookAndFeel look;
    // Members initialise in declaration order, so the folder exists before manager is built from
    // it.
    juce::File folder = makeScratchFolder();
    NoDeviceManager manager { folder };
    page_test::RecordingLink wire;
    std::unique_ptr<PeltoSynthSection> tab;
    // Stays null unless makeTab (true) ran.
    FakePresetPage* presets = nullptr;
};
} // namespace

TEST_F (PlayInTab, TheLedsFollowTheSlotChosenOnThePresetPageAndPlusMinusStepIt)
{
    makeTab (true);
    ASSERT_NE (presets, nullptr);
    // The single listener is the LIVE page, registered on the preset page in the PRESET slot.
    EXPECT_EQ (presets->listeners.size(), 1u);

    presets->select (9);
    EXPECT_EQ (live().getLeds().ledValue, 9);
    // Plus moves the preset page's own slot from 9 to 10, and the LEDs then follow that slot; LIVE
    // keeps no separate counter.
    page_test::click (live().getPlusButton());
    EXPECT_EQ (presets->slot, 10);
    EXPECT_EQ (live().getLeds().ledValue, 10);
    page_test::click (live().getMinusButton());
    EXPECT_EQ (live().getLeds().ledValue, 9);

    tab = nullptr;
}

TEST_F (PlayInTab, WithoutAPresetPageTheLivePageStillPlays)
{
    makeTab (false);
    // With no preset page, plus has nothing to step, so the LEDs stay at 0.
    page_test::click (live().getPlusButton());
    EXPECT_EQ (live().getLeds().ledValue, 0);

    live().getKnob (7).setValue (100, juce::sendNotificationSync);
    // Knob 7 leaves as control change 34 on channel 1 (status 0xB0). Because the pages share the
    // tab's model, the FILTER page's cutoff slider shows the same 100.
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0xB0, 34, 100 } }));
    EXPECT_EQ (tab->getPage<PeltoSynthFilterSection> (PeltoSynthSection::filterSlot)->getCutoffSlider().getValue(),
               100.0);
}

TEST_F (PlayInTab, APadPlaysThroughTheLiveKeyboardAndLightsItself)
{
    makeTab (false);
    auto& pad = keyb().getPad (3);
    const auto at = pad.getLocalBounds().getCentre().toFloat();
    // The press goes to the KEYB page at the pad's centre, not to the pad itself, so the page must
    // find the pad under the mouse.
    keyb().mouseDown (page_test::mouseAt (pad, at));
    // Pad 3 plays note 55 on channel 1 in the LIVE page's keyboard state; that note is what
    // reaches the synth.
    EXPECT_TRUE (live().getKeyboardState().isNoteOn (1, 55));
    EXPECT_TRUE (pad.getToggleState());
    keyb().mouseUp (page_test::mouseAt (pad, at));
    EXPECT_FALSE (live().getKeyboardState().isNoteOn (1, 55));
    EXPECT_FALSE (pad.getToggleState());
    // The note-on and note-off both carry velocity 127.
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0x90, 55, 127 }, { 0x80, 55, 127 } }));
}

TEST_F (PlayInTab, ATabThatGoesReleasesTheNotesItHolds)
{
    makeTab (false);
    // Velocity 1.0f leaves as 127 in the note-on.
    live().getKeyboardState().noteOn (1, 40, 1.0f);
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0x90, 40, 127 } }));
    // Destroying the tab sends a note-off with velocity 0 for every note still held.
    tab = nullptr;
    EXPECT_EQ (sent(), (std::vector<Bytes> { { 0x80, 40, 0 } }));
}
