#pragma once

#include "presets/PresetTransfer.h"

// Sends a library bank into the synth's slots 0 to 15: each patch as its 32
// Control Changes and a patch write; the synth's acknowledgement of one slot
// sends the next, and the last one ends the bank write.
class BankSendTransfer final : public PresetTransfer
{
public:
    BankSendTransfer (Host& host, int bank);

    int getBank() const noexcept { return bank; }
    int getSlotInTransfer() const noexcept { return slot; }

private:
    void begin() override;
    bool handlePatchName (int slot, const juce::String& patchName) override;
    bool handleWriteAcknowledged() override;
    juce::String awaited() const override;
    void repeatStep() override { sendSlot (slot); }
    void sendSlot (int slotToSend);

    const int bank;
    int slot = 0;
};
