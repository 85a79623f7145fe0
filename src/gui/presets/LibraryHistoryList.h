#pragma once

#include "gui/presets/RestoreListLook.h"
#include "presets/LocalPatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The library's last changes, newest first, with date, time and what changed
// ("SAVE 3/5 FAT SAW BASS"). RESTORE brings back the library as it was before
// the chosen change, after asking; the library as it is then is kept first, so
// the restore is listed in turn and can itself be undone. A backup that does
// not load is shown as damaged and cannot be chosen.
class LibraryHistoryList final : public juce::Component, private juce::ListBoxModel
{
public:
    explicit LibraryHistoryList (LocalPatchManager& library);
    ~LibraryHistoryList() override;

    // After a restore: the pages show the library again.
    std::function<void()> onRestored;
    // Asks before a restore; tests answer at once. The default asks in a dialog.
    RestoreListLook::Ask ask;

    // Restores entry `row` (after asking). False when it cannot be restored.
    bool restoreRow (int row);

    void refresh();
    int getNumRows() override;
    const std::vector<LibraryHistory::Entry>& getEntries() const { return entries; }
    static juce::String describe (const LibraryHistory::Entry& entry);

    void resized() override;

private:
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    LocalPatchManager& library;
    std::vector<LibraryHistory::Entry> entries;
    juce::Label title;
    juce::ListBox list { "library history", this };
    juce::TextButton restoreButton { "RESTORE" };
    juce::Label status;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryHistoryList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryHistoryList)
};
