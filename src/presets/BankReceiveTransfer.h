#pragma once

#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"

#include <memory>
#include <vector>

// Receives the synth's 16 slots into one library bank: each slot is chosen with
// a Program Change, and stored once both its complete dump and its name came.
// Only what it asked for is stored: the device's own reports of the slot being
// asked for, with all 32 values. The library keeps one backup for the whole bank.
class BankReceiveTransfer final : public PresetTransfer, private BankReceiver
{
public:
    BankReceiveTransfer (Host& host, int bank);

    int getBank() const noexcept { return bank; }
    int getSlotInTransfer() const noexcept { return slot; }

private:
    void begin() override;
    bool handlePatchName (int slot, const juce::String& patchName) override;
    void cleanUp() override;
    juce::String awaited() const override;
    void repeatStep() override { askForSlot (slot); }
    void askForSlot (int slotToAsk);

    void bankPatchReceived (int slot, const std::vector<int>& values) override;
    void bankPatchNameReceived (int slot, const juce::String& name) override;

    const int bank;
    int slot = 0;
    std::vector<int> values; // the dump of the slot asked for, once it came
    // The library's backup and history entry for the whole bank, ended with the receive.
    std::unique_ptr<LocalPatchManager::ChangeSet> changeSet;
    bool receiving = false;
};
