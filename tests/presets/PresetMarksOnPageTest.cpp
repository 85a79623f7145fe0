#include "PresetPageAlone.h"

#include "gui/presets/PatchMarksEditor.h"
#include "gui/presets/PatchMarksMenu.h"
#include "presets/SoundCategory.h"

// The library's marks and SIMILAR on the PRESET page alone, on a synth model
// whose link records what would reach the synth. No ports, no threads.

namespace
{
struct PresetMarksOnPage : PresetPageAlone
{
    PresetMarksOnPage()
    {
        page_test::click (page->getPresetDisplay()); // the library view
    }

    // What the page draws anew after a change of the shown bank's marks.
    void redrawList()
    {
        page_test::click (page->getBankUpButton());
        page_test::click (page->getBankDownButton());
    }
};

TEST_F (PresetMarksOnPage, ARightClickAsksForTheRowsMenuAndChoosesNothing)
{
    auto& list = page->getUserList();
    page_test::click (list.getButton (1));
    const auto sentBefore = wire.messages.size();

    std::vector<int> asked;
    list.onRowMenu = [&] (int row) { asked.push_back (row); };
    auto& row = list.getButton (4);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent rightClick (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                       juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, now,
                                       { 5.0f, 5.0f }, now, 1, false);
    static_cast<juce::Component&> (row).mouseDown (rightClick);
    static_cast<juce::Component&> (row).mouseUp (rightClick);
    testing_support::pumpUntil ([] { return false; }, 100);

    EXPECT_EQ (asked, std::vector<int> { 4 });
    EXPECT_EQ (list.getSelectedRow(), 1) << "the row chosen before stays chosen";
    EXPECT_EQ (wire.messages.size(), sentBefore) << "nothing was loaded";
}

// A right click on a USER row reaches the row and, through the page's listener,
// the file actions: one of them shows a menu, holding the row's file items,
// which the marks' menu takes in. Two routes had opened two menus over each other.
TEST_F (PresetMarksOnPage, ARowsRightClickAsksForOneMenuWithTheFileItems)
{
    auto& list = page->getUserList();
    auto& files = page->getFileActions();
    ASSERT_TRUE (files.showPatchMenu != nullptr);
    EXPECT_FALSE (list.onRowMenu) << "the row asks for no menu of its own";

    std::vector<std::pair<LibraryImport::Place, juce::StringArray>> asked;
    files.showPatchMenu = [&] (LibraryImport::Place place, juce::PopupMenu fileItems, juce::Component&)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator item (fileItems); item.next();)
            texts.add (item.getItem().text);
        asked.push_back ({ place, texts });
    };

    auto& row = list.getButton (4);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent onRow (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                  juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, now,
                                  { 5.0f, 5.0f }, now, 1, false);
    static_cast<juce::Component&> (row).mouseDown (onRow);
    files.mouseDown (onRow);

    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].first.bank, 0);
    EXPECT_EQ (asked[0].first.patch, 4);
    EXPECT_TRUE (asked[0].second.contains ("EXPORT PATCH...")) << asked[0].second.joinIntoString (", ");
}

TEST_F (PresetMarksOnPage, TheMenuStarsAndCategorisesARowAndTheListShowsIt)
{
    int changed = 0;
    PatchMarksMenu::Actions actions { [&] { ++changed; }, {}, {} };

    const auto menu = PatchMarksMenu::build (library, 0, 3);
    EXPECT_GT (menu.getNumItems(), 3);

    PatchMarksMenu::choose (library, 0, 3, PatchMarksMenu::favouriteItem, actions);
    PatchMarksMenu::choose (library, 0, 3, PatchMarksMenu::firstCategoryItem + 2, actions); // PAD
    EXPECT_EQ (changed, 2);
    EXPECT_TRUE (library.getPatchMarks (0, 3).favourite);
    EXPECT_EQ (library.getCategory (0, 3), "PAD");

    redrawList();
    EXPECT_TRUE (page->getUserList().isItemStarred (3));
    EXPECT_FALSE (page->getUserList().isItemStarred (2));

    PatchMarksMenu::choose (library, 0, 3, PatchMarksMenu::guessedCategoryItem, actions);
    PatchMarksMenu::choose (library, 0, 3, PatchMarksMenu::favouriteItem, actions);
    PatchMarksMenu::choose (library, 0, 3, 0, actions); // dismissed
    EXPECT_EQ (changed, 4);
    EXPECT_TRUE (library.getPatchMarks (0, 3).isEmpty());
    EXPECT_EQ (library.getCategory (0, 3), "BASS");
    redrawList();
    EXPECT_FALSE (page->getUserList().isItemStarred (3));
}

TEST_F (PresetMarksOnPage, TheEditorKeepsStarCategoryAndTagsOnSave)
{
    PatchMarksEditor editor (library, 2, 1);
    EXPECT_TRUE (editor.getCategoryBox().getText().contains ("BELL")) << "first: as the name says";
    editor.getFavouriteButton().setToggleState (true, juce::dontSendNotification);
    editor.getCategoryBox().setSelectedItemIndex (1 + SoundCategory::all().indexOf ("FX"));
    editor.getTagsField().setText ("metallic, cold");
    int saved = 0;
    editor.onSaved = [&] { ++saved; };
    ASSERT_TRUE (editor.save());
    EXPECT_EQ (saved, 1);

    const auto marks = library.getPatchMarks (2, 1);
    EXPECT_TRUE (marks.favourite);
    EXPECT_EQ (marks.category, "FX");
    EXPECT_EQ (marks.tags, juce::StringArray ({ "METALLIC", "COLD" }));

    page->getBankBox().setValue (2, juce::sendNotificationSync);
    EXPECT_TRUE (page->getUserList().isItemStarred (1));
    EXPECT_EQ (page->getUserList().getItemCaption (1), "METALLIC COLD");
}

TEST_F (PresetMarksOnPage, SimilarListsTheSoundsClosestToWhatPlays)
{
    page_test::click (page->getUserList().getButton (1)); // FAT SAW BASS
    auto& search = page->getSearchPanel();
    page->openSearch();
    // The button's own handler runs (page_test::click would stand in for it).
    search.getSimilarButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return !search.getLines().empty(); }));

    const auto& lines = search.getLines();
    ASSERT_EQ (lines.size(), SoundSearchPanel::similarListed);
    for (const auto& line : lines)
        EXPECT_FALSE (line.match.bank == 0 && line.match.patch == 1) << "the chosen place holds the sound itself";
    EXPECT_TRUE (lines[0].text.contains ("%"));

    // Edited, the sound is no longer the one stored there: its place is listed first, just short of 100%.
    model.set (SynthCC::filterCutoff, (model.get (SynthCC::filterCutoff) + 1) % 128, SynthModel::fromProgram);
    search.showSimilar();
    ASSERT_FALSE (search.getLines().empty());
    EXPECT_EQ (search.getLines()[0].match.bank, 0);
    EXPECT_EQ (search.getLines()[0].match.patch, 1);
    EXPECT_TRUE (search.getLines()[0].text.startsWith ("99%"));

    // Choosing a line loads that sound.
    const auto wanted = search.getLines()[3].match;
    ASSERT_TRUE (search.choose (3));
    EXPECT_EQ (page->getSelectedBank(), wanted.bank);
    EXPECT_EQ (page->getSelectedSlot(), wanted.patch);
}
} // namespace
