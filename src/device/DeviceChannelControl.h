#pragma once

// Sets the MIDI channel a synth listens on: the synth is told, and everything
// sent to it from then on goes on that channel. The SETTINGS page's one way to it.
class DeviceChannelControl
{
public:
    virtual ~DeviceChannelControl() = default;
    virtual void changeDeviceChannel (int channel) = 0;
};
