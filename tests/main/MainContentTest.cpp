/*
 * Tests of the content component itself: its starting state, its layout in landscape, in portrait
 * and on a small screen, what its paint draws, the long press on the logo that toggles the
 * console, and which tab is shown. Layout expectations are computed from the size, so each case
 * carries the numbers for one size. Mouse events are built by hand with chosen times and passed
 * straight to the content's handlers.
 */
#include "main/ContentTestSupport.h"

using namespace content_test;

namespace
{
struct Content : ContentFixture
{
};

struct SmallContent : ContentFixture
{
    // The same fixture, built under the small test screen.
    SmallContent()
        : ContentFixture (Screen::small)
    {
    }
};

// A press or release on the logo at a chosen moment (milliseconds).
juce::MouseEvent logoEvent (juce::Component& logo, juce::int64 atMs, juce::int64 pressedAtMs)
{
    // A point a few pixels into the component; what varies between calls is the component and the
    // two times.
    const juce::Point<float> at (5.0f, 5.0f);
    // The event time is atMs and the press time is pressedAtMs, so a press at 1000 released at
    // 1300 lasts 300 ms.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &logo, &logo, juce::Time (atMs), at,
                             juce::Time (pressedAtMs), 1, false);
}

juce::Rectangle<int> rect (int x, int y, int w, int h) { return { x, y, w, h }; }
} // namespace

TEST_F (Content, StartsWithTheCaptionAnEmptyStripAndAHiddenConsole)
{
    // The normal test screen gives the content 1092 by 780 before any setSize.
    EXPECT_EQ (content->getWidth(), 1092);
    EXPECT_EQ (content->getHeight(), 780);
    EXPECT_FALSE (content->getConsole().isVisible());
    EXPECT_EQ (content->getConnectCaption().getText(), "PLEASE CONNECT PELTO DEVICE...");
    EXPECT_TRUE (content->getConnectCaption().isVisible());
    EXPECT_EQ (content->getNumTabs(), 0);
    EXPECT_EQ (content->getTabBar().getNumButtons(), 0);
    // The tab strip is a viewport that scrolls the tab bar.
    EXPECT_EQ (content->getTabStrip().getViewedComponent(), &content->getTabBar());
    // The logo, the strip and the console stay in front of the tabs, which fill the whole content.
    EXPECT_TRUE (content->getLogoButton().isAlwaysOnTop());
    EXPECT_TRUE (content->getTabStrip().isAlwaysOnTop());
    EXPECT_TRUE (content->getConsole().isAlwaysOnTop());

    const auto log = consoleText();
    EXPECT_TRUE (log.contains ("Welcome to PeltoApp Console!"));
    EXPECT_TRUE (log.contains ("PeltoApp Version: 1.1.0"));
}

TEST_F (Content, LandscapeLayout)
{
    const int w = 1092, h = 780;
    // For 1092 by 780, s = round(4 * 780 / 33) = round(94.5) = 95 and logo = round(1092 / 11) =
    // round(99.3) = 99.
    const int s = juce::roundToInt (4.0 * h / 33), logo = juce::roundToInt (w / 11.0);

    EXPECT_EQ (content->getLogoButton().getBounds(), rect (0, 0, logo, s));
    // Two logo widths at the right are the shown tab's UNDO and REDO.
    EXPECT_EQ (content->getTabStrip().getBounds(), rect (logo, 0, w - 3 * logo, s));
    // The caption starts at 0.55 * 780 = 429, is 0.2 * 780 = 156 high, and its font is 780 / 33 *
    // 0.5, about 11.8.
    EXPECT_EQ (content->getConnectCaption().getBounds(),
               rect (0, juce::roundToInt (0.55 * h), w, juce::roundToInt (0.2 * h)));
    EXPECT_FLOAT_EQ (content->getConnectCaption().getFont().getHeight(), (float)(h / 33.0 * 0.5));
    // The console takes the lower half: y 390 and height 390.
    EXPECT_EQ (content->getConsole().getBounds(), rect (0, h / 2, w, h / 2));
    // With no tabs, the tab bar inside the strip is zero wide.
    EXPECT_EQ (content->getTabBar().getWidth(), 0);
}

TEST_F (Content, PortraitLayout)
{
    const int w = 600, h = 860;
    content->setSize (w, h);
    // When the content is taller than wide, the divisors change: s = round(4 * 860 / 44) = 78 and
    // logo = 600 / 8 = 75, which leaves a strip 600 - 225 = 375 wide.
    const int s = juce::roundToInt (4.0 * h / 44), logo = juce::roundToInt (w / 8.0);

    EXPECT_EQ (content->getLogoButton().getBounds(), rect (0, 0, logo, s));
    // Two logo widths at the right are the shown tab's UNDO and REDO.
    EXPECT_EQ (content->getTabStrip().getBounds(), rect (logo, 0, w - 3 * logo, s));
    EXPECT_FLOAT_EQ (content->getConnectCaption().getFont().getHeight(), (float)(h / 44.0 * 0.5));
}

TEST_F (SmallContent, SmallScreenLayoutInBothOrientations)
{
    content->setSize (800, 445);
    // Small and landscape: the logo is round(800 / 14) = 57 wide and round(2 * 445 / 16) =
    // round(55.6) = 56 high.
    EXPECT_EQ (content->getLogoButton().getBounds(),
               rect (0, 0, juce::roundToInt (800 / 14.0), juce::roundToInt (2.0 * 445 / 16)));

    content->setSize (445, 800);
    // Small and portrait: s = round(1600 / 28) = 57 and logo = round(55.6) = 56, so the strip is
    // 445 - 168 = 277 wide.
    const int s = juce::roundToInt (2.0 * 800 / 28), logo = juce::roundToInt (445 / 8.0);
    EXPECT_EQ (content->getLogoButton().getBounds(), rect (0, 0, logo, s));
    EXPECT_EQ (content->getTabStrip().getBounds(), rect (logo, 0, 445 - 3 * logo, s));
}

TEST_F (Content, PaintsTheBackgroundTheStripOutlineAndTheLogoSilhouette)
{
    content->setSize (1092, 780);
    juce::Image image (juce::Image::ARGB, 1092, 780, true);
    {
        juce::Graphics g (image);
        // paint is called directly into an image, so no window is needed.
        content->paint (g);
    }
    // s is 95, the strip height for this size; grey is expected on the strip's first row, its last
    // row, the row below it and the left edge at mid-height.
    const int s = juce::roundToInt (4.0 * 780 / 33);
    EXPECT_EQ (image.getPixelAt (500, 200), juce::Colour (0xFF1A1A1A));
    EXPECT_EQ (image.getPixelAt (500, 0), juce::Colour (0xFF505050));
    EXPECT_EQ (image.getPixelAt (500, s - 1), juce::Colour (0xFF505050));
    EXPECT_EQ (image.getPixelAt (500, s), juce::Colour (0xFF505050));
    EXPECT_EQ (image.getPixelAt (0, 400), juce::Colour (0xFF505050));

    // The logo is drawn as a grey silhouette inside the middle fifth.
    int grey = 0;
    // The middle fifth of 1092 by 780 covers x from 437 to 654 and y from 312 to 467; more than
    // 500 grey pixels there count as the silhouette.
    for (int y = 312; y < 468; ++y)
        for (int x = 437; x < 655; ++x)
            if (image.getPixelAt (x, y) == juce::Colour (0xFF505050))
                ++grey;
    EXPECT_GT (grey, 500);
}

TEST_F (Content, AFiveSecondPressOnTheLogoTogglesTheConsoleAndAShortOneOnlyLogs)
{
    auto& logo = content->getLogoButton();
    auto press = [&] (juce::int64 downAt, juce::int64 upAt)
    {
        content->mouseDown (logoEvent (logo, downAt, downAt));
        content->mouseUp (logoEvent (logo, upAt, downAt));
    };

    // A 300 ms press is logged with its length but does not toggle the console.
    press (1000, 1300);
    EXPECT_FALSE (content->getConsole().isVisible());
    EXPECT_TRUE (consoleText().contains ("300"));

    // 5200 ms is more than five seconds, so the console is shown.
    press (10000, 15200);
    EXPECT_TRUE (content->getConsole().isVisible());
    EXPECT_TRUE (consoleText().contains ("5200"));

    press (20000, 25000); // exactly five seconds is not more than five
    EXPECT_TRUE (content->getConsole().isVisible());

    // Another press longer than five seconds hides the console again.
    press (30000, 35200);
    EXPECT_FALSE (content->getConsole().isVisible());

    // Presses elsewhere do not count.
    auto& caption = content->getConnectCaption();
    // The press lasts six seconds, but the event's component is the caption, so it is not counted.
    content->mouseDown (logoEvent (caption, 40000, 40000));
    content->mouseUp (logoEvent (caption, 46000, 40000));
    EXPECT_FALSE (content->getConsole().isVisible());
}

TEST_F (Content, ShowTabForDeviceShowsExactlyThatTab)
{
    addSynth (1);
    addSynth (2);
    ASSERT_TRUE (tickUntilIdentified (2));
    const int bar = content->getTabBar().getNumButtons();
    ASSERT_EQ (bar, 2);
    // Each tab button is 2 * 1092 / 11 wide, so two of them make round(397.1) = 397.
    EXPECT_EQ (content->getTabBar().getWidth(), juce::roundToInt (2 * 2.0 * content->getWidth() / 11));

    // The synths answer in any order: tab k belongs to the k-th to answer.
    auto* first = content->getTab (0);
    auto* second = content->getTab (1);
    // showTabForDevice takes the synth's key, not a tab position.
    content->showTabForDevice (first->getSynth().getKey());
    EXPECT_TRUE (first->isVisible());
    EXPECT_FALSE (second->isVisible());

    // A click on the second tab button shows its tab and tells its synth.
    for (auto& synth : synths)
        synth->clearReceived();
    // JUCE delivers the click asynchronously, so the test waits for the second tab to become
    // visible.
    content->getTabBar().getButton (1)->triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return second->isVisible(); }));
    EXPECT_FALSE (first->isVisible());
    settle();
    const auto secondName = content->getManager().getDevice (second->getSynth().getDeviceIndex())->inputName;
    for (auto& synth : synths)
    {
        const auto received = synth->getReceived();
        // Only the synth of the shown tab gets exactly one message, a SysEx; the other synth gets
        // nothing.
        const bool told = received.size() == 1 && received[0].isSysEx();
        EXPECT_EQ (told, synth->getPortNames().input == secondName) << synth->getPortNames().input;
    }
}
