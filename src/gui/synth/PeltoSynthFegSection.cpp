/*
 * Fills the shared envelope page with the filter envelope's controllers, including the controller
 * of its INV switch.
 */
#include "gui/synth/PeltoSynthFegSection.h"

#include "model/SynthParameterMap.h"

PeltoSynthFegSection::PeltoSynthFegSection (SynthModel& model)
    : PeltoSynthEnvelopeSection (model, { "FEG", SynthCC::fegAttack, SynthCC::fegDecay, SynthCC::fegSustain,
                                          SynthCC::fegRelease, SynthCC::fegInvert })
{
}
