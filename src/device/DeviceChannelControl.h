#pragma once

// Sets the MIDI channel a synth listens on: the link sends with it from now on
// and tells the synth. The SETTINGS page's one way to the device.
class DeviceChannelControl
{
public:
    virtual ~DeviceChannelControl() = default;
    virtual void changeDeviceChannel (int deviceIndex, int channel) = 0;
};
