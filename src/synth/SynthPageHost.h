#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What a synth page needs of its tab: the one way to send. The tab carries the
// message to the device and echoes it to the other pages that show the same
// parameter; a page never touches a port or another page.
class SynthPageHost
{
public:
    virtual ~SynthPageHost() = default;
    virtual void sendFromPage (int pageBit, const juce::MidiMessage& message) = 0;
};
