#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Takes the patch dumps and names of a synth while a bank is being received
// from it. While a receiver is set for a device, its dumps and names go here
// and do not change the device's current sound.
class BankReceiver
{
public:
    virtual ~BankReceiver() = default;

    // A patch dump of the device being received: slot 0..15 and the values as they came (may be fewer than 32).
    virtual void bankPatchReceived (int slot, const std::vector<int>& values) = 0;
    virtual void bankPatchNameReceived (int slot, const juce::String& name) = 0;
};
