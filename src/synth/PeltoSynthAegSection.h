/*
 * Declares the amplitude envelope page, a thin subclass of the envelope section whose only own
 * state is its page bit.
 */
#pragma once

#include "synth/PeltoSynthEnvelopeSection.h"

// The "AEG" page: the amplitude envelope.
class PeltoSynthAegSection final : public PeltoSynthEnvelopeSection
{
public:
    static constexpr int pageBit = PageBits::aeg;

    PeltoSynthAegSection (SynthPageHost& tab, int deviceIndex);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthAegSection)
};
