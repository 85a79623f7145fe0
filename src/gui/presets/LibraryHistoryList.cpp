/*
 * Shows the library's history entries in a ListBox and restores one after asking. refresh copies
 * the entries from LocalPatchManager and resets the selection. Selecting a row enables RESTORE
 * only for an undamaged row. restoreRow asks through the replaceable ask function. On yes it
 * restores, refreshes, reports the outcome in the status label and then calls onRestored.
 */
#include "gui/presets/LibraryHistoryList.h"

#include "gui/presets/RestoreListLook.h"

LibraryHistoryList::LibraryHistoryList (LocalPatchManager& libraryToUse)
    : library (libraryToUse)
{
    ask = RestoreListLook::askInDialog ("RESTORE");
    RestoreListLook::setUp (*this, title, "LIBRARY HISTORY", list, status);

    restoreButton.setEnabled (false);
    // With nothing selected, getSelectedRow gives -1, and restoreRow turns that down.
    restoreButton.onClick = [this] { restoreRow (list.getSelectedRow()); };
    addAndMakeVisible (restoreButton);

    refresh();
    setSize (420, 300);
}

LibraryHistoryList::~LibraryHistoryList() = default;

juce::String LibraryHistoryList::describe (const LibraryHistory::Entry& entry)
{
    return entry.time.formatted ("%Y-%m-%d %H:%M:%S") + "  " + entry.change + (entry.damaged ? "  (DAMAGED)" : "");
}

void LibraryHistoryList::refresh()
{
    entries = library.getHistory();
    list.updateContent();
    list.deselectAllRows();
    restoreButton.setEnabled (false);
    // Only an empty history sets a status here; any other status text is left as it was, so a
    // restore's outcome, set right after refresh, stays on screen.
    if (entries.empty())
        status.setText ("NO CHANGES KEPT YET", juce::dontSendNotification);
    list.repaint();
}

int LibraryHistoryList::getNumRows() { return (int)entries.size(); }

void LibraryHistoryList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (!juce::isPositiveAndBelow (row, (int)entries.size()))
        return;
    const auto& entry = entries[(size_t)row];
    RestoreListLook::paintRow (g, describe (entry), !entry.damaged, selected, width, height);
}

void LibraryHistoryList::selectedRowsChanged (int row)
{
    const bool restorable = juce::isPositiveAndBelow (row, (int)entries.size()) && !entries[(size_t)row].damaged;
    restoreButton.setEnabled (restorable);
    // A cleared selection (row -1) or a restorable row empties the status; only a damaged row
    // explains itself.
    status.setText (restorable || row < 0 ? juce::String() : juce::String ("DAMAGED: CANNOT BE RESTORED"),
                    juce::dontSendNotification);
}

bool LibraryHistoryList::restoreRow (int row)
{
    if (!juce::isPositiveAndBelow (row, (int)entries.size()) || entries[(size_t)row].damaged)
        return false;

    // The entry is copied so the callback still has it after refresh has replaced entries.
    const auto entry = entries[(size_t)row];
    // The answer may come after the list is gone, so the callback holds only a weak reference and
    // checks it first.
    const juce::WeakReference<LibraryHistoryList> self (this);
    ask ("Bring back the library as it was before " + entry.change + " (" + entry.time.formatted ("%Y-%m-%d %H:%M:%S") +
             ")? The library as it is now is kept, and can be restored.",
         [self, entry] (bool yes)
         {
             if (self == nullptr || !yes)
                 return;
             const bool restored = self->library.restore (entry);
             self->refresh();
             self->status.setText (restored ? "RESTORED" : "NOT RESTORED: THE BACKUP DOES NOT LOAD",
                                   juce::dontSendNotification);
             if (restored && self->onRestored)
                 self->onRestored();
         });
    // True means only that the question was asked, not that the restore happened.
    return true;
}

void LibraryHistoryList::resized()
{
    auto area = getLocalBounds();
    title.setBounds (area.removeFromTop (24));
    auto bottom = area.removeFromBottom (30);
    restoreButton.setBounds (bottom.removeFromRight (100).reduced (2));
    status.setBounds (bottom);
    list.setBounds (area);
}
