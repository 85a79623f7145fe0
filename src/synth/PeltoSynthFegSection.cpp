/*
 * Configures the shared envelope section for the filter envelope, with fegInvert as the Control
 * Change behind its INV switch.
 */
#include "synth/PeltoSynthFegSection.h"

#include "model/SynthParameterMap.h"

PeltoSynthFegSection::PeltoSynthFegSection (SynthPageHost& tab, int deviceIndex)
    : PeltoSynthEnvelopeSection (tab, deviceIndex,
                                 { pageBit, "FEG", SynthCC::fegAttack, SynthCC::fegDecay, SynthCC::fegSustain,
                                   SynthCC::fegRelease, SynthCC::fegInvert })
{
}
