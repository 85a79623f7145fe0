#include "app/OnScreenFixture.h"
#include "support/XdoTool.h"

#include "gui/presets/PeltoSynthPresetSection.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"

using namespace content_test;

namespace
{
using testing_support::xdotool;

struct PresetFilesOnScreen : OnScreenFixture
{
    // The window on the screen with an identified synth, its PRESET page in the library view at `bank`.
    PeltoSynthPresetSection& showPresetPage (int bank)
    {
        EXPECT_TRUE (showWithSynth());

        auto& page = *dynamic_cast<PeltoSynthSection&> (*content->getTab (0))
                          .getPage<PeltoSynthPresetSection> (PeltoSynthSection::presetSlot);
        page.getPresetDisplay().setToggleState (true, juce::sendNotificationSync);
        page.getBankBox().setValueAndLabel (bank, juce::sendNotificationSync);
        settle();
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return page.getUserList().getButton (3).isShowing(); }));
        return page;
    }
};
} // namespace

// Under Xvfb (PELTO_PRESET_FILES_TEST set): the PRESET page in a real window.
// X file drops arrive through the XDND protocol, which only a drag source
// program can speak (xdotool cannot), so the drop enters where JUCE's X code
// hands every drop over: the window's peer, at the row's place on the screen.
// The question that follows is a real window, answered with the Return key
// through the X server as a user would.
TEST_F (PresetFilesOnScreen, AFileDroppedOnAUserRowLandsInThatSlotAfterTheQuestionIsAnswered)
{
    if (!wanted ("PELTO_PRESET_FILES_TEST"))
        GTEST_SKIP() << "runs under Xvfb with PELTO_PRESET_FILES_TEST set";

    auto& page = showPresetPage (5);

    auto& library = content->getPatchLibrary();
    const auto file = folder.getChildFile ("fat saw bass.xml");
    ASSERT_TRUE (PatchFile::write (file, PatchFile::exportPatch (library, 0, 0)));

    auto& row = page.getUserList().getButton (3);
    auto* peer = content->getPeer();
    ASSERT_NE (peer, nullptr);
    juce::ComponentPeer::DragInfo drop;
    drop.files = { file.getFullPathName() };
    drop.position = content->getLocalPoint (&row, row.getLocalBounds().getCentre());
    EXPECT_TRUE (peer->handleDragMove (drop));
    EXPECT_TRUE (peer->handleDragDrop (drop));

    // The question is a window of its own; nothing is replaced before it is answered.
    juce::String question;
    ASSERT_TRUE (testing_support::pumpUntil (
        [&]
        {
            question = xdotool ({ "search", "--name", "^IMPORT$" });
            return question.isNotEmpty() && !question.startsWith ("xdotool is missing");
        }))
        << "no question appeared";
    testing_support::pumpFor (300);
    EXPECT_EQ (library.getPatchName (5, 3), "INIT");

    const auto window = question.upToFirstOccurrenceOf ("\n", false, false);
    xdotool ({ "windowfocus", "--sync", window });
    xdotool ({ "key", "--window", window, "Return" });

    EXPECT_TRUE (testing_support::pumpUntil ([&] { return library.getPatchName (5, 3) == "FAT SAW BASS"; }));
    EXPECT_EQ (library.getPatchValues (5, 3), library.getPatchValues (0, 0));
    settle();
    EXPECT_EQ (page.getUserList().getItemText (3), "FAT SAW BASS");
}

// Ctrl+F, typing, Return and Escape as a user's keys, through the X server,
// after a click on a USER row gave the page the keyboard.
TEST_F (PresetFilesOnScreen, CtrlFTypingAndReturnFindASoundAndEscapeGoesBack)
{
    if (!wanted ("PELTO_PRESET_FILES_TEST"))
        GTEST_SKIP() << "runs under Xvfb with PELTO_PRESET_FILES_TEST set";

    auto& page = showPresetPage (4);
    xdotool ({ "windowfocus", "--sync", windowId() });

    auto& row = page.getUserList().getButton (2);
    const auto onScreen = row.localPointToGlobal (row.getLocalBounds().getCentre());
    xdotool ({ "mousemove", "--sync", juce::String (onScreen.x), juce::String (onScreen.y), "click", "1" });
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return page.getSelectedSlot() == 2 && page.isSelectionLocal(); }));

    auto& search = page.getSearchPanel();
    ASSERT_TRUE (pressUntil ("ctrl+f", [&] { return search.isVisible(); })) << "Ctrl+F opens the search";
    xdotool ({ "type", "--delay", "30", "organ" });
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return search.getLines().size() == 1; }));
    ASSERT_TRUE (pressUntil ("Return", [&] { return !search.isVisible(); }));
    settle();
    EXPECT_EQ (page.getShownBank(), 1);
    EXPECT_EQ (page.getSelectedBank(), 1);
    EXPECT_EQ (page.getSelectedSlot(), 9);

    ASSERT_TRUE (pressUntil ("ctrl+f", [&] { return search.isVisible(); }));
    xdotool ({ "type", "--delay", "30", "bell" });
    ASSERT_TRUE (pressUntil ("Escape", [&] { return !search.isVisible(); })) << "Escape closes the search";
    EXPECT_EQ (page.getShownBank(), 1);
    EXPECT_EQ (page.getSelectedSlot(), 9);
}
