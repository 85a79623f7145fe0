#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Offered every Control Change from a port that is no synth (a controller
// keyboard, a fader box) before it is passed through to the synths.
// Message thread.
class ForeignControlListener
{
public:
    virtual ~ForeignControlListener() = default;

    // True when the listener took the message: it then goes no further.
    virtual bool foreignControlChange (const juce::String& port, const juce::MidiMessage& message) = 0;
};
