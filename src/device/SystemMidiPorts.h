#pragma once

#include "device/MidiPorts.h"

// The system's MIDI ports through JUCE, known by the driver's identifiers. On
// Linux an identifier is the ALSA "client-port": the client is the device, and
// a device plugged again may come back as another client.
//
// Where the platform has no MIDI subsystem (a Linux machine without the ALSA
// sequencer), the lists are empty and the driver is never asked: asking prints
// an error line on every call, and the device manager asks twice a second.
class SystemMidiPorts final : public MidiPortSystem
{
public:
    SystemMidiPorts() = default;

    using MidiPortSystem::openInput;
    using MidiPortSystem::openOutput;

    juce::Array<MidiPortInfo> getInputs() override;
    juce::Array<MidiPortInfo> getOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, MidiPortCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

    // The device part of an identifier where the platform's identifiers have one.
    static juce::String deviceOf (const juce::String& identifier);

    // False when the system has no MIDI subsystem to ask.
    static bool isMidiAvailable();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemMidiPorts)
};
