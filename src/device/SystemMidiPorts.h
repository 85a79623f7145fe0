#pragma once

#include "device/MidiPorts.h"

// The system's MIDI ports through JUCE. Ports are opened by list position; the
// position is turned into the driver's identifier at the moment of opening, so
// a port that moved or vanished since the list was read is simply not found.
//
// Where the platform has no MIDI subsystem (a Linux machine without the ALSA
// sequencer), the lists are empty and the driver is never asked: asking prints
// an error line on every call, and the device manager asks twice a second.
class SystemMidiPorts final : public MidiPortSystem
{
public:
    SystemMidiPorts() = default;

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (int index, MidiPortCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;

    // False when the system has no MIDI subsystem to ask.
    static bool isMidiAvailable();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemMidiPorts)
};
