/*
 * Asks the synth once for every slot's name, then takes each name report in turn. Each name goes
 * to the host, and the fetch waits again until the last slot's name ends it with success.
 */
#include "presets/NameListFetch.h"

namespace
{
constexpr int allSlots = 0x7F;
}

NameListFetch::NameListFetch (Host& hostToUse)
    : PresetTransfer (hostToUse, "Name list")
{
}

void NameListFetch::begin()
{
    host.sendToSynth (PeltoProtocol::patchNumberMessage (allSlots));
    awaitAnswer();
}

bool NameListFetch::handlePatchName (int reportedSlot, const juce::String& patchName)
{
    if (!PeltoProtocol::isValidSlot (reportedSlot))
        return false;

    host.deviceSlotNamed (reportedSlot, patchName);
    lastSlotDone = reportedSlot;
    if (reportedSlot == PeltoProtocol::slotCount - 1)
        succeed ({}, "Name list of the synth's 16 slots received");
    else
        awaitAnswer();
    return true;
}

// After the name of slot 4 arrives, this reads "the name of slot 5".
juce::String NameListFetch::awaited() const { return "the name of slot " + juce::String (lastSlotDone + 1); }
