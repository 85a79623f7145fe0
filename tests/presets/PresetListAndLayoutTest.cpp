/*
 * Tests the list section on its own (how rows are laid out from the list's size, its selection,
 * and how clicks reach its owner) and then the whole preset page inside the content fixture. For
 * both normal and small screens, and in landscape and portrait, tables give the exact bounds of
 * each component at one page size. On small screens, the view buttons must show one list or the
 * display at a time. Slot listeners must hear each slot change, with the last one added first.
 */
#include "main/ContentTestSupport.h"

#include "gui/presets/PeltoSynthPresetListSection.h"
#include "gui/presets/PeltoSynthPresetSection.h"

using namespace content_test;
using Rect = juce::Rectangle<int>;

namespace
{
// Keeps every listItemSelected call, including which list sent it.
struct RecordingOwner final : PeltoSynthPresetListSection::Owner
{
    void listItemSelected (int row, const juce::String& text, PeltoSynthPresetListSection* list) override
    {
        calls.push_back ({ row, text, list });
    }

    struct Call
    {
        int row;
        juce::String text;
        PeltoSynthPresetListSection* list;
    };
    std::vector<Call> calls;
};

// Each call is tagged with the listener's id, so a single shared log shows which listener heard
// first.
struct RecordingListener final : PresetSlotSelector::Listener
{
    RecordingListener (std::vector<std::pair<int, int>>& log, int id)
        : calls (log)
        , me (id)
    {
    }
    void presetSlotChanged (int slot) override { calls.push_back ({ me, slot }); }
    std::vector<std::pair<int, int>>& calls;
    int me;
};

// One row of a layout table: a label for failure messages, the component, and the bounds it must
// have.
struct Expected
{
    const char* what;
    juce::Component* component;
    Rect bounds;
};

// Bounds are relative to each component's parent; the lists sit at 0,0 inside their viewports.
void expectLayout (PeltoSynthPresetSection& page, int width, int height, const std::vector<Expected>& table)
{
    page.setBounds (0, 0, width, height);
    for (const auto& row : table)
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what << " in " << width << " x " << height;
}
} // namespace

//==============================================================================
TEST (PresetList, RowsAreLaidOutFromTheListsSize)
{
    RecordingOwner owner;
    PeltoSynthPresetListSection list (owner);
    // A new list names each row "USER n" and numbers it n.
    EXPECT_EQ (list.getItemText (7), "USER 7");
    EXPECT_EQ (list.getNumberLabel (7).getText(), "7");

    struct Case
    {
        int width, height, row, column;
    };
    // Row height comes from the list's height over 16 rows, rounded down: 320 gives 20 and 100
    // gives 6 (6.25 rounded down). Row 3 starts at 3 × row, and its button takes the width left
    // after the number column.
    for (const auto& c : { Case { 200, 320, 20, 33 }, Case { 200, 100, 6, 25 } })
    {
        list.setSize (c.width, c.height);
        EXPECT_EQ (list.getNumberLabel (3).getBounds(), Rect (0, 3 * c.row, c.column, c.row)) << c.height;
        EXPECT_EQ (list.getButton (3).getBounds(), Rect (c.column, 3 * c.row, c.width - c.column, c.row)) << c.height;
    }
}

TEST (PresetList, SelectionByTheOwnerTellsNobodyAndAClickTellsTheOwnerEachTime)
{
    RecordingOwner owner;
    PeltoSynthPresetListSection list (owner);
    // Selection made by the owner never calls the owner back, as the empty call list below checks.
    list.selectItem (15);
    EXPECT_EQ (list.getSelectedRow(), 15);
    list.selectItem (4);
    // The rows form one radio group, so choosing row 4 switches row 15 off.
    EXPECT_EQ (list.getSelectedRow(), 4) << "one radio group";
    EXPECT_FALSE (list.getButton (15).getToggleState());
    list.selectItem (15);
    list.deselectAll();
    EXPECT_EQ (list.getSelectedRow(), -1) << "the last row included";
    EXPECT_TRUE (owner.calls.empty());

    list.setItemText (9, "BASS");
    // A click tells the owner later rather than inside triggerClick, so the test pumps events
    // until the call arrives.
    list.getButton (9).triggerClick();
    testing_support::pumpUntil ([&] { return owner.calls.size() == 1; });
    list.getButton (9).triggerClick(); // already on: stays on and tells again
    testing_support::pumpUntil ([&] { return owner.calls.size() == 2; });
    ASSERT_EQ (owner.calls.size(), 2u);
    EXPECT_EQ (owner.calls[1].row, 9);
    EXPECT_EQ (owner.calls[1].text, "BASS");
    EXPECT_EQ (owner.calls[1].list, &list);
    EXPECT_TRUE (list.getButton (9).getToggleState());

    // Rows that do not exist are left alone.
    list.setItemText (16, "X");
    list.setItemText (-1, "X");
    list.selectItem (16);
    list.setItemColour (16, juce::Colours::red);
    EXPECT_EQ (list.getItemText (16), "");
    EXPECT_EQ (list.getSelectedRow(), 9);
}

//==============================================================================
namespace
{
// The screen size class is chosen at construction, normal by default.
struct PresetLayout : ContentFixture
{
    explicit PresetLayout (Screen screen = Screen::normal)
        : ContentFixture (screen)
    {
        addSynth (1);
        EXPECT_TRUE (tickUntilIdentified (1));
    }

    PeltoSynthPresetSection& preset() { return page<PeltoSynthPresetSection> (0, PeltoSynthSection::presetSlot); }
};

// Same page set up for a small screen.
struct CompactPresetLayout : PresetLayout
{
    CompactPresetLayout()
        : PresetLayout (Screen::small)
    {
    }
};
} // namespace

TEST_F (PresetLayout, NormalLandscapeFollowsTheTabsGrid)
{
    auto& p = preset();
    // u = 100, v = 20
    expectLayout (p, 1100, 660,
                  { { "USER title", &p.getUserTitle(), { 0, 80, 450, 40 } },
                    { "bank down", &p.getBankDownButton(), { 0, 120, 50, 40 } },
                    { "bank box", &p.getBankBox(), { 50, 120, 50, 40 } },
                    { "bank name", &p.getBankNameLabel(), { 100, 120, 300, 40 } },
                    { "bank up", &p.getBankUpButton(), { 400, 120, 50, 40 } },
                    { "USER viewport", &p.getUserViewport(), { 0, 160, 450, 500 } },
                    { "PELTO title", &p.getPeltoTitle(), { 650, 80, 450, 80 } },
                    { "PELTO viewport", &p.getPeltoViewport(), { 650, 160, 450, 500 } },
                    { "INIT", &p.getInitButton(), { 450, 80, 200, 55 } },
                    { "RELOAD", &p.getReloadButton(), { 450, 135, 120, 55 } },
                    { "HISTORY", &p.getHistoryButton(), { 570, 135, 80, 55 } },
                    { "COMPARE", &p.getCompareButton(), { 450, 190, 120, 55 } },
                    { "CHANGES", &p.getChangesButton(), { 570, 190, 80, 55 } },
                    { "SAVE/MOVE", &p.getSaveMoveButton(), { 450, 245, 200, 55 } },
                    { "SAVE", &p.getSaveButton(), { 450, 245, 100, 55 } },
                    { "EXIT", &p.getExitButton(), { 550, 245, 100, 55 } },
                    { "RENAME", &p.getRenameButton(), { 450, 190, 200, 55 } },
                    { "patch name", &p.getPatchNameLabel(), { 450, 190, 200, 55 } },
                    { "BANK >>", &p.getBankSendButton(), { 450, 80, 200, 40 } },
                    { "<< BANK", &p.getBankReceiveButton(), { 450, 120, 200, 40 } },
                    { "slot down", &p.getSlotDownButton(), { 400, 300, 50, 140 } },
                    { "preset display", &p.getPresetDisplay(), { 450, 300, 200, 140 } },
                    { "slot up", &p.getSlotUpButton(), { 650, 300, 50, 140 } },
                    { "octave up", &p.getOctaveUpPad(), { 510, 437, 80, 80 } },
                    { "TEST", &p.getTestPad(), { 475, 475, 150, 150 } },
                    { "octave down", &p.getOctaveDownPad(), { 510, 583, 80, 80 } },
                    { "USER list", &p.getUserList(), { 0, 0, 450, 640 } },
                    { "PELTO list", &p.getPeltoList(), { 0, 0, 450, 640 } } });
    // With v = 20, rows are 40 high, so the 16 rows make the USER list's 640; the number column is
    // 75 wide.
    EXPECT_EQ (p.getUserList().getButton (1).getBounds(), Rect (75, 40, 375, 40)) << "rows of 2v";
    EXPECT_FLOAT_EQ (p.getUserTitle().getFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (p.getPeltoTitle().getFont().getHeight(), 16.0f);
}

TEST_F (PresetLayout, NormalPortraitFollowsTheTabsGrid)
{
    auto& p = preset();
    // w = 100, v = 30
    expectLayout (p, 800, 1320,
                  { { "USER title", &p.getUserTitle(), { 0, 120, 300, 60 } },
                    { "bank down", &p.getBankDownButton(), { 0, 180, 50, 60 } },
                    { "bank box", &p.getBankBox(), { 50, 180, 50, 60 } },
                    { "bank name", &p.getBankNameLabel(), { 100, 180, 150, 60 } },
                    { "bank up", &p.getBankUpButton(), { 250, 180, 50, 60 } },
                    { "USER viewport", &p.getUserViewport(), { 0, 240, 300, 1080 } },
                    { "PELTO title", &p.getPeltoTitle(), { 500, 120, 300, 120 } },
                    { "PELTO viewport", &p.getPeltoViewport(), { 500, 240, 300, 1080 } },
                    { "INIT", &p.getInitButton(), { 300, 120, 200, 112 } }, // 232.5 rounds to the even 232
                    { "RELOAD", &p.getReloadButton(), { 300, 232, 120, 113 } },
                    { "HISTORY", &p.getHistoryButton(), { 420, 232, 80, 113 } },
                    { "COMPARE", &p.getCompareButton(), { 300, 345, 120, 113 } },
                    { "CHANGES", &p.getChangesButton(), { 420, 345, 80, 113 } },
                    { "SAVE/MOVE", &p.getSaveMoveButton(), { 300, 458, 200, 112 } },
                    { "BANK >>", &p.getBankSendButton(), { 300, 120, 200, 60 } },
                    { "<< BANK", &p.getBankReceiveButton(), { 300, 180, 200, 60 } },
                    { "slot up", &p.getSlotUpButton(), { 300, 510, 200, 60 } },
                    { "preset display", &p.getPresetDisplay(), { 300, 570, 200, 210 } },
                    { "slot down", &p.getSlotDownButton(), { 300, 780, 200, 60 } },
                    { "octave up", &p.getOctaveUpPad(), { 350, 820, 100, 100 } },
                    { "TEST", &p.getTestPad(), { 310, 960, 180, 180 } },
                    { "octave down", &p.getOctaveDownPad(), { 350, 1180, 100, 100 } },
                    { "USER list", &p.getUserList(), { 0, 0, 300, 960 } } });
}

// Both orientations are checked on one page by resizing it between the two tables.
TEST_F (CompactPresetLayout, CompactLandscapeAndPortrait)
{
    auto& p = preset();
    // u = 100, v = 50
    expectLayout (p, 1400, 700,
                  { { "slot down", &p.getSlotDownButton(), { 0, 0, 400, 200 } },
                    { "slot up", &p.getSlotUpButton(), { 400, 0, 400, 200 } },
                    { "preset display", &p.getPresetDisplay(), { 0, 200, 800, 500 } },
                    { "COMPARE", &p.getCompareButton(), { 0, 0, 420, 100 } },
                    { "CHANGES", &p.getChangesButton(), { 420, 0, 280, 100 } },
                    { "SAVE/MOVE", &p.getSaveMoveButton(), { 0, 100, 700, 100 } },
                    { "SAVE", &p.getSaveButton(), { 0, 100, 350, 100 } },
                    { "EXIT", &p.getExitButton(), { 350, 100, 350, 100 } },
                    { "INIT", &p.getInitButton(), { 700, 0, 700, 100 } },
                    { "RELOAD", &p.getReloadButton(), { 700, 100, 420, 100 } },
                    { "HISTORY", &p.getHistoryButton(), { 1120, 100, 280, 100 } },
                    { "BANK >>", &p.getBankSendButton(), { 700, 0, 700, 100 } },
                    { "<< BANK", &p.getBankReceiveButton(), { 700, 100, 700, 100 } },
                    { "RENAME", &p.getRenameButton(), { 0, 0, 700, 100 } },
                    { "USER viewport", &p.getUserViewport(), { 0, 0, 800, 700 } },
                    { "PELTO viewport", &p.getPeltoViewport(), { 0, 0, 800, 700 } },
                    { "USER title", &p.getUserTitle(), { 800, 0, 600, 100 } },
                    { "PELTO title", &p.getPeltoTitle(), { 800, 0, 600, 200 } },
                    { "bank down", &p.getBankDownButton(), { 800, 100, 100, 100 } },
                    { "bank box", &p.getBankBox(), { 900, 100, 100, 100 } },
                    { "bank name", &p.getBankNameLabel(), { 1000, 100, 300, 100 } },
                    { "bank up", &p.getBankUpButton(), { 1300, 100, 100, 100 } },
                    { "octave down", &p.getOctaveDownPad(), { 800, 275, 200, 200 } },
                    { "TEST", &p.getTestPad(), { 925, 200, 350, 350 } },
                    { "octave up", &p.getOctaveUpPad(), { 1200, 275, 200, 200 } },
                    { "USER LIST", &p.getUserListButton(), { 800, 550, 200, 150 } },
                    { "back", &p.getBackButton(), { 1000, 550, 200, 150 } },
                    { "PELTO LIST", &p.getPeltoListButton(), { 1200, 550, 200, 150 } },
                    { "USER list", &p.getUserList(), { 0, 0, 800, 1600 } } });
    EXPECT_EQ (p.getUserListButton().getButtonText(), "USER\r\nLIST");
    EXPECT_EQ (p.getPeltoListButton().getButtonText(), "PELTO\r\nLIST");

    // w = 100, v = 50
    expectLayout (p, 800, 1300,
                  { { "INIT", &p.getInitButton(), { 0, 0, 800, 100 } },
                    { "RELOAD", &p.getReloadButton(), { 0, 100, 480, 100 } },
                    { "HISTORY", &p.getHistoryButton(), { 480, 100, 320, 100 } },
                    { "COMPARE", &p.getCompareButton(), { 0, 200, 480, 100 } },
                    { "CHANGES", &p.getChangesButton(), { 480, 200, 320, 100 } },
                    { "SAVE/MOVE", &p.getSaveMoveButton(), { 0, 300, 800, 100 } },
                    { "USER title", &p.getUserTitle(), { 0, 0, 800, 100 } },
                    { "PELTO title", &p.getPeltoTitle(), { 0, 0, 800, 200 } },
                    { "bank down", &p.getBankDownButton(), { 0, 100, 100, 100 } },
                    { "bank box", &p.getBankBox(), { 100, 100, 100, 100 } },
                    { "bank name", &p.getBankNameLabel(), { 200, 100, 500, 100 } },
                    { "bank up", &p.getBankUpButton(), { 700, 100, 100, 100 } },
                    { "USER viewport", &p.getUserViewport(), { 0, 200, 800, 650 } },
                    { "PELTO viewport", &p.getPeltoViewport(), { 0, 200, 800, 650 } },
                    { "slot down", &p.getSlotDownButton(), { 0, 200, 400, 200 } },
                    { "slot up", &p.getSlotUpButton(), { 400, 200, 400, 200 } },
                    { "preset display", &p.getPresetDisplay(), { 0, 400, 800, 450 } },
                    { "octave down", &p.getOctaveDownPad(), { 33, 925, 200, 200 } },
                    { "TEST", &p.getTestPad(), { 225, 850, 350, 350 } },
                    { "octave up", &p.getOctaveUpPad(), { 567, 925, 200, 200 } },
                    { "USER LIST", &p.getUserListButton(), { 0, 1200, 300, 100 } },
                    { "back", &p.getBackButton(), { 300, 1200, 200, 100 } },
                    { "PELTO LIST", &p.getPeltoListButton(), { 500, 1200, 300, 100 } } });
    EXPECT_EQ (p.getUserListButton().getButtonText(), "USER LIST");
}

TEST_F (CompactPresetLayout, TheListButtonsShowOneListAtATimeAndBackReturnsToTheDisplay)
{
    auto& p = preset();
    // A 1400 × 700 page is the small screen's landscape case; it starts in the patch view with the
    // list buttons hidden.
    p.setBounds (0, 0, 1400, 700);
    EXPECT_TRUE (p.getPresetDisplay().isVisible());
    EXPECT_TRUE (p.getSlotUpButton().isVisible());
    EXPECT_FALSE (p.getUserListButton().isVisible()) << "patch view";

    auto click = [] (juce::Button& b)
    {
        b.triggerClick();
        testing_support::pumpFor (20);
    };
    // Switching the display on turns to the controls view: INIT and the list buttons appear, and
    // the slot buttons and lists are hidden.
    click (p.getPresetDisplay());
    ASSERT_TRUE (p.getPresetDisplay().getToggleState());
    EXPECT_TRUE (p.getUserListButton().isVisible());
    EXPECT_TRUE (p.getInitButton().isVisible());
    EXPECT_FALSE (p.getSlotUpButton().isVisible());
    EXPECT_FALSE (p.getUserViewport().isVisible());

    // The USER view brings its viewport, bank box and TEST pad, and hides the display, INIT and
    // the PELTO list.
    click (p.getUserListButton());
    EXPECT_TRUE (p.getUserViewport().isVisible());
    EXPECT_TRUE (p.getBankBox().isVisible());
    EXPECT_TRUE (p.getTestPad().isVisible());
    EXPECT_FALSE (p.getPresetDisplay().isVisible());
    EXPECT_FALSE (p.getInitButton().isVisible());
    EXPECT_FALSE (p.getPeltoViewport().isVisible());

    // The PELTO view has no bank controls.
    click (p.getPeltoListButton());
    EXPECT_TRUE (p.getPeltoViewport().isVisible());
    EXPECT_TRUE (p.getPeltoTitle().isVisible());
    EXPECT_FALSE (p.getBankBox().isVisible());
    EXPECT_FALSE (p.getUserViewport().isVisible());

    click (p.getBackButton());
    EXPECT_TRUE (p.getBackButton().getToggleState());
    EXPECT_TRUE (p.getPresetDisplay().isVisible());
    EXPECT_TRUE (p.getSaveMoveButton().isVisible());
    EXPECT_FALSE (p.getPeltoViewport().isVisible());

    // In move mode back shows the move-mode buttons, and the display cannot be switched off.
    click (p.getSaveMoveButton());
    EXPECT_TRUE (p.getSaveButton().isVisible());
    EXPECT_FALSE (p.getInitButton().isVisible());
    click (p.getPresetDisplay());
    EXPECT_TRUE (p.getPresetDisplay().getToggleState());
}

TEST_F (PresetLayout, ListenersHearEverySlotChangeLastAddedFirst)
{
    auto& p = preset();
    std::vector<std::pair<int, int>> calls;
    RecordingListener first (calls, 1), second (calls, 2);
    // The page is reached through its PresetSlotSelector interface, as other code would use it.
    PresetSlotSelector& selector = p;
    selector.addListener (&first);
    selector.addListener (&second);
    // A null listener must be ignored: only the two real listeners are heard below.
    selector.addListener (nullptr);

    const int start = p.getSelectedSlot();
    selector.stepSlot (-1);
    // Stepping down wraps, so slot 0 goes to (0 + 15) % 16 = 15. The second listener, added last,
    // hears first.
    const int expected = (start + 15) % 16;
    EXPECT_EQ (calls, (std::vector<std::pair<int, int>> { { 2, expected }, { 1, expected } }));

    selector.removeListener (&second);
    calls.clear();
    selector.stepSlot (1);
    // After removal, only the first listener hears the step back to the starting slot.
    EXPECT_EQ (calls, (std::vector<std::pair<int, int>> { { 1, start } }));
    selector.removeListener (&first);
}
