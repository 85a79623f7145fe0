#include "main/ContentTestSupport.h"

#include "gui/app/MainWindow.h"
#include "gui/main/MainContentComponent.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/synth/PeltoSynthSettingsSection.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/UiScale.h"
#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>

// The window at each UI scale on a 4K, a full-HD and a small screen: the
// window the scale gets (its logical size, chosen as the window chooses it),
// the layout the helper picks, and every page of a synth's tab whole inside it.
namespace
{
using Slot = PeltoSynthSection::Slot;

void setWindowLimits (juce::ComponentBoundsConstrainer& limits)
{
    limits.setMinimumSize (800, 450);
    limits.setMaximumSize (2560, 1440);
    limits.setFixedAspectRatio (1.4);
}

// Names the visible parts of the content that do not lie whole inside it, and
// the controls without a size. A viewport's content scrolls and is clipped:
// the viewport itself must fit.
void findOutside (juce::Component& content, juce::Component& parent, juce::StringArray& outside)
{
    for (auto* child : parent.getChildren())
    {
        if (!child->isVisible())
            continue;
        const auto area = content.getLocalArea (child, child->getLocalBounds());
        const bool control = dynamic_cast<juce::Button*> (child) != nullptr ||
                             dynamic_cast<juce::Slider*> (child) != nullptr ||
                             dynamic_cast<juce::ComboBox*> (child) != nullptr;
        if (!content.getLocalBounds().contains (area) || (control && area.isEmpty()))
            outside.add (juce::String (typeid (*child).name()) + " '" + child->getName() + "'" +
                         (area.isEmpty() ? " without a size" : ""));
        if (dynamic_cast<juce::Viewport*> (child) == nullptr)
            findOutside (content, *child, outside);
    }
}

struct ScaleCase
{
    int screenW, screenH, percent;
    bool fits, small;
    juce::Rectangle<int> window; // logical
};
} // namespace

TEST (ScaledLayout, EveryPageLiesWholeInsideTheWindowAtEachScale)
{
    using R = juce::Rectangle<int>;
    juce::ComponentBoundsConstrainer limits;
    setWindowLimits (limits);
    // A full-HD screen at 200 % is 960 x 540 logical pixels: not room for the smallest window.
    // A small screen at 75 % would be 1067 x 640: large, which would change its layouts.
    // Each screen at 100 % first: the parts that lie outside the window there
    // (a graph's margin drawn past the page's edge, parts a layout leaves
    // unplaced) are the pages' own design; a scale must add none.
    const ScaleCase cases[] = {
        { 3840, 2160, 100, true, false, R (1374, 690, 1092, 780) },
        { 3840, 2160, 75, true, false, R (2014, 1050, 1092, 780) },
        { 3840, 2160, 150, true, false, R (734, 330, 1092, 780) },
        { 3840, 2160, 200, true, false, R (414, 150, 1092, 780) },
        { 1920, 1080, 100, true, false, R (414, 150, 1092, 780) },
        { 1920, 1080, 75, true, false, R (734, 330, 1092, 780) },
        { 1920, 1080, 150, true, false, R (137, 0, 1007, 720) },
        { 1920, 1080, 200, false, false, {} },
        { 800, 480, 100, true, true, R (0, 0, 800, 480) },
        { 800, 480, 75, false, true, {} },
        { 800, 480, 150, true, true, R (0, 0, 533, 320) },
        { 800, 480, 200, true, true, R (0, 0, 400, 240) },
    };

    const auto folder = testing_support::makeScratchFolder ("pelto-scaled-layout");
    std::map<juce::String, juce::StringArray> atDesktopScale; // by screen and view
    for (const auto& c : cases)
    {
        const auto what =
            juce::String (c.screenW) + "x" + juce::String (c.screenH) + " at " + juce::String (c.percent) + "%";
        SCOPED_TRACE (what.toStdString());
        const MainWindow::Screen screen { R (c.screenW, c.screenH), R (c.screenW, c.screenH), 100.0 };
        EXPECT_EQ (MainWindow::scaleFits (screen, c.percent, limits), c.fits);
        if (!c.fits)
        {
            EXPECT_NE (MainWindow::fittingScale (screen, c.percent, limits), c.percent);
            continue;
        }
        EXPECT_EQ (MainWindow::fittingScale (screen, c.percent, limits), c.percent);

        UiScale::apply (c.percent);
        PeltoAppLayoutHelper::setDisplaySizeForTesting (R (c.screenW, c.screenH));
        PeltoAppLayoutHelper::deleteInstance();
        const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
        EXPECT_EQ (small, c.small);
        const auto window = MainWindow::firstBounds (screen.at (screen.user, c.percent), small, { 1092, 780 }, limits);
        EXPECT_EQ (window, c.window);

        {
            VirtualMidiPorts ports;
            LocalPatchManager library (folder);
            MainContentComponent content (ports, library, nullptr);
            content.getManager().stopTimer();
            PeltoSynthSimulator synth (ports, PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
            content.getManager().timerCallback();
            ASSERT_TRUE (testing_support::pumpUntil (
                [&]
                {
                    synth.waitUntilIdle();
                    ports.waitUntilDelivered();
                    content.getManager().handlePendingMessages();
                    testing_support::pumpFor (5);
                    return content.getNumTabs() == 1;
                }));
            content.setSize (window.getWidth(), window.getHeight());
            auto& tab = *content.getTab (0);

            auto expectWhole = [&] (const juce::String& view)
            {
                juce::StringArray outside;
                findOutside (content, content, outside);
                outside.sort (false);
                const auto key = juce::String (c.screenW) + "x" + juce::String (c.screenH) + " " + view;
                if (c.percent == 100)
                    atDesktopScale[key] = outside;
                else
                    EXPECT_EQ (outside, atDesktopScale[key]) << view << ": " << outside.joinIntoString ("; ");
            };
            if (small)
                for (int s = 0; s <= (int)Slot::presetSlot; ++s)
                {
                    tab.getPageButton ((Slot)s).setToggleState (true, juce::sendNotificationSync);
                    expectWhole (tab.getPageButton ((Slot)s).getButtonText());
                }
            else
                expectWhole ("all pages");
            tab.getSetupButton().setToggleState (true, juce::sendNotificationSync);
            expectWhole ("SETTINGS");
            tab.getSetupButton().setToggleState (false, juce::sendNotificationSync);
            tab.getLiveButton().triggerClick();
            testing_support::pumpFor (20);
            expectWhole ("LIVE");
        }
        PeltoAppLayoutHelper::deleteInstance();
    }
    UiScale::apply (100);
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
    folder.deleteRecursively();
}

namespace
{
struct ScaleOnSettings : content_test::ContentFixture
{
};
} // namespace

// UI SCALE on SETTINGS shows the scale however it was set (keys, the menu, another tab's page).
TEST_F (ScaleOnSettings, TheButtonFollowsTheScaleAndTheKeysAskTheWindow)
{
    addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto* settings = tab (0).getPage<PeltoSynthSettingsSection> (PeltoSynthSection::settingsSlot);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getScaleButton().getButtonText(), "UI SCALE 100%");

    std::vector<int> asked;
    UiScale::setChanger (
        [&asked] (int percent)
        {
            asked.push_back (percent);
            return UiScale::apply (percent);
        });
    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('=', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (settings->getScaleButton().getButtonText(), "UI SCALE 110%");
    EXPECT_TRUE (content->keyPressed (juce::KeyPress ('0', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (settings->getScaleButton().getButtonText(), "UI SCALE 100%");
    EXPECT_EQ (asked, (std::vector<int> { 110, 100 }));

    UiScale::setChanger (nullptr);
    UiScale::apply (100);
}
