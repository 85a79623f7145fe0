#pragma once

#include "presets/PresetTransfer.h"
#include "presets/SoundFileContent.h"

#include <optional>

// Sends a bank into the synth's slots 0 to 15, from a library bank or from a
// bank in memory (a file, a synth backup): each patch as its 32 Control Changes
// and a patch write; the synth's acknowledgement of one slot sends the next,
// and the last one ends the bank write.
class BankSendTransfer final : public PresetTransfer
{
public:
    BankSendTransfer (Host& host, int bank);
    // content holds 16 patches; `what` names it in the log ("backup of ...").
    BankSendTransfer (Host& host, BankContent content, const juce::String& what);

    int getBank() const noexcept { return bank; }
    bool isFromLibrary() const noexcept { return !content.has_value(); }
    int getSlotInTransfer() const noexcept { return slot; }

private:
    void begin() override;
    bool handlePatchName (int slot, const juce::String& patchName) override;
    bool handleWriteAcknowledged() override;
    juce::String awaited() const override;
    void repeatStep() override { sendSlot (slot); }
    void cleanUp() override;
    void sendSlot (int slotToSend);

    const int bank = -1;
    const std::optional<BankContent> content;
    const juce::String what;
    int slot = 0;
};
