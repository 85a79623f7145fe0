#pragma once

#include "gui/synth/PeltoSynthEnvelopeSection.h"

// The "FEG" page: the filter envelope, with its "INV" switch.
class PeltoSynthFegSection final : public PeltoSynthEnvelopeSection
{
public:
    explicit PeltoSynthFegSection (SynthModel& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthFegSection)
};
