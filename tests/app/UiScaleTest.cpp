/*
 * Checks the interface scale end to end. It covers rounding to a step and moving one step either
 * way, and the shortcut keys, which hand the next step to whatever changer is registered. It also
 * covers keeping the scale in the settings file within 75–200, choosing a starting scale that fits
 * a screen, and the layout helper measuring the screen in scaled pixels. UiScale's current scale
 * and changer are global, so tests that change them put the scale back to 100 and clear the
 * changer before they end.
 */
#include "gui/ui/UiScale.h"
#include "gui/app/MainWindow.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "settings/ProgramSettings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <vector>

TEST (UiScaleTest, StepsRoundAndStopAtTheEnds)
{
    // Worked example: 133.3 rounds to 125, and stepping from 133 gives 150 up and 110 down. So a
    // step from between two steps moves from the nearest one.
    struct Case
    {
        double percent;
        int nearest, up, down;
    };
    // 96 snaps to 100 before stepping, giving 110 and 90. Below 75 and above 200 the ends hold: 50
    // steps down to 75, and 300 steps up to 200.
    for (const auto& c :
         { Case { 100, 100, 110, 90 }, Case { 133.3, 125, 150, 110 }, Case { 75, 75, 90, 75 }, Case { 50, 75, 90, 75 },
           Case { 200, 200, 200, 175 }, Case { 300, 200, 200, 175 }, Case { 96, 100, 110, 90 } })
    {
        EXPECT_EQ (UiScale::nearestStep (c.percent), c.nearest) << c.percent;
        // The cast truncates, so 133.3 is stepped as 133.
        EXPECT_EQ (UiScale::nextStep ((int)c.percent, +1), c.up) << c.percent;
        EXPECT_EQ (UiScale::nextStep ((int)c.percent, -1), c.down) << c.percent;
    }
}

TEST (UiScaleTest, TheKeysAskTheWindowForTheNextStepAndTheDesktopsOwn)
{
    std::vector<int> asked;
    // The changer records each requested percent and applies it, so every key press steps from the
    // scale the previous one left.
    UiScale::setChanger (
        [&asked] (int percent)
        {
            asked.push_back (percent);
            UiScale::apply (percent);
            return true;
        });
    UiScale::apply (100);
    using K = juce::KeyPress;
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    // From 100 these give 110, 125, 150, 125, then Ctrl+0 asks for 100, then the keypad minus
    // gives 90. Both '=' and shift-'+' count as zoom in.
    for (const auto& key : { K ('=', ctrl, 0), K ('+', ctrl | shift, 0), K (K::numberPadAdd, ctrl, 0), K ('-', ctrl, 0),
                             K ('0', ctrl, 0), K (K::numberPadSubtract, ctrl, 0) })
        EXPECT_TRUE (UiScale::handleKey (key)) << key.getTextDescription();
    // No modifier, an extra Alt, or a digit other than 0 leaves the key to others, and nothing is
    // asked of the changer.
    for (const auto& key : { K ('=', 0, 0), K ('-', juce::ModifierKeys::altModifier | ctrl, 0), K ('9', ctrl, 0) })
        EXPECT_FALSE (UiScale::handleKey (key)) << key.getTextDescription();
    EXPECT_EQ (asked, (std::vector<int> { 110, 125, 150, 125, 100, 90 }));
    EXPECT_EQ (UiScale::current(), 90);

    // With no changer registered, a request is refused.
    UiScale::setChanger (nullptr);
    EXPECT_FALSE (UiScale::request (150)) << "no window: nobody takes the scale";
    UiScale::apply (100);
}

TEST (UiScaleTest, TheScaleIsKeptInTheSettingsFileWithinItsRange)
{
    const auto folder = testing_support::makeScratchFolder ("pelto-ui-scale");
    {
        ProgramSettings settings (folder);
        // A fresh folder stores no scale.
        EXPECT_FALSE (settings.getUiScale().has_value()) << "nothing kept: the desktop's own scale";
        settings.setUiScale (150);
    }
    EXPECT_EQ (ProgramSettings (folder).getUiScale(), 150);
    // Values are clamped when set: 300 is kept as 200, 10 as 75, and 110 passes unchanged.
    for (const auto& [given, kept] : { std::pair { 300, 200 }, std::pair { 10, 75 }, std::pair { 110, 110 } })
    {
        ProgramSettings (folder).setUiScale (given);
        EXPECT_EQ (ProgramSettings (folder).getUiScale(), kept) << given;
    }
    // A hand-edited file out of range is brought into it.
    auto text = folder.getChildFile ("settings.xml").loadFileAsString();
    // The last kept value was 110, so swapping its quoted text for 900 fakes an out-of-range file,
    // which reads back as 200.
    folder.getChildFile ("settings.xml").replaceWithText (text.replace ("\"110\"", "\"900\""));
    EXPECT_EQ (ProgramSettings (folder).getUiScale(), 200);
    folder.deleteRecursively();
}

TEST (UiScaleTest, TheWindowOpensAtAScaleThatFitsTheScreen)
{
    using R = juce::Rectangle<int>;
    // These limits are what fittingScale weighs against each screen's usable area.
    juce::ComponentBoundsConstrainer limits;
    limits.setMinimumSize (800, 450);
    limits.setMaximumSize (2560, 1440);
    limits.setFixedAspectRatio (1.4);
    struct Case
    {
        MainWindow::Screen screen;
        int wanted, opens;
    };
    const MainWindow::Screen fullHd { R (1920, 1080), R (0, 0, 1920, 1040), 100.0 };
    const MainWindow::Screen laptop { R (1366, 768), R (0, 28, 1366, 740), 100.0 };
    const MainWindow::Screen hiDpi { R (2560, 1440), R (2560, 1400), 150.0 }; // a 4K display set to 150 %
    const MainWindow::Screen small { R (800, 480), R (800, 480), 100.0 };
    // The wanted scale may come down (Full HD 200 → 175, laptop 150 → 125) or go up (800×480 at 75
    // or 90 → 100).
    for (const auto& c :
         { Case { fullHd, 100, 100 }, Case { fullHd, 200, 175 }, Case { fullHd, 175, 175 }, Case { laptop, 150, 125 },
           Case { laptop, 75, 75 }, Case { hiDpi, 150, 150 }, Case { hiDpi, 200, 200 }, Case { small, 200, 200 },
           Case { small, 75, 100 }, Case { small, 90, 100 } })
        EXPECT_EQ (MainWindow::fittingScale (c.screen, c.wanted, limits), c.opens)
            << c.screen.total.toString() << " at " << c.screen.desktopPercent << "%, " << c.wanted << "% wanted";
}

TEST (UiScaleTest, TheLayoutHelperMeasuresTheScreenInTheScaledPixels)
{
    struct Case
    {
        int w, h, percent, measuredW, measuredH;
        bool small;
    };
    for (const auto& c : { Case { 1920, 1080, 200, 960, 540, false }, Case { 1366, 768, 200, 683, 384, true },
                           Case { 800, 480, 75, 1067, 640, false }, Case { 3840, 2160, 150, 2560, 1440, false } })
    {
        // Worked example: 800×480 at 75 % measures 800/0.75 ≈ 1067 by 640. 1366×768 at 200 %
        // measures 683×384 and counts as small.
        UiScale::apply (c.percent);
        PeltoAppLayoutHelper::setDisplaySizeForTesting (juce::Rectangle<int> (c.w, c.h));
        // The helper is a singleton that measures when built, so it is dropped and rebuilt after
        // each change of scale or display size.
        PeltoAppLayoutHelper::deleteInstance();
        const auto* helper = PeltoAppLayoutHelper::getInstance();
        EXPECT_EQ (helper->getScreenWidth(), c.measuredW) << c.w << "x" << c.h << " at " << c.percent;
        EXPECT_EQ (helper->getScreenHeight(), c.measuredH) << c.w << "x" << c.h << " at " << c.percent;
        EXPECT_EQ (helper->isSmallScreen(), c.small) << c.w << "x" << c.h << " at " << c.percent;
    }
    // Restores the global scale, the singleton and the real display for the tests that follow.
    UiScale::apply (100);
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}
