#include "presets/BankReceiveTransfer.h"

#include "console/ConsoleLog.h"
#include "model/SynthParameterMap.h"
#include "presets/LocalPatchManager.h"

BankReceiveTransfer::BankReceiveTransfer (Host& hostToUse, int bankToFill)
    : PresetTransfer (hostToUse, "Bank receive")
    , bank (bankToFill)
{
}

void BankReceiveTransfer::begin()
{
    changeSet = host.getLibrary().beginBankReceive (bank);
    host.setBankReceiver (this);
    receiving = true;
    askForSlot (0);
}

void BankReceiveTransfer::askForSlot (int slotToAsk)
{
    slot = slotToAsk;
    values.clear();
    showProgress ("RECEIVING SLOT " + juce::String (slot) + " - " + juce::String (slot + 1) + "/16");
    host.sendToSynth (PeltoProtocol::programChange (slot));
    awaitAnswer();
}

void BankReceiveTransfer::bankPatchReceived (int dumpSlot, const std::vector<int>& dumpValues)
{
    if (!isRunning())
        return;
    if (dumpSlot != slot)
    {
        logToConsole ("[PresetSection] Bank receive ignored a patch dump of slot " + juce::String (dumpSlot) +
                      " while waiting for slot " + juce::String (slot));
        return;
    }
    if ((int)dumpValues.size() < PatchParameters::count)
    {
        fail ("the patch dump of slot " + juce::String (slot) + " held " + juce::String ((int)dumpValues.size()) +
              " values instead of 32");
        return;
    }
    values.assign (dumpValues.begin(), dumpValues.begin() + PatchParameters::count);
    awaitAnswer();
}

// The name reaches the page as well (handlePatchName), which is where the slot is
// stored: after it, the page is not to take the name for a report of the current sound.
void BankReceiveTransfer::bankPatchNameReceived (int, const juce::String&) {}

bool BankReceiveTransfer::handlePatchName (int reportedSlot, const juce::String& patchName)
{
    if (reportedSlot != slot || values.empty())
    {
        logToConsole ("[PresetSection] Bank receive ignored the name of slot " + juce::String (reportedSlot) +
                      " while waiting for slot " + juce::String (slot));
        return true;
    }

    LocalPatchManager::PatchValues stored {};
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = (juce::uint16)juce::jlimit (0, 127, values[i]);
    host.getLibrary().storePatch (bank, slot, stored, patchName);
    host.librarySlotStored (bank, slot);
    lastSlotDone = slot;

    if (slot + 1 < PeltoProtocol::slotCount)
        askForSlot (slot + 1);
    else
        succeed ("BANK RECEIVED", "The synth's 16 slots received into library bank " + juce::String (bank));
    return true;
}

void BankReceiveTransfer::cleanUp()
{
    if (!receiving)
        return;
    receiving = false;
    host.setBankReceiver (nullptr);
    changeSet.reset();
}

juce::String BankReceiveTransfer::awaited() const { return "slot " + juce::String (slot); }
