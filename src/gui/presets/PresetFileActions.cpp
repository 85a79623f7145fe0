/*
 * Exports patches, banks or the whole library to XML or MIDI files and imports such files into the
 * library, from a right-click menu on a USER list row, the bank name or the USER title. placeAt
 * turns a point on the page into a Place, menuFor builds the menu for that place, and its items
 * open the file dialogs. Each dialog answers in a callback that first checks the alive flag, which
 * the destructor clears. An import reads the file, may ask which of its banks to take, asks to
 * confirm the replacement, checks again that the page isn't busy, then applies it and reports the
 * changed bank through the page link.
 */
#include "gui/presets/PresetFileActions.h"

#include "console/ConsoleLog.h"
#include "gui/presets/SystemPresetFileDialogs.h"
#include "presets/LocalPatchManager.h"
#include "presets/PatchFile.h"
#include "presets/PatchMidiFile.h"
#include "presets/SoundFileReader.h"

const juce::String PresetFileActions::xmlPatterns { "*.xml" };
const juce::String PresetFileActions::midiPatterns { "*.mid;*.midi;*.smf" };
const juce::String PresetFileActions::anyPatterns { "*.xml;*.mid;*.midi;*.smf" };

namespace
{
const juce::String importTitle { "IMPORT" };
const juce::String exportTitle { "EXPORT" };

// A file name from a sound's name: what the system takes, never an empty one.
juce::String fileNameFor (const juce::String& name, const juce::String& fallback)
{
    // Trimming first means a name of only spaces falls back, so a patch named "   " is offered as
    // "patch.xml".
    const auto legal = juce::File::createLegalFileName (name.trim());
    return legal.isNotEmpty() ? legal : fallback;
}

juce::String placeText (int bank, int patch) { return juce::String (bank) + "/" + juce::String (patch); }
} // namespace

PresetFileActions::PresetFileActions (LocalPatchManager& libraryToUse, Parts pageParts, PageLink pageLink)
    : library (libraryToUse)
    , parts (pageParts)
    , link (std::move (pageLink))
    , dialogs (std::make_unique<SystemPresetFileDialogs>())
{
    // True here so clicks on the list's children, the row buttons and number labels, also reach
    // this listener, which placeAt needs to find the row.
    parts.userList.addMouseListener (this, true);
    parts.bankName.addMouseListener (this, false);
    parts.userTitle.addMouseListener (this, false);
}

// Clearing alive first makes any dialog callback that answers after this object is gone return
// without touching it.
PresetFileActions::~PresetFileActions()
{
    *alive = false;
    parts.userList.removeMouseListener (this);
    parts.bankName.removeMouseListener (this);
    parts.userTitle.removeMouseListener (this);
}

void PresetFileActions::setDialogs (std::unique_ptr<PresetFileDialogs> newDialogs)
{
    // A null argument keeps the current dialogs, so dialogs is never null.
    if (newDialogs != nullptr)
        dialogs = std::move (newDialogs);
}

LibraryImport::Place PresetFileActions::placeAt (juce::Point<int> pointInPage) const
{
    // Every place on the page belongs to the shown bank; only the row differs.
    const int bank = link.shownBank();
    // Seen on the page, whether or not the page itself is on the screen yet.
    auto contains = [&] (juce::Component& c)
    {
        // The walk stops below the page, so points still map while the page itself is hidden, but
        // a hidden list or label never matches.
        for (auto* p = &c; p != nullptr && p != &parts.page; p = p->getParentComponent())
            if (!p->isVisible())
                return false;
        return c.getLocalBounds().contains (c.getLocalPoint (&parts.page, pointInPage));
    };

    // A point inside the viewport but off every row's button and number label names the whole
    // shown bank.
    if (contains (parts.userViewport))
    {
        for (int row = 0; row < PeltoSynthPresetListSection::rowCount; ++row)
        {
            auto& button = parts.userList.getButton (row);
            auto& number = parts.userList.getNumberLabel (row);
            if (contains (button) || contains (number))
                return { bank, row };
        }
        return { bank, -1 };
    }
    if (contains (parts.bankName))
        return { bank, -1 };
    // The USER title stands for the whole library, the same empty Place that the library menu
    // imports into.
    if (contains (parts.userTitle))
        return {};
    // A bank of -2 marks a point outside all three targets.
    return { -2, -1 };
}

void PresetFileActions::importFile (const juce::File& file, LibraryImport::Place place)
{
    // A busy page refuses the file before it is even read.
    if (const auto busy = link.whyBusy(); busy.isNotEmpty())
    {
        refuse (file.getFileName(), busy);
        return;
    }

    // Shared so the dialog callbacks below can keep the import alive after this method returns.
    auto import = std::make_shared<LibraryImport> (library, SoundFileReader::read (file), place, file.getFileName());
    if (!import->isPossible())
    {
        refuse (file.getFileName(), import->getProblem());
        return;
    }

    if (!import->choosesBank())
    {
        confirmAndApply (import, file.getFileName());
        return;
    }

    // If takeBank rejects the chosen entry, the import is dropped without a word.
    dialogs->chooseOne ("WHICH BANK OF " + file.getFileName() + " GOES INTO BANK " +
                            juce::String (import->getTarget().bank) + "?",
                        import->getBankChoices(),
                        [this, import, alive = alive, fileName = file.getFileName()] (int chosen)
                        {
                            if (*alive && import->takeBank (chosen))
                                confirmAndApply (import, fileName);
                        });
}

void PresetFileActions::confirmAndApply (std::shared_ptr<LibraryImport> import, const juce::String& fileName)
{
    // The import happens only on a yes; a no or a closed page leaves the library untouched.
    dialogs->ask (importTitle, import->describeReplacement(),
                  [this, import, alive = alive, fileName] (bool yes)
                  {
                      if (!*alive || !yes)
                          return;
                      // The page may have started something while the question was open.
                      if (const auto busy = link.whyBusy(); busy.isNotEmpty())
                      {
                          refuse (fileName, busy);
                          return;
                      }
                      // A library import has a negative target bank, so the shown bank is the one
                      // redrawn.
                      if (import->apply())
                          link.libraryChanged (import->getTarget().bank >= 0 ? import->getTarget().bank
                                                                             : link.shownBank());
                      else
                          dialogs->tell (importTitle, "NOT IMPORTED: THE LIBRARY FILE COULD NOT BE SAVED. "
                                                      "THE LIBRARY IS AS IT WAS.");
                  });
}

void PresetFileActions::refuse (const juce::String& fileName, const juce::String& problem)
{
    logToConsole ("Not imported: " + fileName + ": " + problem);
    // Each refusal is both logged and told to the user with the file's name.
    dialogs->tell (importTitle, "NOT IMPORTED: " + fileName + "\n" + problem);
}

juce::PopupMenu PresetFileActions::menuFor (LibraryImport::Place place)
{
    juce::PopupMenu menu;
    // When the page is busy, only the import items are disabled; exports stay available.
    const bool importable = link.whyBusy().isEmpty();
    // A row gives the patch menu, a bank without a row the bank menu, and anything else the
    // library menu.
    if (place.bank >= 0 && place.patch >= 0)
    {
        const auto name = library.getPatchName (place.bank, place.patch);
        menu.addSectionHeader ("PATCH " + placeText (place.bank, place.patch) + " " + name);
        menu.addItem ("EXPORT PATCH...", [this, place] { exportPatch (place.bank, place.patch, false); });
        menu.addItem ("EXPORT PATCH AS MIDI FILE...", [this, place] { exportPatch (place.bank, place.patch, true); });
        menu.addItem ("IMPORT INTO THIS SLOT...", importable, false, [this, place] { chooseFileToImport (place); });
    }
    else if (place.bank >= 0)
    {
        menu.addSectionHeader ("BANK " + juce::String (place.bank) + " " + library.getBankName (place.bank));
        menu.addItem ("EXPORT BANK...", [this, place] { exportBank (place.bank, false); });
        menu.addItem ("EXPORT BANK AS MIDI FILE...", [this, place] { exportBank (place.bank, true); });
        menu.addItem ("IMPORT INTO THIS BANK...", importable, false, [this, place] { chooseFileToImport (place); });
    }
    else
    {
        menu.addSectionHeader ("LIBRARY");
        menu.addItem ("EXPORT LIBRARY...", [this] { exportLibrary(); });
        menu.addItem ("IMPORT LIBRARY...", importable, false, [this] { chooseFileToImport ({}); });
    }
    return menu;
}

void PresetFileActions::mouseDown (const juce::MouseEvent& e)
{
    // Only popup-menu clicks, such as a right click, open a menu; other clicks pass through
    // untouched.
    if (!e.mods.isPopupMenu())
        return;
    // Clicks come from the list's children as well, so the position is first put into page
    // coordinates.
    const auto place = placeAt (e.getEventRelativeTo (&parts.page).getPosition());
    if (!isPlace (place))
        return;
    // A patch row uses the showPatchMenu hook when one is set, handing it the ready menu and the
    // clicked component.
    if (place.patch >= 0 && showPatchMenu)
    {
        showPatchMenu (place, menuFor (place), *e.eventComponent);
        return;
    }
    menuFor (place).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (e.eventComponent));
}

void PresetFileActions::saveTo (const juce::String& title, const juce::String& suggestedName,
                                const juce::String& patterns, std::function<bool (const juce::File&)> write)
{
    // The suggested file lies in the current working directory.
    dialogs->chooseFileToSave (
        title, juce::File::getCurrentWorkingDirectory().getChildFile (suggestedName), patterns,
        [this, alive = alive, write = std::move (write)] (const juce::File& file)
        {
            // An empty File means the user cancelled the dialog.
            if (!*alive || file == juce::File())
                return;
            // The library's own files are kept by the library alone.
            if (file.getParentDirectory() == library.getFile().getParentDirectory() &&
                file.getFileName().startsWith (library.getFile().getFileNameWithoutExtension()))
            {
                // With the library at dir/Lib.xml, choosing dir/Lib.xml or dir/Lib-old.mid ends
                // here, while dir/MyLib.xml is written.
                dialogs->tell (exportTitle, "NOT EXPORTED: " + file.getFullPathName() + " IS THE LIBRARY'S OWN FILE");
                return;
            }
            // write reports success; on failure the path is logged and the user is told.
            if (write (file))
                logToConsole ("Exported to " + file.getFullPathName());
            else
            {
                logToConsole ("Export failed: " + file.getFullPathName());
                dialogs->tell (exportTitle, "NOT EXPORTED: " + file.getFullPathName() + " COULD NOT BE WRITTEN");
            }
        });
}

void PresetFileActions::exportPatch (int bank, int patch, bool asMidiFile)
{
    // A patch whose name gives no legal file name is offered as "patch.mid" or "patch.xml".
    const auto name = fileNameFor (library.getPatchName (bank, patch), "patch");
    if (asMidiFile)
        saveTo ("EXPORT PATCH AS MIDI FILE", name + ".mid", midiPatterns,
                [this, bank, patch] (const juce::File& f)
                { return PatchMidiFile::write (f, PatchMidiFile::exportPatch (library, bank, patch)); });
    else
        saveTo ("EXPORT PATCH", name + ".xml", xmlPatterns,
                [this, bank, patch] (const juce::File& f)
                { return PatchFile::write (f, PatchFile::exportPatch (library, bank, patch)); });
}

void PresetFileActions::exportBank (int bank, bool asMidiFile)
{
    // As for patches, an unusable bank name falls back to "bank".
    const auto name = fileNameFor (library.getBankName (bank), "bank");
    if (asMidiFile)
        saveTo ("EXPORT BANK AS MIDI FILE", name + ".mid", midiPatterns,
                [this, bank] (const juce::File& f)
                { return PatchMidiFile::write (f, PatchMidiFile::exportBank (library, bank)); });
    else
        saveTo ("EXPORT BANK", name + ".xml", xmlPatterns,
                [this, bank] (const juce::File& f)
                { return PatchFile::write (f, PatchFile::exportBank (library, bank)); });
}

void PresetFileActions::exportLibrary()
{
    // The whole library is offered only as XML, under a fixed suggested name.
    saveTo ("EXPORT LIBRARY", "PeltoLibrary.xml", xmlPatterns,
            [this] (const juce::File& f) { return PatchFile::write (f, PatchFile::exportLibrary (library)); });
}

void PresetFileActions::chooseFileToImport (LibraryImport::Place place)
{
    // The title follows the place: a negative bank means the library, a negative patch a bank,
    // otherwise one slot.
    dialogs->chooseFileToOpen (place.bank < 0    ? "IMPORT LIBRARY"
                               : place.patch < 0 ? "IMPORT INTO BANK"
                                                 : "IMPORT INTO SLOT",
                               anyPatterns,
                               [this, place, alive = alive] (const juce::File& file)
                               {
                                   // A cancelled dialog or a destroyed object ends the import
                                   // before importFile checks whether the page is busy.
                                   if (*alive && file != juce::File())
                                       importFile (file, place);
                               });
}
