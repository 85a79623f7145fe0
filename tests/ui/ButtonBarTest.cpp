/*
 * Tests the device tab bar through a recording owner and a captured console log. Each test builds
 * a bar sized 300 by 40 over a RecordingOwner and sends ConsoleLog output into a LoggerComponent.
 * It then checks every button's toggle state, the device index at each position, the owner
 * callbacks in the order they arrived, and the log lines the bar wrote. Clicks pass through the
 * real button and the message loop. The log target is reset in the fixture destructor, so later
 * code never writes into this console after it is gone.
 */
#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"
#include "gui/ui/PeltoButtonBar.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps every device index the bar reports, in call order: shown for showTabForDevice and chosen
// for tabChosen. Tests compare these against expected vectors and clear them between steps.
struct RecordingOwner final : TabBarOwner
{
    void showTabForDevice (int deviceIndex) override { shown.push_back (deviceIndex); }
    void tabChosen (int deviceIndex) override { chosen.push_back (deviceIndex); }
    std::vector<int> shown, chosen;
};

// Declaration order matters: console and owner come before bar, so both exist before the bar that
// takes owner by reference, and both outlive it.
struct ButtonBarFixture : ::testing::Test
{
    ButtonBarFixture()
    {
        // Set before any bar call, so every line the bar logs reaches console and logLines can
        // read it back.
        ConsoleLog::setTarget (&console);
        // Gives the buttons real, nonzero bounds; the layout test sets its own size.
        bar.setBounds (0, 0, 300, 40);
    }
    ~ButtonBarFixture() override { ConsoleLog::setTarget (nullptr); }

    // Toggle states from left to right, e.g. {false, true} when only the second of two buttons is
    // lit.
    std::vector<bool> lit() const
    {
        std::vector<bool> states;
        for (int k = 0; k < bar.getNumButtons(); ++k)
            states.push_back (bar.getButton (k)->getToggleState());
        return states;
    }

    // The device index stored at each position. After removals or setDeviceIndices it can differ
    // from the position.
    std::vector<int> indices() const
    {
        std::vector<int> result;
        for (int k = 0; k < bar.getNumButtons(); ++k)
            result.push_back (bar.getDeviceIndexAt (k));
        return result;
    }

    // A click as JUCE delivers it: through the button, to the bar as its listener.
    void click (int position)
    {
        // onClick is swapped for a flag because triggerClick posts the click instead of running it
        // inline; the loop is pumped until the flag shows the click was delivered.
        bool done = false;
        auto* button = bar.getButton (position);
        button->onClick = [&done] { done = true; };
        button->triggerClick();
        // ASSERT_TRUE in a void helper returns only from the helper on timeout, so the calling
        // test goes on after such a failure.
        ASSERT_TRUE (testing_support::pumpUntil ([&done] { return done; }));
        // Cleared so the lambda, which holds the local done by reference, cannot run after this
        // call returns.
        button->onClick = nullptr;
    }

    juce::StringArray logLines()
    {
        // Pending log output is pushed into the component first, so text written just before this
        // call is included.
        console.flushPending();
        juce::StringArray lines;
        lines.addLines (console.getText());
        lines.removeEmptyStrings();
        // Everything up to and including the first ": " is dropped, leaving the message text that
        // tests match with contains.
        for (auto& line : lines)
            line = line.fromFirstOccurrenceOf (": ", false, false);
        return lines;
    }

    LoggerComponent console;
    RecordingOwner owner;
    PeltoButtonBar bar { owner };
};
} // namespace

// A new button is lit even without a click, and adding a button calls neither owner method.
TEST_F (ButtonBarFixture, EachNewSynthesiserGetsTheOnlyLitButton)
{
    bar.addDeviceButton ("PELTO SYNTH", 0);
    EXPECT_EQ (lit(), (std::vector<bool> { true }));
    EXPECT_EQ (bar.getButton (0)->getCaption(), "PELTO SYNTH");

    bar.addDeviceButton ("PELTO SYNTH", 1);
    EXPECT_EQ (lit(), (std::vector<bool> { false, true }));
    EXPECT_EQ (indices(), (std::vector<int> { 0, 1 }));
    EXPECT_TRUE (owner.chosen.empty());
    EXPECT_TRUE (owner.shown.empty());

    EXPECT_TRUE (logLines().contains ("[PeltoButtonBar] Adding Synth Button with index: 1"));
}

TEST_F (ButtonBarFixture, TabButtonsUseTheGreyColoursAndTheSynthPicture)
{
    bar.addDeviceButton ("PELTO SYNTH", 0);
    const auto& colours = bar.getButton (0)->getColours();
    EXPECT_EQ (colours.normalFill, juce::Colour (0xFF1A1A1A));
    EXPECT_EQ (colours.hoverFill, juce::Colour (0xFF2A2A2A));
    EXPECT_EQ (colours.activeFill, juce::Colour (0xFF04283D));
    EXPECT_EQ (colours.normalText, juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (colours.hoverText, juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (colours.activeText, juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (colours.outline, juce::Colour (0xFF505050));
    EXPECT_FALSE (bar.getButton (0)->getClickingTogglesState());
}

TEST_F (ButtonBarFixture, AClickLightsTheButtonAndHandsTheChoiceToTheOwner)
{
    bar.addDeviceButton ("A", 0);
    bar.addDeviceButton ("B", 1);
    bar.addDeviceButton ("C", 2);

    click (0);
    EXPECT_EQ (lit(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ (bar.getSelectedPosition(), 0);
    EXPECT_EQ (owner.chosen, (std::vector<int> { 0 }));

    // Clicking the lit button again keeps it lit: the buttons never toggle themselves.
    click (0);
    EXPECT_EQ (lit(), (std::vector<bool> { true, false, false }));
}

// Selects the middle device, then clears shown so that only the callback made by the removal is
// checked.
TEST_F (ButtonBarFixture, RemovingTheLitDeviceLightsTheFirstRemainingButton)
{
    bar.addDeviceButton ("A", 0);
    bar.addDeviceButton ("B", 1);
    bar.addDeviceButton ("C", 2);
    click (1);
    owner.shown.clear();

    // Removing the lit position keeps the remaining indices as they were (0 and 2), lights the
    // first remaining button and asks the owner to show device 0.
    bar.removeDeviceButton (1);
    EXPECT_EQ (indices(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ (lit(), (std::vector<bool> { true, false }));
    EXPECT_EQ (owner.shown, (std::vector<int> { 0 }));
    // The child count matches the button count, so the removed button is detached from the bar as
    // well.
    EXPECT_EQ (bar.getNumChildComponents(), 2);
    EXPECT_TRUE (logLines().contains ("[PeltoButtonBar] Removing tab index 1, Device Index 1"));

    bar.removeDeviceButton (0);
    bar.removeDeviceButton (2);
    EXPECT_EQ (bar.getNumButtons(), 0);
    EXPECT_EQ (bar.getNumChildComponents(), 0);
}

TEST_F (ButtonBarFixture, RemovingAnUnknownDeviceOnlyReappliesTheSelectedPosition)
{
    bar.addDeviceButton ("A", 0);
    bar.addDeviceButton ("B", 1);

    // No click and no removal yet: nothing is selected, so everything goes dark.
    bar.removeDeviceButton (7);
    EXPECT_EQ (indices(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (lit(), (std::vector<bool> { false, false }));
    EXPECT_TRUE (owner.shown.empty());

    click (1);
    owner.shown.clear();
    bar.addDeviceButton ("C", 2); // lights C, but the selected position stays 1
    // Device 7 is unknown again. The bar relights its stored position 1, not the last-added C, and
    // asks the owner to show device 1.
    bar.removeDeviceButton (7);
    EXPECT_EQ (lit(), (std::vector<bool> { false, true, false }));
    EXPECT_EQ (owner.shown, (std::vector<int> { 1 }));
}

TEST_F (ButtonBarFixture, AfterRenumberingAClickAddressesTheNewIndex)
{
    bar.addDeviceButton ("A", 3);
    bar.addDeviceButton ("B", 5);

    // Renumbering goes by position: position 0 now carries device 1, so clicking it reports 1
    // instead of the original 3.
    bar.setDeviceIndices ({ 1, 0 });
    click (0);
    EXPECT_EQ (owner.chosen.back(), 1);
    EXPECT_EQ (lit(), (std::vector<bool> { true, false }));

    // A shorter list leaves the number of buttons and gives the rest index 0.
    bar.setDeviceIndices ({ 4 });
    EXPECT_EQ (indices(), (std::vector<int> { 4, 0 }));
    // A longer list is cut to the button count, so 8 is ignored.
    bar.setDeviceIndices ({ 6, 7, 8 });
    EXPECT_EQ (indices(), (std::vector<int> { 6, 7 }));
}

// Width 100 shared by three buttons gives 100 / 3 = 33 pixels each at x = 33k, leaving one pixel
// unused at the right.
TEST_F (ButtonBarFixture, ButtonsShareTheWidthInWholePixels)
{
    bar.setBounds (0, 0, 100, 30);
    bar.addDeviceButton ("A", 0);
    EXPECT_EQ (bar.getButton (0)->getBounds(), juce::Rectangle<int> (0, 0, 100, 30));

    bar.addDeviceButton ("B", 1);
    bar.addDeviceButton ("C", 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (bar.getButton (k)->getBounds(), juce::Rectangle<int> (33 * k, 0, 33, 30)) << k;

    // Resizing lays the buttons out again: 200 / 3 = 66, so the third button starts at 2 * 66 =
    // 132.
    bar.setBounds (0, 0, 200, 20);
    EXPECT_EQ (bar.getButton (2)->getBounds(), juce::Rectangle<int> (132, 0, 66, 20));

    // Two buttons now split 200 into 100 each. The former position 2 is now position 1.
    bar.removeDeviceButton (0);
    EXPECT_EQ (bar.getButton (1)->getBounds(), juce::Rectangle<int> (100, 0, 100, 20));
}

// A plain test rather than the fixture, so the bar can be destroyed in the inner block while
// console still exists to receive the destructor's log line.
TEST (ButtonBar, LogsItsDestruction)
{
    LoggerComponent console;
    ConsoleLog::setTarget (&console);
    {
        RecordingOwner owner;
        PeltoButtonBar bar { owner };
        bar.addDeviceButton ("A", 0);
    }
    console.flushPending();
    EXPECT_TRUE (console.getText().contains ("~PeltoButtonBar"));
    ConsoleLog::setTarget (nullptr);
}
