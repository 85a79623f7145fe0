/*
 * Fills the shared envelope page with the amplitude envelope's controllers and passes -1, so no
 * INV switch is built.
 */
#include "gui/synth/PeltoSynthAegSection.h"

#include "model/SynthParameterMap.h"

PeltoSynthAegSection::PeltoSynthAegSection (SynthModel& model)
    : PeltoSynthEnvelopeSection (
          model, { "AEG", SynthCC::aegAttack, SynthCC::aegDecay, SynthCC::aegSustain, SynthCC::aegRelease, -1 })
{
}
