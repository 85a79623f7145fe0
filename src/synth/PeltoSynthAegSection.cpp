/*
 * Configures the shared envelope section for the amplitude envelope: its bit, title and ADSR
 * controllers, with no INV switch.
 */
#include "synth/PeltoSynthAegSection.h"

#include "model/SynthParameterMap.h"

PeltoSynthAegSection::PeltoSynthAegSection (SynthPageHost& tab, int deviceIndex)
    : PeltoSynthEnvelopeSection (
          tab, deviceIndex,
          { pageBit, "AEG", SynthCC::aegAttack, SynthCC::aegDecay, SynthCC::aegSustain, SynthCC::aegRelease, -1 })
{
}
