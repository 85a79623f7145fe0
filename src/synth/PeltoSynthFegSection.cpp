#include "synth/PeltoSynthFegSection.h"

#include "synth/SynthParameterMap.h"

PeltoSynthFegSection::PeltoSynthFegSection (SynthPageHost& tab, int deviceIndex)
    : PeltoSynthEnvelopeSection (tab, deviceIndex,
                                 { pageBit, "FEG", SynthCC::fegAttack, SynthCC::fegDecay, SynthCC::fegSustain,
                                   SynthCC::fegRelease, SynthCC::fegInvert })
{
}
