#pragma once

#include "gui/presets/RestoreListLook.h"
#include "synth/SynthPresets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The synth's own backups, newest first ("SYNTH BACKUP 2026-12-14 22:50:01
// BEFORE BANK SEND"), shown under the library's HISTORY. BACKUP SYNTH takes one
// now; RESTORE TO SYNTH sends the chosen one back to the synth's 16 slots after
// asking (the synth's slots are backed up first). An incomplete or damaged
// backup is listed but cannot be chosen. Everything is done by SynthPresets.
class SynthBackupList final : public juce::Component, private juce::ListBoxModel, private SynthPresets::Listener
{
public:
    explicit SynthBackupList (SynthPresets& presets);
    ~SynthBackupList() override;

    // Asks before a restore; tests answer at once. The default asks in a dialog.
    RestoreListLook::Ask ask;

    void backUpNow();
    // Restores entry `row` (after asking). False when it cannot be restored.
    bool restoreRow (int row);

    void refresh();
    int getNumRows() override { return (int)entries.size(); }
    const std::vector<SynthBackupStore::Entry>& getEntries() const { return entries; }
    juce::TextButton& getBackupButton() { return backupButton; }
    juce::TextButton& getRestoreButton() { return restoreButton; }
    juce::ListBox& getList() { return list; }

    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void presetsChanged() override;

    SynthPresets& presets;
    std::vector<SynthBackupStore::Entry> entries;
    juce::Label title;
    juce::ListBox list { "synth backups", this };
    juce::TextButton backupButton { "BACKUP SYNTH" }, restoreButton { "RESTORE TO SYNTH" };
    juce::Label status;
    bool busy = false;
    bool placeLogged = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SynthBackupList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthBackupList)
};
