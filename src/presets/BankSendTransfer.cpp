/*
 * Writes sixteen patches into the synth's slots one at a time, from either a library bank or a
 * bank held in memory. sendSlot sends the patch and then a patch write naming its slot, and waits
 * for an answer. handleWriteAcknowledged records the slot as done and sends the next one, until
 * the last acknowledgement succeeds and ends the bank write. lastSlotDone lets cleanUp tell
 * whether a failed transfer had already written some slot.
 */
#include "presets/BankSendTransfer.h"

#include "presets/LocalPatchManager.h"

BankSendTransfer::BankSendTransfer (Host& hostToUse, int bankToSend)
    : PresetTransfer (hostToUse, "Bank send")
    , bank (bankToSend)
    , what ("bank " + juce::String (bankToSend))
{
}

BankSendTransfer::BankSendTransfer (Host& hostToUse, BankContent contentToSend, const juce::String& whatItIs)
    : PresetTransfer (hostToUse, "Bank send")
    , content (std::move (contentToSend))
    , what (whatItIs)
{
    // This assertion only checks debug builds; begin refuses a wrong count in every build.
    jassert (content->patches.size() == (size_t)PeltoProtocol::slotCount);
}

void BankSendTransfer::begin()
{
    if (content.has_value() && content->patches.size() != (size_t)PeltoProtocol::slotCount)
    {
        fail ("the bank holds " + juce::String ((int)content->patches.size()) + " patches, not 16");
        return;
    }
    sendSlot (0);
}

void BankSendTransfer::sendSlot (int slotToSend)
{
    slot = slotToSend;
    showProgress ("SENDING SLOT " + juce::String (slot) + " - " + juce::String (slot + 1) + "/16");
    juce::String name;
    if (content.has_value())
    {
        const auto& patch = content->patches[(size_t)slot];
        host.sendPatch (patch);
        name = patch.name;
    }
    else
    {
        host.sendLibraryPatch (bank, slot);
        name = host.getLibrary().getPatchName (bank, slot);
    }
    host.sendToSynth (PeltoProtocol::patchWriteMessage (slot, deviceName (name)));
    awaitAnswer();
}

bool BankSendTransfer::handleWriteAcknowledged()
{
    lastSlotDone = slot;
    // Slot slotCount - 1 is the last: its acknowledgement ends the transfer instead of sending a
    // slot that does not exist.
    if (slot + 1 < PeltoProtocol::slotCount)
    {
        sendSlot (slot + 1);
        return true;
    }
    // The page gives the selected sound back first; then the synth hears that the bank write is over.
    succeed ("BANK SENT", what.substring (0, 1).toUpperCase() + what.substring (1) + " sent to the synth's 16 slots");
    host.sendToSynth (PeltoProtocol::bankWriteFinished());
    return true;
}

bool BankSendTransfer::handlePatchName (int reportedSlot, const juce::String& patchName)
{
    // A name reported for another slot is still consumed (true) but is not passed on to the host.
    if (reportedSlot == slot)
        host.deviceSlotNamed (slot, patchName);
    return true;
}

juce::String BankSendTransfer::awaited() const { return "slot " + juce::String (slot); }

void BankSendTransfer::cleanUp()
{
    // Ended part way (no answer, cancelled): the synth hears that no more slots come, so it is left usable.
    if (getState() == State::failed && lastSlotDone >= 0)
        host.sendToSynth (PeltoProtocol::bankWriteFinished());
}
