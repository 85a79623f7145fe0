/*
 * Lists the backups SynthPresets keeps and starts backing up and restoring through it. entries is
 * a snapshot from listBackups, taken again by refresh after each finished action and by
 * presetsChanged when the list has changed. busy, set while a backup or restore runs, keeps both
 * buttons disabled and stops restoreRow and presetsChanged. Every asynchronous callback holds a
 * weak reference and returns at once when the list is already gone.
 */
#include "gui/presets/SynthBackupList.h"

#include "console/ConsoleLog.h"
#include "gui/presets/RestoreListLook.h"

SynthBackupList::SynthBackupList (SynthPresets& presetsToUse)
    : presets (presetsToUse)
{
    ask = RestoreListLook::askInDialog ("RESTORE TO SYNTH");
    RestoreListLook::setUp (*this, title, "SYNTH BACKUPS", list, status);

    backupButton.onClick = [this] { backUpNow(); };
    backupButton.setTooltip ("Keeps the synth's 16 patches and names as they are now");
    addAndMakeVisible (backupButton);
    // Enabled only by selectedRowsChanged, for a restorable row.
    restoreButton.setEnabled (false);
    restoreButton.onClick = [this] { restoreRow (list.getSelectedRow()); };
    addAndMakeVisible (restoreButton);

    // Registered before the first refresh and removed in the destructor.
    presets.addListener (*this);
    refresh();
    setSize (420, 240);
}

SynthBackupList::~SynthBackupList()
{
    presets.removeListener (*this);
    // "closed" is logged only when "on screen" was, so the two lines come in pairs.
    if (placeLogged)
        logToConsole ("[SynthBackups] closed");
}

void SynthBackupList::refresh()
{
    entries = presets.listBackups();
    list.updateContent();
    // Row indices now point into a new list, so the selection and the restore button are cleared;
    // the status changes only when the list is empty.
    list.deselectAllRows();
    restoreButton.setEnabled (false);
    if (entries.empty())
        status.setText (presets.getBackupStore() != nullptr ? "NO SYNTH BACKUP YET" : "NO FOLDER FOR BACKUPS",
                        juce::dontSendNotification);
    list.repaint();
}

void SynthBackupList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (!juce::isPositiveAndBelow (row, (int)entries.size()))
        return;
    const auto& entry = entries[(size_t)row];
    RestoreListLook::paintRow (g, entry.caption(), entry.isRestorable(), selected, width, height);
}

void SynthBackupList::selectedRowsChanged (int row)
{
    const bool chosen = juce::isPositiveAndBelow (row, (int)entries.size());
    const bool restorable = chosen && entries[(size_t)row].isRestorable();
    // Restore is offered only for a restorable row while nothing runs.
    restoreButton.setEnabled (restorable && !busy);
    // Empty when nothing is chosen or the row is restorable; otherwise damaged is reported before
    // incomplete.
    status.setText (!chosen || restorable          ? juce::String()
                    : entries[(size_t)row].damaged ? juce::String ("DAMAGED: CANNOT BE RESTORED")
                                                   : juce::String ("INCOMPLETE: CANNOT BE RESTORED"),
                    juce::dontSendNotification);
}

void SynthBackupList::backUpNow()
{
    busy = true;
    backupButton.setEnabled (false);
    restoreButton.setEnabled (false);
    status.setText ("BACKING UP THE SYNTH...", juce::dontSendNotification);
    // The backup reports later, possibly after the list is destroyed.
    const juce::WeakReference<SynthBackupList> self (this);
    presets.backUp (SynthBackupStore::Reason::onDemand,
                    [self] (const SynthPresets::BackupOutcome& outcome)
                    {
                        if (self == nullptr)
                            return;
                        self->busy = false;
                        self->backupButton.setEnabled (true);
                        self->refresh();
                        // Set after refresh so the outcome replaces refresh's empty-list text.
                        self->status.setText (outcome.message, juce::dontSendNotification);
                    });
}

bool SynthBackupList::restoreRow (int row)
{
    // The same checks that enable the button, since callers can reach this without it.
    if (busy || !juce::isPositiveAndBelow (row, (int)entries.size()) || !entries[(size_t)row].isRestorable())
        return false;

    // Copied into the question's callback because refresh may replace entries before the answer
    // comes.
    const auto entry = entries[(size_t)row];
    const juce::WeakReference<SynthBackupList> self (this);
    ask ("Send " + entry.caption() + " back to the synth's 16 slots? What the synth holds now is backed up first.",
         [self, entry] (bool yes)
         {
             // A "no" leaves everything as it was.
             if (self == nullptr || !yes)
                 return;
             self->busy = true;
             self->backupButton.setEnabled (false);
             self->restoreButton.setEnabled (false);
             self->status.setText ("RESTORING...", juce::dontSendNotification);
             self->presets.restoreBackup (entry.file,
                                          [self] (bool ok, const juce::String& message)
                                          {
                                              if (self == nullptr)
                                                  return;
                                              self->busy = false;
                                              self->backupButton.setEnabled (true);
                                              self->refresh();
                                              self->status.setText (ok ? juce::String ("RESTORED TO THE SYNTH")
                                                                       : message,
                                                                    juce::dontSendNotification);
                                          });
         });
    // True means the question was asked, not that the restore took place.
    return true;
}

void SynthBackupList::presetsChanged()
{
    // A backup taken by anything (a bank send) is listed once the exchange ended.
    if (busy || presets.isTransferRunning())
        return;
    // The size is compared first, so entries.front() is read only when both lists are non-empty;
    // otherwise refresh, which clears the selection, runs only when the count or the first file
    // differs.
    const auto now = presets.listBackups();
    if (now.size() != entries.size() || (!now.empty() && now.front().file != entries.front().file))
        refresh();
}

void SynthBackupList::resized()
{
    auto area = getLocalBounds();
    title.setBounds (area.removeFromTop (24));
    auto bottom = area.removeFromBottom (30);
    // A 30-pixel strip at the bottom: BACKUP SYNTH 130 wide at the left, RESTORE 150 at the right,
    // the status between.
    backupButton.setBounds (bottom.removeFromLeft (130).reduced (2));
    restoreButton.setBounds (bottom.removeFromRight (150).reduced (2));
    status.setBounds (bottom);
    list.setBounds (area);
}

void SynthBackupList::paint (juce::Graphics&)
{
    // Where the list is on screen, once it is first drawn (and, when it goes, that it went): it opens beside
    // HISTORY, off the page's grid, and whoever drives the window through the X server (a test) finds its
    // controls by these lines.
    if (placeLogged)
        return;
    // Set before logging, so the position is logged once for each list.
    placeLogged = true;
    const auto place = [] (const juce::Component& c)
    {
        const auto r = c.getScreenBounds();
        return juce::String (r.getX()) + "," + juce::String (r.getY()) + "," + juce::String (r.getWidth()) + "," +
               juce::String (r.getHeight());
    };
    logToConsole ("[SynthBackups] on screen: list=" + place (list) + " row=" + juce::String (list.getRowHeight()) +
                  " backup=" + place (backupButton) + " restore=" + place (restoreButton) +
                  " rows=" + juce::String ((int)entries.size()));
}
