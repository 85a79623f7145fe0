#include "presets/BankSendTransfer.h"

#include "presets/LocalPatchManager.h"

BankSendTransfer::BankSendTransfer (Host& hostToUse, int bankToSend)
    : PresetTransfer (hostToUse, "Bank send")
    , bank (bankToSend)
{
}

void BankSendTransfer::begin() { sendSlot (0); }

void BankSendTransfer::sendSlot (int slotToSend)
{
    slot = slotToSend;
    showProgress ("SENDING SLOT " + juce::String (slot) + " - " + juce::String (slot + 1) + "/16");
    host.sendLibraryPatch (bank, slot);
    host.sendToSynth (
        PeltoProtocol::patchWriteMessage (slot, deviceName (host.getLibrary().getPatchName (bank, slot))));
    awaitAnswer();
}

bool BankSendTransfer::handleWriteAcknowledged()
{
    lastSlotDone = slot;
    if (slot + 1 < PeltoProtocol::slotCount)
    {
        sendSlot (slot + 1);
        return true;
    }
    // The page gives the selected sound back first; then the synth hears that the bank write is over.
    succeed ("BANK SENT", "Bank " + juce::String (bank) + " sent to the synth's 16 slots");
    host.sendToSynth (PeltoProtocol::bankWriteFinished());
    return true;
}

bool BankSendTransfer::handlePatchName (int reportedSlot, const juce::String& patchName)
{
    if (reportedSlot == slot)
        host.deviceSlotNamed (slot, patchName);
    return true;
}

juce::String BankSendTransfer::awaited() const { return "slot " + juce::String (slot); }
