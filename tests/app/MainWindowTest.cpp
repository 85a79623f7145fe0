#include "gui/app/MainWindow.h"
#include "app/AppCore.h"
#include "gui/main/MainContentComponent.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
void setWindowLimits (juce::ComponentBoundsConstrainer& limits)
{
    limits.setMinimumSize (800, 450);
    limits.setMaximumSize (2560, 1440);
    limits.setFixedAspectRatio (1.4);
}

} // namespace

TEST (MainWindowTest, FirstBoundsFitTheDisplay)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        R userArea;
        bool small;
        R expected;
    };
    juce::ComponentBoundsConstrainer limits;
    setWindowLimits (limits);
    for (const auto& c : {
             Case { R (0, 0, 1920, 1080), false, R (414, 150, 1092, 780) }, // fits: nothing changes
             Case { R (0, 0, 1366, 768), false, R (146, 0, 1075, 768) },    // too low: largest of the aspect
             Case { R (0, 28, 1366, 712), false, R (185, 28, 996, 712) },   // a laptop with a panel
             Case { R (0, 0, 800, 480), true, R (0, 0, 800, 480) },         // small screen: all of it
             Case { R (1920, 0, 1024, 600), false, R (2012, 0, 840, 600) }, // second display
             Case { R (0, 0, 900, 520), false, R (50, 0, 800, 571) },       // the minimum, title bar on screen
         })
        EXPECT_EQ (MainWindow::firstBounds (c.userArea, c.small, { 1092, 780 }, limits), c.expected)
            << c.userArea.toString();
}

// Under Xvfb with the screen size in PELTO_SCREEN_TEST (e.g. "800x480"): the
// real window lies inside the screen, and a small screen gets the whole display
// and the small-screen layouts. PELTO_SCREENSHOT names a PNG of the window with
// a simulated synth to write.
TEST (WindowOnScreen, TheWindowLiesInsideTheScreen)
{
    const auto screen = juce::SystemStats::getEnvironmentVariable ("PELTO_SCREEN_TEST", {});
    if (screen.isEmpty() || juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "runs under Xvfb with PELTO_SCREEN_TEST set";

    const int width = screen.upToFirstOccurrenceOf ("x", false, false).getIntValue();
    const int height = screen.fromFirstOccurrenceOf ("x", false, false).getIntValue();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_EQ (display->totalArea, juce::Rectangle<int> (width, height));

    PeltoAppLayoutHelper::deleteInstance();
    const auto folder = testing_support::makeScratchFolder ("pelto-window");
    {
        AppCore::Options demo;
        demo.demoSynthCount = 1; // one simulated synth, as in demo mode
        AppCore core (demo, folder, {});
        MainWindow window ("PeltoApp", core);
        auto* content = dynamic_cast<MainContentComponent*> (window.getContentComponent());
        ASSERT_NE (content, nullptr);
        testing_support::pumpUntil ([content] { return content->getNumTabs() == 1; });
        testing_support::pumpFor (300);

        const bool small = width <= 500 || height <= 500;
        EXPECT_EQ (PeltoAppLayoutHelper::getInstance()->isSmallScreen(), small);
        EXPECT_TRUE (display->totalArea.contains (window.getScreenBounds())) << window.getScreenBounds().toString();
        if (small)
            EXPECT_EQ (window.getScreenBounds(), display->totalArea);
        else if (width >= 1092 && height >= 780)
            EXPECT_EQ (window.getBounds().getWidth(), 1092);
        else
            EXPECT_EQ (window.getBounds().getHeight(), juce::jmin (height, (int)(width / 1.4)));
        EXPECT_EQ (content->getBounds().withZeroOrigin(), window.getLocalBounds());

        const auto shot = juce::SystemStats::getEnvironmentVariable ("PELTO_SCREENSHOT", {});
        if (shot.isNotEmpty())
        {
            const juce::File target (shot);
            target.deleteFile();
            juce::FileOutputStream out (target);
            juce::PNGImageFormat().writeImageToStream (content->createComponentSnapshot (content->getLocalBounds()),
                                                       out);
        }
    }
    PeltoAppLayoutHelper::deleteInstance();
    folder.deleteRecursively();
}
