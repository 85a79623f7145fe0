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

bool NameListFetch::handleMessage (const PeltoProtocol::DeviceSysEx& message)
{
    const auto report = PeltoProtocol::readPatchName (message);
    if (!report || !PeltoProtocol::isValidSlot (report->patch))
        return false;

    host.deviceSlotNamed (report->patch, report->name);
    lastSlotDone = report->patch;
    if (report->patch == PeltoProtocol::slotCount - 1)
        succeed ({}, "Name list of the synth's 16 slots received");
    else
        awaitAnswer();
    return true;
}

juce::String NameListFetch::awaited() const { return "the name of slot " + juce::String (lastSlotDone + 1); }
