#pragma once

#include "gui/presets/PeltoSynthPresetListSection.h"
#include "gui/presets/PresetFileDialogs.h"
#include "presets/LibraryImport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class LocalPatchManager;

// The PRESET page's files: the right-click menus of a USER list row (export
// the patch, import into the slot), of the bank name (export the bank, import
// into it) and of the USER PRESETS title (export or import the library), and
// files dropped onto a row, the bank name or the list. Before anything is
// replaced the user is asked, naming what goes; the library keeps the backup.
// Every dialog goes through PresetFileDialogs.
class PresetFileActions final : public juce::MouseListener
{
public:
    // The parts of the page that take menus and drops.
    struct Parts
    {
        juce::Component& page;
        PeltoSynthPresetListSection& userList;
        juce::Label& bankName;
        juce::Label& userTitle;
        juce::Viewport& userViewport;
    };

    // What the page tells and is told: the bank it shows, why it cannot take
    // an import now (empty when it can), and a bank whose contents changed.
    struct PageLink
    {
        std::function<int()> shownBank;
        std::function<juce::String()> whyBusy;
        std::function<void (int bank)> libraryChanged;
    };

    static const juce::String xmlPatterns, midiPatterns, anyPatterns;

    PresetFileActions (LocalPatchManager& library, Parts parts, PageLink link);
    ~PresetFileActions() override;

    void setDialogs (std::unique_ptr<PresetFileDialogs> dialogs);

    // The place under a point of the page: a row (bank and patch), the bank
    // name or the list's empty space (bank only), the title (the library), or
    // nothing there (bank -2).
    LibraryImport::Place placeAt (juce::Point<int> pointInPage) const;
    static bool isPlace (const LibraryImport::Place& place) { return place.bank >= -1; }

    // Reads the file, refuses it with a message or asks before it replaces anything.
    void importFile (const juce::File& file, LibraryImport::Place place);

    // The menus, built for the place; shown by a right click.
    juce::PopupMenu menuFor (LibraryImport::Place place);

    // A patch's right click shows one menu: whoever sets this adds its own items
    // to the patch's file items and shows them; unset, the file items show alone.
    std::function<void (LibraryImport::Place place, juce::PopupMenu fileItems, juce::Component& target)> showPatchMenu;

    void exportPatch (int bank, int patch, bool asMidiFile);
    void exportBank (int bank, bool asMidiFile);
    void exportLibrary();
    void chooseFileToImport (LibraryImport::Place place);

    void mouseDown (const juce::MouseEvent& e) override;

private:
    void saveTo (const juce::String& title, const juce::String& suggestedName, const juce::String& patterns,
                 std::function<bool (const juce::File&)> write);
    void refuse (const juce::String& fileName, const juce::String& problem);
    void confirmAndApply (std::shared_ptr<LibraryImport> import, const juce::String& fileName);

    LocalPatchManager& library;
    Parts parts;
    PageLink link;
    std::unique_ptr<PresetFileDialogs> dialogs;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetFileActions)
};
