#include "presets/BankReceiveTransfer.h"

#include "console/ConsoleLog.h"
#include "model/SynthParameterMap.h"
#include "presets/LocalPatchManager.h"

BankReceiveTransfer::BankReceiveTransfer (Host& hostToUse, int bankToFill)
    : PresetTransfer (hostToUse, "Bank receive")
    , bank (bankToFill)
{
}

BankReceiveTransfer::BankReceiveTransfer (Host& hostToUse, BankContent& into, const juce::String& transferName)
    : PresetTransfer (hostToUse, transferName)
    , memory (&into)
{
}

void BankReceiveTransfer::begin()
{
    if (memory != nullptr)
        memory->patches.clear();
    else
        changeSet = host.getLibrary().beginBankReceive (bank);
    slotBefore = juce::jlimit (0, PeltoProtocol::slotCount - 1, host.synthSlot());
    host.setBankReceiver (this);
    receiving = true;
    askForSlot (0);
}

void BankReceiveTransfer::askForSlot (int slotToAsk)
{
    slot = slotToAsk;
    values.clear();
    if (givingBack)
        showProgress ("GIVING THE SYNTH SLOT " + juce::String (slot) + " BACK");
    else
        showProgress ("RECEIVING SLOT " + juce::String (slot) + " - " + juce::String (slot + 1) + "/16");
    host.sendToSynth (PeltoProtocol::programChange (slot));
    awaitAnswer();
}

void BankReceiveTransfer::bankPatchReceived (int dumpSlot, const std::vector<int>& dumpValues)
{
    if (!isRunning() || isPaused())
        return;
    if (dumpSlot != slot)
    {
        logToConsole ("[PresetSection] " + getName() + " ignored a patch dump of slot " + juce::String (dumpSlot) +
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
// taken: after it, the page is not to take the name for a report of the current sound.
void BankReceiveTransfer::bankPatchNameReceived (int, const juce::String&) {}

bool BankReceiveTransfer::handlePatchName (int reportedSlot, const juce::String& patchName)
{
    if (givingBack && reportedSlot == earlierAsk)
    {
        // The end of the answer asked for before the cancel, even when it is the slot given back.
        earlierAsk = -1;
        values.clear();
        return true;
    }
    if (reportedSlot != slot || values.empty())
    {
        logToConsole ("[PresetSection] " + getName() + " ignored the name of slot " + juce::String (reportedSlot) +
                      " while waiting for slot " + juce::String (slot));
        return true;
    }

    if (givingBack && cancelledFor.isNotEmpty())
    {
        host.playCurrentSound();
        fail (cancelledFor);
        return true;
    }
    if (givingBack)
    {
        finish();
        return true;
    }

    keep (values, patchName);
    lastSlotDone = slot;

    if (slot + 1 < PeltoProtocol::slotCount)
    {
        askForSlot (slot + 1);
        return true;
    }
    givingBack = true;
    askForSlot (slotBefore);
    return true;
}

void BankReceiveTransfer::keep (const std::vector<int>& dump, const juce::String& patchName)
{
    PatchContent patch;
    patch.name = patchName;
    for (size_t i = 0; i < patch.values.size(); ++i)
        patch.values[i] = (juce::uint16)juce::jlimit (0, 127, dump[i]);

    if (memory != nullptr)
    {
        memory->patches.push_back (patch);
        return;
    }
    host.getLibrary().storePatch (bank, slot, patch.values, patch.name);
    host.librarySlotStored (bank, slot);
}

void BankReceiveTransfer::finish()
{
    // The synth is back on its slot; the sound it played goes after, so that is what it plays again.
    host.playCurrentSound();
    if (memory != nullptr)
        succeed ("SYNTH BACKED UP", "The synth's 16 slots received for " + getName().toLowerCase());
    else
        succeed ("BANK RECEIVED", "The synth's 16 slots received into library bank " + juce::String (bank));
}

// Ended part way, the synth would stay on the slot the receive reached and play
// that slot's sound: it is given its own slot and sound back first, the
// receiver still set so that the answer does not land on the model.
void BankReceiveTransfer::cancel (const juce::String& reason)
{
    if (!isRunning() || isPaused() || givingBack)
    {
        abort (reason);
        return;
    }
    cancelledFor = reason;
    earlierAsk = slot;
    givingBack = true;
    askForSlot (slotBefore);
}

void BankReceiveTransfer::cleanUp()
{
    if (!receiving)
        return;
    receiving = false;
    host.setBankReceiver (nullptr);
    changeSet.reset();
}

juce::String BankReceiveTransfer::awaited() const
{
    return givingBack ? "slot " + juce::String (slot) + ", chosen again at the end" : "slot " + juce::String (slot);
}
