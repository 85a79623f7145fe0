#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The one way a widget reaches a device: the device manager carries the message to the
// device with the given index (putting the device's channel into channel messages).
class DeviceSender
{
public:
    virtual ~DeviceSender() = default;
    virtual void sendToDevice (int deviceIndex, const juce::MidiMessage& message) = 0;
};
