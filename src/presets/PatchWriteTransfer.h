#pragma once

#include "presets/PresetTransfer.h"

// Writes the sound the synth plays into one of its slots under a name: waits
// for the synth's report of the new name and for its acknowledgement, in
// either order, and then tells the synth the single write is over.
class PatchWriteTransfer final : public PresetTransfer
{
public:
    PatchWriteTransfer (Host& host, int slot, const juce::String& name);

private:
    void begin() override;
    bool handlePatchName (int slot, const juce::String& patchName) override;
    bool handleWriteAcknowledged() override;
    juce::String awaited() const override;
    void repeatStep() override;
    void finishIfAnswered();

    const int slot;
    const juce::String name;
    bool echoed = false;
    bool acknowledged = false;
};
