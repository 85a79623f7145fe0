#pragma once

#include "device/BankReceiver.h"
#include "model/SynthModel.h"

#include <juce_core/juce_core.h>

#include <vector>

// What the device link hands a synth's messages to: the program's one object
// for that synth, which outlives every rebuild of the device records. The link
// holds it by a weak reference, so a record never reaches a synth that went.
// Message thread only.
class SynthEndpoint
{
public:
    virtual ~SynthEndpoint() = default;

    // Where the synth's sound and what it says of itself are written.
    virtual SynthModel& getModel() = 0;

    // While a bank is received, the synth's patches go here instead of its sound.
    virtual BankReceiver* getBankReceiver() = 0;

    // The synth's current sound, as it reported it (not a patch of a bank being received).
    virtual void soundReported (int slot, const std::vector<int>& values) = 0;

    // The synth answered everything its identification asked: it can be talked to again.
    virtual void identificationCompleted() = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SynthEndpoint)
};
