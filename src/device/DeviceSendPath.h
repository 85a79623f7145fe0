#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The one path by which anything reaches a device: the device manager records
// what the synth's sound becomes and puts the device's channel into channel
// messages. The parts of the device link send through it, not around it.
class DeviceSendPath
{
public:
    virtual ~DeviceSendPath() = default;
    virtual void sendToDevice (int deviceIndex, const juce::MidiMessage& message) = 0;
};
