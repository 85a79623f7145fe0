#pragma once

#include "presets/PresetTransfer.h"

// Asks the synth for the names of its 16 slots (patch number 0x7F) and hands
// each one to the page as it comes; done with the name of slot 15.
class NameListFetch final : public PresetTransfer
{
public:
    explicit NameListFetch (Host& host);

    bool holdsTheSound() const override { return false; }

private:
    void begin() override;
    bool handlePatchName (int slot, const juce::String& patchName) override;
    juce::String awaited() const override;
};
