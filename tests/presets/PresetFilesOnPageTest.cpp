/*
 * Tests the preset page's file import and export on a real page inside the content fixture, with
 * one synth identified. ScriptedDialogs stands in for every chooser and message box: each request
 * is logged in a shared Log, and the callback is called at once with the answer the test stored
 * there. Because of this, a drop or menu action runs to its end before the test checks the
 * library, the lists and what was asked or told. Drops go through the page's filesDropped at the
 * centre of the component aimed at, and menu items are found by their text and run without showing
 * the menu.
 */
#include "main/ContentTestSupport.h"

#include "gui/presets/PeltoSynthPresetSection.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/PatchMidiFile.h"

using namespace content_test;

namespace
{
// Stands in for the file choosers and message boxes: records what the page
// asks and tells, and answers as the test says.
struct ScriptedDialogs final : PresetFileDialogs
{
    // The test holds this Log through a shared pointer because the page owns the ScriptedDialogs
    // object. An empty File in fileToOpen or fileToSave acts as a cancelled chooser, and choice -1
    // is the default.
    struct Log
    {
        juce::StringArray questions, messages, titles, choices;
        int choice = -1;
        juce::File fileToOpen, fileToSave;
        bool answer = true;
    };

    explicit ScriptedDialogs (std::shared_ptr<Log> l)
        : log (std::move (l))
    {
    }

    // The callback runs before this returns, so the page sees the chosen file at once.
    void chooseFileToOpen (const juce::String& title, const juce::String&,
                           std::function<void (const juce::File&)> done) override
    {
        log->titles.add (title);
        done (log->fileToOpen);
    }
    void chooseFileToSave (const juce::String& title, const juce::File&, const juce::String&,
                           std::function<void (const juce::File&)> done) override
    {
        log->titles.add (title);
        done (log->fileToSave);
    }
    // The choices offered are kept so the test can check how the banks were labelled.
    void chooseOne (const juce::String& title, const juce::StringArray& choices,
                    std::function<void (int)> chosen) override
    {
        log->titles.add (title);
        log->choices = choices;
        chosen (log->choice);
    }
    // Only the question text is logged, and it is answered from log->answer.
    void ask (const juce::String&, const juce::String& question, std::function<void (bool)> answer) override
    {
        log->questions.add (question);
        answer (log->answer);
    }
    void tell (const juce::String&, const juce::String& message) override { log->messages.add (message); }

    std::shared_ptr<Log> log;
};

// Each test starts on synth 1's PRESET page, with the scripted dialogs installed and the preset
// display switched on.
struct PresetFiles : ContentFixture
{
    PresetFiles()
    {
        content->setSize (1092, 780); // the window's size: the page is laid out as the user sees it
        addSynth (1);
        EXPECT_TRUE (tickUntilIdentified (1));
        // The scripted dialogs replace the page's own, so no real window opens during a test.
        preset().getFileActions().setDialogs (std::make_unique<ScriptedDialogs> (dialogs));
        // The display is switched on only if it is off, with a synchronous notification, so the
        // page has reacted before settle().
        if (!preset().getPresetDisplay().getToggleState())
            preset().getPresetDisplay().setToggleState (true, juce::sendNotificationSync);
        settle();
    }

    PeltoSynthPresetSection& preset() { return page<PeltoSynthPresetSection> (0, PeltoSynthSection::presetSlot); }
    LocalPatchManager& library() { return content->getPatchLibrary(); }

    // Sets the bank the way the bank box would, with a synchronous notification, then lets the
    // page settle.
    void showBank (int bank)
    {
        preset().getBankBox().setValueAndLabel (bank, juce::sendNotificationSync);
        settle();
    }

    // filesDropped takes page coordinates, so the component's centre is converted from its own
    // coordinates.
    juce::Point<int> centreOf (juce::Component& c)
    {
        return preset().getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    juce::File writeFile (const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    void drop (const juce::File& file, juce::Component& onto)
    {
        const auto at = centreOf (onto);
        preset().filesDropped ({ file.getFullPathName() }, at.x, at.y);
        settle();
    }

    std::shared_ptr<ScriptedDialogs::Log> dialogs = std::make_shared<ScriptedDialogs::Log>();
};

// An ASSERT inside this void helper ends only the helper. A disabled item fails the test and is
// not run, and a missing text fails with "no item".
void runItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
        {
            ASSERT_TRUE (it.getItem().isEnabled) << text;
            it.getItem().action();
            return;
        }
    FAIL() << "no item " << text;
}

// Section headers are skipped, so only items that can be chosen are compared.
juce::StringArray itemsOf (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (!it.getItem().isSectionHeader)
            texts.add (it.getItem().text);
    return texts;
}
} // namespace

TEST_F (PresetFiles, AFileDroppedOnAUserRowLandsInThatSlotOnlyAfterTheUserSaysYes)
{
    // The file is an export of library patch 0/0; the question below shows its name.
    const auto file = writeFile ("fat.xml", PatchFile::exportPatch (library(), 0, 0));
    showBank (5);

    dialogs->answer = false;
    // The user says no: the question is asked once and slot 5/3 is left as it was.
    drop (file, preset().getUserList().getButton (3));
    ASSERT_EQ (dialogs->questions.size(), 1);
    EXPECT_EQ (dialogs->questions[0], "REPLACE PATCH 5/3 INIT WITH FAT SAW BASS FROM fat.xml?");
    EXPECT_EQ (library().getPatchName (5, 3), "INIT");

    dialogs->answer = true;
    drop (file, preset().getUserList().getButton (3));
    EXPECT_EQ (library().getPatchName (5, 3), "FAT SAW BASS");
    // The user says yes: both the name and all the values of patch 0/0 land in 5/3, the USER row
    // shows it, and the newest history entry names the import.
    EXPECT_EQ (library().getPatchValues (5, 3), library().getPatchValues (0, 0));
    EXPECT_EQ (preset().getUserList().getItemText (3), "FAT SAW BASS");
    EXPECT_EQ (library().getHistory().front().change, "IMPORT INTO 5/3 FAT SAW BASS");
}

TEST_F (PresetFiles, ABankGoesWhereItIsDroppedAndTheLibraryOntoTheTitle)
{
    // Made empty first, then overwritten by the MIDI export of bank 1.
    const auto bank = writeFile ("pads.mid", {});
    ASSERT_TRUE (PatchMidiFile::write (bank, PatchMidiFile::exportBank (library(), 1)));
    showBank (7);
    // Dropped on the bank name, the bank file replaces the whole bank shown, bank 7, with its name
    // and patches.
    drop (bank, preset().getBankNameLabel());
    EXPECT_EQ (library().getBankName (7), "PADS + KEYS");
    EXPECT_EQ (preset().getBankNameLabel().getText(), "PADS + KEYS");
    EXPECT_EQ (preset().getUserList().getItemText (0), "WARM PAD");

    // Dropped on a row, a bank still takes the whole bank the row belongs to.
    showBank (8);
    drop (bank, preset().getUserList().getButton (9));
    EXPECT_EQ (library().getBankName (8), "PADS + KEYS");

    // The library file is exported while bank 0 is named "CHANGED". Renaming the bank afterwards
    // lets the drop on the title prove that the whole library came back from the file.
    library().setBankName (0, "CHANGED");
    const auto all = writeFile ("all.xml", PatchFile::exportLibrary (library()));
    library().setBankName (0, "CHANGED AGAIN");
    drop (all, preset().getUserTitle());
    EXPECT_TRUE (dialogs->questions.joinIntoString ("\n").contains ("WHOLE LIBRARY"));
    EXPECT_EQ (library().getBankName (0), "CHANGED");

    // Onto a bank, the library file gives the bank the user chooses of its 32.
    dialogs->choice = 1;
    showBank (20);
    drop (all, preset().getBankNameLabel());
    EXPECT_EQ (dialogs->titles.joinIntoString ("\n"), "WHICH BANK OF all.xml GOES INTO BANK 20?");
    EXPECT_EQ (dialogs->choices[1], "1 PADS + KEYS");
    EXPECT_EQ (library().getBankName (20), "PADS + KEYS");
    EXPECT_EQ (preset().getUserList().getItemText (15), library().getPatchName (1, 15));
}

TEST_F (PresetFiles, ARefusedFileIsExplainedAndNothingIsAsked)
{
    // The library file's contents are kept so the test can prove that a refused drop writes
    // nothing to disk.
    const auto libraryBefore = library().getFile().loadFileAsString();
    struct Case
    {
        juce::String fileName, text, message;
        std::function<juce::Component&()> onto;
    };
    const std::vector<Case> cases {
        { "notes.txt", "some notes", "NOT IMPORTED: notes.txt\nnot a patch, bank or library file",
          [this]() -> juce::Component& { return preset().getUserList().getButton (0); } },
        { "patch.xml", PatchFile::exportPatch (library(), 0, 0), "a patch file goes into one slot",
          [this]() -> juce::Component& { return preset().getBankNameLabel(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        dialogs->messages.clear();
        // A text file is refused everywhere, and a patch file is refused on the bank name; each
        // refusal gives exactly one message.
        drop (writeFile (c.fileName, c.text), c.onto());
        ASSERT_EQ (dialogs->messages.size(), 1);
        EXPECT_TRUE (dialogs->messages[0].contains (c.message)) << dialogs->messages[0];
    }
    EXPECT_TRUE (dialogs->questions.isEmpty());
    EXPECT_EQ (library().getFile().loadFileAsString(), libraryBefore);
}

TEST_F (PresetFiles, NothingIsImportedWhileTheUserMovesASound)
{
    // SAVE/MOVE is clicked like the user would; the click is handled after events are pumped,
    // which pumpFor allows.
    preset().getSaveMoveButton().triggerClick();
    testing_support::pumpFor (20);
    ASSERT_TRUE (preset().isInMoveMode());
    drop (writeFile ("fat.xml", PatchFile::exportPatch (library(), 0, 0)), preset().getUserList().getButton (2));
    ASSERT_EQ (dialogs->messages.size(), 1);
    EXPECT_TRUE (dialogs->messages[0].contains ("LEAVE SAVE/MOVE FIRST"));
    // The drop is refused with a message and slot 0/2 keeps its name.
    EXPECT_EQ (library().getPatchName (0, 2), "ACID BASS");
}

TEST_F (PresetFiles, TheMenusOfARowTheBankNameAndTheTitleExportAndImport)
{
    auto& actions = preset().getFileActions();
    // menuFor takes a {bank, slot} pair: a real slot gives the patch menu, slot -1 gives the bank
    // menu, and an empty pair gives the library menu.
    EXPECT_EQ (itemsOf (actions.menuFor ({ 0, 4 })),
               juce::StringArray ({ "EXPORT PATCH...", "EXPORT PATCH AS MIDI FILE...", "IMPORT INTO THIS SLOT..." }));
    EXPECT_EQ (itemsOf (actions.menuFor ({ 0, -1 })),
               juce::StringArray ({ "EXPORT BANK...", "EXPORT BANK AS MIDI FILE...", "IMPORT INTO THIS BANK..." }));
    EXPECT_EQ (itemsOf (actions.menuFor ({})), juce::StringArray ({ "EXPORT LIBRARY...", "IMPORT LIBRARY..." }));

    // What a row exports, the same row's import takes back elsewhere.
    dialogs->fileToSave = folder.getChildFile ("pulse.xml");
    runItem (actions.menuFor ({ 0, 3 }), "EXPORT PATCH...");
    EXPECT_EQ (dialogs->fileToSave.loadFileAsString(), PatchFile::exportPatch (library(), 0, 3));

    dialogs->fileToOpen = dialogs->fileToSave;
    // The file just exported from 0/3 is imported into 12/15, so the round trip must carry the
    // name across.
    runItem (actions.menuFor ({ 12, 15 }), "IMPORT INTO THIS SLOT...");
    settle();
    EXPECT_EQ (library().getPatchName (12, 15), library().getPatchName (0, 3));

    dialogs->fileToSave = folder.getChildFile ("bank.mid");
    runItem (actions.menuFor ({ 2, -1 }), "EXPORT BANK AS MIDI FILE...");
    EXPECT_TRUE (dialogs->fileToSave.existsAsFile());

    dialogs->fileToSave = folder.getChildFile ("all.xml");
    runItem (actions.menuFor ({}), "EXPORT LIBRARY...");
    EXPECT_EQ (dialogs->fileToSave.loadFileAsString(), PatchFile::exportLibrary (library()));

    // Neither the library file nor its backups are ever written over by an export.
    const auto libraryBefore = library().getFile().loadFileAsString();
    // Exporting onto the library's own file is refused with one message, and the file is not
    // changed.
    dialogs->fileToSave = library().getFile();
    runItem (actions.menuFor ({ 0, 0 }), "EXPORT PATCH...");
    EXPECT_EQ (library().getFile().loadFileAsString(), libraryBefore);
    ASSERT_EQ (dialogs->messages.size(), 1);
    EXPECT_TRUE (dialogs->messages[0].contains ("IS THE LIBRARY'S OWN FILE"));

    // A cancelled chooser does nothing.
    dialogs->fileToSave = juce::File();
    dialogs->messages.clear();
    runItem (actions.menuFor ({ 0, 0 }), "EXPORT PATCH...");
    EXPECT_TRUE (dialogs->messages.isEmpty());
}

TEST_F (PresetFiles, CtrlFFindsASoundChoosingItBrowsesThereAndEscapeGoesBack)
{
    auto& page = preset();
    showBank (4);
    // commandModifier is JUCE's platform shortcut modifier (Ctrl, or Cmd on macOS); the page must
    // handle the key and open the search panel.
    ASSERT_TRUE (page.keyPressed (juce::KeyPress ('f', juce::ModifierKeys::commandModifier, 0)));
    auto& search = page.getSearchPanel();
    ASSERT_TRUE (search.isVisible());
    EXPECT_TRUE (page.getFindButton().isVisible());

    // The search ignores case: "ORGan" finds one sound, shown as bank/slot, name and bank name.
    search.setQuery ("bass");
    EXPECT_EQ (search.getLines().size(), 16u);
    search.setQuery ("ORGan");
    ASSERT_EQ (search.getLines().size(), 1u);
    EXPECT_EQ (search.getLines()[0].text, "1/9  ORGAN  (PADS + KEYS)");

    ASSERT_TRUE (search.getQueryField().onReturnKey != nullptr);
    // Return chooses the found sound: the panel closes and the page browses to bank 1 with slot 9
    // selected in the library.
    search.getQueryField().onReturnKey();
    settle();
    EXPECT_FALSE (search.isVisible());
    EXPECT_EQ (page.getShownBank(), 1);
    EXPECT_TRUE (page.isSelectionLocal());
    EXPECT_EQ (page.getSelectedBank(), 1);
    EXPECT_EQ (page.getSelectedSlot(), 9);
    EXPECT_EQ (page.getUserList().getSelectedRow(), 9);

    // Escape: the panel goes and the page is as it was.
    showBank (6);
    page.getFindButton().triggerClick();
    testing_support::pumpFor (20);
    ASSERT_TRUE (search.isVisible());
    search.setQuery ("bell");
    // Escape closes the panel without choosing, so bank 6 stays shown and the selection stays on
    // slot 9.
    EXPECT_TRUE (search.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (search.isVisible());
    EXPECT_EQ (page.getShownBank(), 6);
    EXPECT_EQ (page.getSelectedSlot(), 9);

    search.open();
    search.showSameSounds();
    // The test expects 29 groups of 16 lines from the fixture's library; the first line starts
    // with its group number and bank/slot.
    EXPECT_EQ (search.getLines().size(), 29u * 16u);
    EXPECT_TRUE (search.getLines()[0].text.startsWith ("#1  3/0  INIT"));
}
