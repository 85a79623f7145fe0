#pragma once

#include "presets/LocalPatchManager.h"
#include "presets/PresetTransfer.h"
#include "presets/SoundFileContent.h"

#include <memory>
#include <vector>

// Receives the synth's 16 slots, into one library bank or into a bank in memory
// (a backup of the synth): each slot is chosen with a Program Change, and taken
// once both its complete dump and its name came. Only what it asked for is
// taken: the device's own reports of the slot being asked for, with all 32
// values. Into the library, the library keeps one backup for the whole bank.
//
// It leaves the synth as it found it: at the end it chooses the slot the synth
// had before (its answer is still taken here, so it changes no page) and sends
// the sound the synth played, so the musician hears what they heard before.
class BankReceiveTransfer final : public PresetTransfer, private BankReceiver
{
public:
    // Into library bank `bank`.
    BankReceiveTransfer (Host& host, int bank);
    // Into `into` (cleared first), named as the log and the page call it ("Synth backup").
    BankReceiveTransfer (Host& host, BankContent& into, const juce::String& name);

    int getBank() const noexcept { return bank; }
    bool isIntoLibrary() const noexcept { return memory == nullptr; }
    int getSlotInTransfer() const noexcept { return slot; }
    // All 16 slots came (the synth may still be being given its slot back).
    bool hasAllSlots() const noexcept { return lastSlotDone + 1 >= PeltoProtocol::slotCount; }

private:
    void begin() override;
    bool handlePatchName (int slot, const juce::String& patchName) override;
    void cleanUp() override;
    void cancel (const juce::String& reason) override;
    juce::String awaited() const override;
    void repeatStep() override { askForSlot (slot); }
    void askForSlot (int slotToAsk);
    void keep (const std::vector<int>& dump, const juce::String& patchName);
    void finish();

    void bankPatchReceived (int slot, const std::vector<int>& values) override;
    void bankPatchNameReceived (int slot, const juce::String& name) override;

    const int bank = -1;
    BankContent* const memory = nullptr;
    int slot = 0;
    int slotBefore = 0;        // the synth's slot when the receive began, chosen again at the end
    bool givingBack = false;   // asking for slotBefore again
    juce::String cancelledFor; // ended by the user: giving the slot back, then failing with this
    int earlierAsk = -1;       // cancelled while this slot's answer was still due: that answer is not the give-back's
    std::vector<int> values;   // the dump of the slot asked for, once it came
    // The library's backup and history entry for the whole bank, ended with the receive.
    std::unique_ptr<LocalPatchManager::ChangeSet> changeSet;
    bool receiving = false;
};
