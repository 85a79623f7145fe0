/*
 * Checks where a tab places its pages, page buttons, captions, volume controls, and undo/redo
 * strip on normal and small screens, in landscape and portrait. Each test sizes a TabFixture tab
 * and derives the expected grid from its width and height: landscape on a normal screen uses 11
 * columns by 33 rows. Landscape on a small screen uses 7 by 8, and the portrait grids use height /
 * 44 and height / 28. The expected rectangles come from those fractions with each edge rounded on
 * its own. Other tests check which pages stay visible as buttons are chosen, and which pixels the
 * tab paints itself.
 */
#include "synth/SynthSectionTestSupport.h"

#include "support/MessagePump.h"

using namespace tab_test;
using Slot = PeltoSynthSection::Slot;

namespace
{
// Edges rounded to whole pixels, as the grids are defined.
juce::Rectangle<int> edges (double left, double top, double right, double bottom)
{
    // Each edge is rounded separately, not the width: 4u = 397.1 gives 397 and 7u = 694.9 gives
    // 695, so a 3u-wide page is 298 pixels.
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (left), juce::roundToInt (top),
                                                     juce::roundToInt (right), juce::roundToInt (bottom));
}

struct Place
{
    // Printed with any mismatch, so a failure names the component.
    const char* what;
    juce::Component* component;
    juce::Rectangle<int> expected;
};

void expectPlaces (const std::vector<Place>& places)
{
    // Every place is checked, even after a mismatch.
    for (const auto& p : places)
        EXPECT_EQ (p.component->getBounds(), p.expected) << p.what;
}

struct NormalTab : TabFixture
{
    NormalTab()
        : TabFixture (Screen::normal)
    {
    }

    // The arguments pair each caption with the control below it, left to right.
    std::vector<Place> captionsAndButtonsAt (juce::Rectangle<int> volumeCaption, juce::Rectangle<int> volumeBox,
                                             juce::Rectangle<int> liveCaption, juce::Rectangle<int> liveButton,
                                             juce::Rectangle<int> setupCaption, juce::Rectangle<int> setupButton)
    {
        return { { "volume caption", &tab->getVolumeCaption(), volumeCaption },
                 { "volume box", &tab->getVolumeBox(), volumeBox },
                 { "LIVE caption", &tab->getLiveCaption(), liveCaption },
                 { "LIVE button", &tab->getLiveButton(), liveButton },
                 { "SETUP caption", &tab->getSetupCaption(), setupCaption },
                 { "SETUP button", &tab->getSetupButton(), setupButton } };
    }
};

struct SmallTab : TabFixture
{
    SmallTab()
        : TabFixture (Screen::small)
    {
    }

    juce::Component* button (Slot s) { return &tab->getPageButton (s); }
};

// Short names keep the grid tables readable.
constexpr auto OSC = PeltoSynthSection::oscSlot;
constexpr auto LFO = PeltoSynthSection::lfoSlot;
constexpr auto FILTER = PeltoSynthSection::filterSlot;
constexpr auto KEYB = PeltoSynthSection::keybSlot;
constexpr auto FEG = PeltoSynthSection::fegSlot;
constexpr auto AEG = PeltoSynthSection::aegSlot;
constexpr auto FX = PeltoSynthSection::fxSlot;
constexpr auto PRESET = PeltoSynthSection::presetSlot;
constexpr auto LIVE = PeltoSynthSection::liveSlot;
constexpr auto SETTINGS = PeltoSynthSection::settingsSlot;
} // namespace

//==============================================================================
TEST_F (NormalTab, LandscapeGridShowsEveryPageAtOnce)
{
    // u = 1092 / 11 = 99.27 and v = 780 / 33 = 23.64. Sound pages sit in columns 0–4u, 4u–7u and
    // 7u–11u below a strip 4v tall. LIVE and settings cover everything below the strip, and PRESET
    // covers the whole tab.
    const double W = 1092, H = 780, u = W / 11, v = H / 33;
    tab->setSize ((int)W, (int)H);

    expectPlaces ({ { "OSC", &page (OSC), edges (0, 4 * v, 4 * u, 17 * v) },
                    { "FEG", &page (FEG), edges (0, 17 * v, 4 * u, 28 * v) },
                    { "FX", &page (FX), edges (0, 28 * v, 4 * u, 33 * v) },
                    { "FILTER", &page (FILTER), edges (4 * u, 4 * v, 7 * u, 15 * v) },
                    { "KEYB", &page (KEYB), edges (4 * u, 22 * v, 7 * u, 33 * v) },
                    { "LFO", &page (LFO), edges (7 * u, 4 * v, 11 * u, 17 * v) },
                    { "AEG", &page (AEG), edges (7 * u, 17 * v, 11 * u, 28 * v) },
                    { "settings", &page (SETTINGS), edges (0, 4 * v, W, H) },
                    { "LIVE", &page (LIVE), edges (0, 4 * v, W, H) },
                    { "PRESET", &page (PRESET), edges (0, 0, W, H) },
                    // The strip's right end, two logo widths (u) wide, over everything the tab holds.
                    { "UNDO and REDO", &tab->getUndoRedoControls(), { 1092 - 2 * 99, 0, 2 * 99, 95 } } });
    // As the last child, the undo/redo strip paints over all the pages.
    EXPECT_EQ (tab->getIndexOfChildComponent (&tab->getUndoRedoControls()), tab->getNumChildComponents() - 1);
    // The captions are one v tall at 28v–29v over their controls at 29v–33v, in columns 7u–8u,
    // 8u–10u and 10u–11u.
    expectPlaces (captionsAndButtonsAt (edges (7 * u, 28 * v, 8 * u, 29 * v), edges (7 * u, 29 * v, 8 * u, 33 * v),
                                        edges (8 * u, 28 * v, 10 * u, 29 * v), edges (8 * u, 29 * v, 10 * u, 33 * v),
                                        edges (10 * u, 28 * v, 11 * u, 29 * v),
                                        edges (10 * u, 29 * v, 11 * u, 33 * v)));

    EXPECT_TRUE (tab->getVolumeBar().getBounds().isEmpty()) << "the bar belongs to small screens";
    // With every page shown at once, the page buttons are hidden.
    for (auto s : { OSC, LFO, FILTER, KEYB, FEG, AEG, FX, PRESET })
    {
        EXPECT_TRUE (page (s).isVisible());
        EXPECT_FALSE (tab->getPageButton (s).isVisible());
    }
    EXPECT_EQ (tab->getVolumeCaption().getText(), "PHONES");
    EXPECT_EQ (tab->getVolumeCaption().findColour (juce::Label::backgroundColourId), juce::Colour (0xFF001C2D));
    // The LIVE caption's font is half the caption's height.
    EXPECT_FLOAT_EQ (tab->getLiveCaption().getFont().getHeight(), tab->getLiveCaption().getHeight() * 0.5f);
}

TEST_F (NormalTab, PortraitGridStacksThePagesInPairs)
{
    // v = 857 / 44 = 19.48. Pages pair into halves; FILTER spans 0–3W/8 and KEYB spans 5W/8–W.
    const double W = 600, H = 857, v = H / 44;
    tab->setSize ((int)W, (int)H);

    expectPlaces ({ { "OSC", &page (OSC), edges (0, 4 * v, W / 2, 17 * v) },
                    { "LFO", &page (LFO), edges (W / 2, 4 * v, W, 17 * v) },
                    { "FILTER", &page (FILTER), edges (0, 17 * v, 3 * W / 8, 28 * v) },
                    { "KEYB", &page (KEYB), edges (5 * W / 8, 17 * v, W, 28 * v) },
                    { "FEG", &page (FEG), edges (0, 28 * v, W / 2, 39 * v) },
                    { "AEG", &page (AEG), edges (W / 2, 28 * v, W, 39 * v) },
                    { "FX", &page (FX), edges (0, 39 * v, W / 2, 44 * v) },
                    { "settings", &page (SETTINGS), edges (0, 4 * v, W, H) },
                    { "LIVE", &page (LIVE), edges (0, 4 * v, W, H) },
                    { "PRESET", &page (PRESET), edges (0, 0, W, H) } });
    // From W/2 the columns are an eighth, a quarter and an eighth wide, with captions at 39v–40v
    // above controls to 44v.
    expectPlaces (captionsAndButtonsAt (
        edges (W / 2, 39 * v, 5 * W / 8, 40 * v), edges (W / 2, 40 * v, 5 * W / 8, 44 * v),
        edges (5 * W / 8, 39 * v, 7 * W / 8, 40 * v), edges (5 * W / 8, 40 * v, 7 * W / 8, 44 * v),
        edges (7 * W / 8, 39 * v, W, 40 * v), edges (7 * W / 8, 40 * v, W, 44 * v)));
}

TEST_F (NormalTab, PaintsNothingOfItsOwn)
{
    tab->setSize (1092, 780);
    const auto image = tab->createComponentSnapshot (tab->getLocalBounds(), true, 1.0f);
    // (300, 600) lies in FEG, which spans x 0–397 and y 17v = 402 to 28v = 662.
    EXPECT_EQ (image.getPixelAt (300, 600).getAlpha(), 0) << "inside the FEG page, which paints nothing here";
}

//==============================================================================
TEST_F (SmallTab, LandscapeGridShowsOnePageBesideTheButtons)
{
    // c = 800 / 7 = 114.29 and s = 445 / 8 = 55.63. Sound pages take the left four columns below
    // the top row, and full pages take the whole width.
    const double W = 800, H = 445, c = W / 7, s = H / 8;
    tab->setSize ((int)W, (int)H);

    std::vector<Place> places;
    for (auto p : { OSC, LFO, FILTER, FEG, AEG, FX })
        places.push_back ({ "sound page", &page (p), edges (0, s, 4 * c, H) });
    for (auto p : { KEYB, SETTINGS, PRESET, LIVE })
        places.push_back ({ "full page", &page (p), edges (0, s, W, H) });

    const std::vector<juce::Component*> grid { button (OSC),  button (LFO),    button (FILTER),
                                               button (KEYB), button (FEG),    button (AEG),
                                               button (FX),   button (PRESET), &tab->getLiveButton() };
    // The nine buttons fill a 3 × 3 grid from column 4, row 1. For example, i = 4 (FEG) lands in
    // column 5, row 2, and the LIVE button ends up in column 6, row 3.
    for (int i = 0; i < 9; ++i)
    {
        const int column = 4 + i % 3, row = 1 + i / 3;
        places.push_back (
            { "button grid", grid[(size_t)i], edges (column * c, row * s, (column + 1) * c, (row + 1) * s) });
    }
    // The caption and bar share one rectangle. The caption lies above the bar and ignores clicks,
    // so drags reach the bar.
    places.push_back ({ "volume caption", &tab->getVolumeCaption(), edges (4 * c, H - s, 6 * c, H) });
    places.push_back ({ "volume bar", &tab->getVolumeBar(), edges (4 * c, H - s, 6 * c, H) });
    places.push_back ({ "SETUP button", &tab->getSetupButton(), edges (6 * c, H - s, 7 * c, H) });
    // The strip's right end: two logo widths (W / 14) of its two rows of sixteen.
    places.push_back ({ "UNDO and REDO", &tab->getUndoRedoControls(), { 800 - 2 * 57, 0, 2 * 57, 56 } });
    expectPlaces (places);

    EXPECT_TRUE (tab->getVolumeBox().getBounds().isEmpty()) << "the box belongs to normal screens";
    EXPECT_TRUE (tab->getLiveCaption().getBounds().isEmpty());
    EXPECT_TRUE (tab->getSetupCaption().getBounds().isEmpty());
    EXPECT_EQ (tab->getVolumeCaption().getText(), "VOLUME");
    EXPECT_EQ (tab->getVolumeCaption().findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
    // The small caption's font is 0.3 of its height.
    EXPECT_FLOAT_EQ (tab->getVolumeCaption().getFont().getHeight(), tab->getVolumeCaption().getHeight() * 0.3f);
    EXPECT_GT (tab->getIndexOfChildComponent (&tab->getVolumeCaption()),
               tab->getIndexOfChildComponent (&tab->getVolumeBar()))
        << "the caption lies on the bar";
    bool clicks = true, childClicks = true;
    tab->getVolumeCaption().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks) << "drags reach the bar";
}

TEST_F (SmallTab, PortraitGridPutsTheButtonsOnTopAndTheControlsAtTheBottom)
{
    // r = 790 / 28 = 28.21. Button i goes to column i % 4 and row i / 4, two r tall from 2r; i = 5
    // is in column 1 and spans 4r to 6r, which is 113 to 169.
    const double W = 450, H = 790, r = H / 28;
    tab->setSize ((int)W, (int)H);

    std::vector<Place> places;
    for (int i = 0; i < PeltoSynthSection::registeredPageCount; ++i)
    {
        const int column = i % 4, row = i / 4;
        places.push_back ({ "page button", button ((Slot)i),
                            edges (column * W / 4, (2 + 2 * row) * r, (column + 1) * W / 4, (4 + 2 * row) * r) });
    }
    for (auto p : { OSC, LFO, FILTER, FEG, AEG, FX })
        places.push_back ({ "sound page", &page (p), edges (0, 6 * r, W, 19 * r) });
    for (auto p : { KEYB, SETTINGS, PRESET, LIVE })
        places.push_back ({ "full page", &page (p), edges (0, 2 * r, W, 28 * r) });
    // The bottom row, 26r–28r, holds LIVE in a quarter, volume in a half and SETUP in a quarter.
    places.push_back ({ "LIVE button", &tab->getLiveButton(), edges (0, 26 * r, W / 4, 28 * r) });
    places.push_back ({ "volume caption", &tab->getVolumeCaption(), edges (W / 4, 26 * r, 3 * W / 4, 28 * r) });
    places.push_back ({ "volume bar", &tab->getVolumeBar(), edges (W / 4, 26 * r, 3 * W / 4, 28 * r) });
    places.push_back ({ "SETUP button", &tab->getSetupButton(), edges (3 * W / 4, 26 * r, W, 28 * r) });
    expectPlaces (places);
}

TEST_F (SmallTab, ThePageButtonsChooseThePageAndALayoutKeepsTheChoice)
{
    tab->setSize (800, 445);
    // PRESET is included so its page counts as a choice here.
    auto visibleSoundPages = [this]
    {
        std::vector<Slot> shown;
        for (auto p : { OSC, LFO, FILTER, FEG, AEG, FX, PRESET })
            if (page (p).isVisible())
                shown.push_back (p);
        return shown;
    };

    EXPECT_EQ (visibleSoundPages(), (std::vector<Slot> { OSC })) << "OSC starts chosen";
    for (auto s : { OSC, LFO, FILTER, KEYB, FEG, AEG, FX, PRESET })
        EXPECT_TRUE (tab->getPageButton (s).isVisible());

    // setToggleState with a synchronous notification acts like a click.
    tab->getPageButton (AEG).setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (visibleSoundPages(), (std::vector<Slot> { AEG }));
    EXPECT_FALSE (tab->getPageButton (OSC).getToggleState()) << "one radio group";

    // A one-pixel resize forces a new layout without changing the chosen page.
    tab->setSize (801, 446);
    EXPECT_EQ (visibleSoundPages(), (std::vector<Slot> { AEG })) << "a new layout keeps the chosen page";

    // KEYB's full page hides every page in the list.
    tab->getPageButton (KEYB).setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (visibleSoundPages(), (std::vector<Slot> {})) << "KEYB shows the page at the back";
    EXPECT_TRUE (page (KEYB).isVisible());
    tab->setSize (800, 445);
    EXPECT_EQ (visibleSoundPages(), (std::vector<Slot> {}));

    tab->getPageButton (PRESET).setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (visibleSoundPages(), (std::vector<Slot> { PRESET }));
}

TEST_F (SmallTab, PaintsThePanelBelowTheTopStripWithAnOutline)
{
    const int W = 800, H = 445;
    tab->setSize (W, H);
    // Only what the tab paints itself: the pages here paint nothing.
    const auto image = tab->createComponentSnapshot (tab->getLocalBounds(), true, 1.0f);
    // top = round (445 / 8.0) = 56.
    const int top = juce::roundToInt (H / 8.0);

    // y = 28 is in the strip, where the tab paints nothing.
    EXPECT_EQ (image.getPixelAt (100, top / 2).getAlpha(), 0) << "the strip is left to the content component";
    // Inside the panel the fill colour shows, while the left edge, the top edge and the bottom row
    // carry the outline colour.
    EXPECT_EQ (image.getPixelAt (100, top + 50), juce::Colour (0xFF001C2D));
    EXPECT_EQ (image.getPixelAt (0, top + 50), juce::Colour (0xFF005586));
    EXPECT_EQ (image.getPixelAt (100, top), juce::Colour (0xFF005586));
    EXPECT_EQ (image.getPixelAt (100, H - 1), juce::Colour (0xFF005586));
}
