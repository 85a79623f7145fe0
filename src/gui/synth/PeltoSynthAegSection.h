#pragma once

#include "gui/synth/PeltoSynthEnvelopeSection.h"

// The "AEG" page: the amplitude envelope.
class PeltoSynthAegSection final : public PeltoSynthEnvelopeSection
{
public:
    explicit PeltoSynthAegSection (SynthModel& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthAegSection)
};
