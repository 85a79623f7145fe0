#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Takes the patches a synth sends while it is stepped through its bank. While a
// receiver is set for a device, that device's patch dumps and names go here and
// leave its current sound alone.
class BankReceiver
{
public:
    virtual ~BankReceiver() = default;

    // A patch dump of the device being received: slot 0..15 and the values as
    // they came (may be fewer than 32).
    virtual void bankPatchReceived (int slot, const std::vector<int>& values) = 0;
    virtual void bankPatchNameReceived (int slot, const juce::String& name) = 0;
};
