#include "presets/PatchWriteTransfer.h"

PatchWriteTransfer::PatchWriteTransfer (Host& hostToUse, int slotToWrite, const juce::String& nameToWrite)
    : PresetTransfer (hostToUse, "Patch write")
    , slot (slotToWrite)
    , name (deviceName (nameToWrite))
{
}

void PatchWriteTransfer::begin()
{
    host.sendToSynth (PeltoProtocol::patchWriteMessage (slot, name));
    awaitAnswer();
}

void PatchWriteTransfer::repeatStep()
{
    // Written again whole: an answer to the first write may have gone with the old record.
    echoed = acknowledged = false;
    begin();
}

bool PatchWriteTransfer::handleWriteAcknowledged()
{
    acknowledged = true;
    host.sendToSynth (PeltoProtocol::singleWriteAcknowledged());
    finishIfAnswered();
    return true;
}

bool PatchWriteTransfer::handlePatchName (int reportedSlot, const juce::String&)
{
    // The synth reports the stored slot as its current patch: the page shows it as such.
    if (reportedSlot == slot)
    {
        echoed = true;
        finishIfAnswered();
    }
    return false;
}

void PatchWriteTransfer::finishIfAnswered()
{
    if (echoed && acknowledged)
    {
        lastSlotDone = slot;
        succeed ({}, "Patch written to slot " + juce::String (slot) + ": " + name);
    }
    else
    {
        awaitAnswer();
    }
}

juce::String PatchWriteTransfer::awaited() const
{
    return (acknowledged ? "the name of slot "
            : echoed     ? "the acknowledgement of slot "
                         : "slot ") +
           juce::String (slot);
}
