#include "gui/main/HoverTooltips.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// (The program's windows need no application object: see OnScreenFixture.cpp.)
// Under Xvfb (PELTO_HOVER_TEST set): the pointer is moved through the X server,
// which reports entering and leaving the window as it would for a user's mouse.
TEST (HoverTooltipsOnScreen, TipsExistOnlyWhileTheMouseIsOverTheArea)
{
    if (juce::SystemStats::getEnvironmentVariable ("PELTO_HOVER_TEST", {}).isEmpty())
        GTEST_SKIP() << "runs under Xvfb with PELTO_HOVER_TEST set";

    juce::Component area;
    juce::TextButton button { "PORT" }, other { "OTHER" };
    button.setTooltip ("PORT: Pelto Synth");
    area.addAndMakeVisible (button);
    area.addAndMakeVisible (other);
    area.setBounds (200, 200, 400, 300);
    button.setBounds (40, 40, 120, 40);
    other.setBounds (200, 40, 120, 40);
    HoverTooltips tooltips (area);
    area.addToDesktop (0);
    area.setVisible (true);
    area.toFront (true); // the tips of an application in the background stay hidden

    // As a user's mouse would, through the X server (JUCE's own setMousePosition
    // leaves its request unsent until something else flushes the connection).
    const auto moveTo = [&area] (juce::Point<int> local)
    {
        const auto screen = area.localPointToGlobal (local);
        juce::ChildProcess xdotool;
        ASSERT_TRUE (xdotool.start (
            juce::StringArray { "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y) }))
            << "xdotool is missing (scripts/setup.sh)";
        xdotool.waitForProcessToFinish (5000);
    };
    moveTo ({ -100, -100 });
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return area.isShowing(); }));
    testing_support::pumpFor (300);
    EXPECT_EQ (tooltips.getWindow(), nullptr) << "no tooltip window before the mouse came";

    moveTo (button.getBounds().getCentre());
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return tooltips.getWindow() != nullptr; }));
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return tooltips.getWindow()->isVisible(); }))
        << "the tip shows once the mouse rests on the button";
    EXPECT_EQ (tooltips.getWindow()->getParentComponent(), &area);

    // From one child to the next the mouse stays over the area: the window stays.
    const auto* window = tooltips.getWindow();
    moveTo (other.getBounds().getCentre());
    testing_support::pumpFor (300);
    EXPECT_EQ (tooltips.getWindow(), window);

    moveTo ({ -100, -100 });
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return tooltips.getWindow() == nullptr; }))
        << "the window goes with the mouse";
    area.removeFromDesktop();
}
