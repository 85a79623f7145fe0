#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// One controller knob or fader driving one synth parameter: which Control
// Change of which controller port, which parameter of which synth (by the
// synth's identity), and how the controller's values are read.
struct MidiLearnMapping final
{
    enum class Mode
    {
        absolute,               // 0..127 spread over the parameter's range and zones
        relativeTwosComplement, // 1..63 up, 127..64 down (-1..-64)
        relativeBinaryOffset    // 65..127 up, 63..0 down, 64 no move
    };

    juce::String port;  // the controller's port name
    int controller = 0; // the controller's Control Change number
    juce::String synth; // the synth's identity
    int parameter = 0;  // the synth's Control Change number
    Mode mode = Mode::absolute;

    bool sameSource (const MidiLearnMapping& other) const
    {
        return port == other.port && controller == other.controller;
    }
    bool sameTarget (const MidiLearnMapping& other) const
    {
        return synth == other.synth && parameter == other.parameter;
    }

    static juce::String modeName (Mode mode); // "ABSOLUTE", "RELATIVE (2'S COMPLEMENT)", "RELATIVE (BINARY OFFSET)"

    std::unique_ptr<juce::XmlElement> toXml() const;
    // Nothing for an element that does not describe a whole mapping.
    static std::optional<MidiLearnMapping> fromXml (const juce::XmlElement& element);

    // The parameter's new value for the controller's value, or nothing (no move).
    static std::optional<int> targetValue (int parameter, Mode mode, int controllerValue, int currentValue);
};
