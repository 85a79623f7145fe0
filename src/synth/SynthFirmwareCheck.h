#pragma once

// What the SETTINGS page may ask about a synth's firmware: whether the server
// answers, and the latest version for this synth, which comes back to the
// synth's object (and from there to the page) when the server answered.
class SynthFirmwareCheck
{
public:
    virtual ~SynthFirmwareCheck() = default;
    virtual bool isFirmwareServerReachable() const = 0;
    virtual void requestFirmwareInfo() = 0;
};
