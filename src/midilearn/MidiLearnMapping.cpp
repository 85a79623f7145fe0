/*
 * Holds one MIDI learn mapping, writes it to XML and reads it back with validation. It also turns
 * a CC value into the parameter value to send. Absolute mode divides the knob's travel over the
 * parameter's settings. The two relative modes read the CC value as a signed delta that moves
 * between settings, or moves a free 0..127 value.
 */
#include "midilearn/MidiLearnMapping.h"

#include "model/SynthParameterMap.h"

#include <array>

namespace
{
// The four codes of the packed sync parameter, in order.
constexpr std::array<int, 4> syncCodes { 20, 50, 80, 110 };

int relativeSteps (MidiLearnMapping::Mode mode, int value)
{
    // Two's complement: 1..63 count up, 65..127 count down (127 is -1, 65 is -63). Binary offset:
    // 65 is +1, 63 is -1 and 64 is 0.
    if (mode == MidiLearnMapping::Mode::relativeTwosComplement)
        return value < 64 ? value : value - 128;
    return value - 64;
}

// The parameter's values as a list of steps: its choices, the sync codes or the octaves.
std::vector<int> stepsOf (const SynthParameter& parameter)
{
    std::vector<int> steps;
    // The checks run in this order; a parameter that falls through with no choices yields no steps
    // and is treated as a free 0..127 value.
    if (parameter.kind == ParameterKind::packed)
        steps.assign (syncCodes.begin(), syncCodes.end());
    else if (parameter.kind == ParameterKind::onOffSwitch)
        steps = { SynthParameterMap::switchValue (false), SynthParameterMap::switchValue (true) };
    else if (parameter.controller == SynthCC::octave)
        steps = { 0, 22, 44, 66, 88, 110, 127 }; // what the OCTAVE control can hold
    else
        for (const auto& choice : parameter.choices)
            steps.push_back (choice.sentValue);
    return steps;
}

// Where the current value stands among the steps: the step whose zone holds it.
int currentStep (const SynthParameter& parameter, const std::vector<int>& steps, int value)
{
    // A choice value that does not decode counts as step 0; a switch is step 1 when on.
    if (parameter.kind == ParameterKind::choice)
        return SynthParameterMap::decodeChoice (parameter.controller, value).value_or (0);
    if (parameter.kind == ParameterKind::onOffSwitch)
        return SynthParameterMap::switchIsOn (value) ? 1 : 0;
    // The strict < keeps the lower step on a tie, e.g. octave value 33 is 11 from both 22 and 44
    // and stays at step 1.
    int nearest = 0;
    for (size_t i = 1; i < steps.size(); ++i)
        if (std::abs (steps[i] - value) < std::abs (steps[(size_t)nearest] - value))
            nearest = (int)i;
    return nearest;
}
} // namespace

juce::String MidiLearnMapping::modeName (Mode mode)
{
    // Absolute mode, and any value outside the two relative modes, is named "ABSOLUTE".
    switch (mode)
    {
        case Mode::relativeTwosComplement:
            return "RELATIVE (2'S COMPLEMENT)";
        case Mode::relativeBinaryOffset:
            return "RELATIVE (BINARY OFFSET)";
        case Mode::absolute:
            break;
    }
    return "ABSOLUTE";
}

std::unique_ptr<juce::XmlElement> MidiLearnMapping::toXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("MAPPING");
    element->setAttribute ("port", port);
    element->setAttribute ("controller", controller);
    element->setAttribute ("synth", synth);
    element->setAttribute ("parameter", parameter);
    // The mode is stored as its integer value, which fromXml accepts only from 0 to 2.
    element->setAttribute ("mode", (int)mode);
    return element;
}

std::optional<MidiLearnMapping> MidiLearnMapping::fromXml (const juce::XmlElement& element)
{
    if (!element.hasTagName ("MAPPING"))
        return std::nullopt;
    // All five attributes are required; a missing one rejects the element.
    for (auto* name : { "port", "controller", "synth", "parameter", "mode" })
        if (!element.hasAttribute (name))
            return std::nullopt;
    MidiLearnMapping mapping;
    mapping.port = element.getStringAttribute ("port");
    mapping.controller = element.getIntAttribute ("controller", -1);
    mapping.synth = element.getStringAttribute ("synth");
    mapping.parameter = element.getIntAttribute ("parameter", -1);
    const int mode = element.getIntAttribute ("mode", -1);
    // Rejected as well: an empty port or synth, a controller that fails isDataByte, an unknown
    // parameter or a mode outside 0..2.
    if (mapping.port.isEmpty() || mapping.synth.isEmpty() || !SynthParameterMap::isDataByte (mapping.controller) ||
        SynthParameterMap::find (mapping.parameter) == nullptr || mode < 0 || mode > 2)
        return std::nullopt;
    mapping.mode = (Mode)mode;
    return mapping;
}

std::optional<int> MidiLearnMapping::targetValue (int parameterNumber, Mode mode, int value, int current)
{
    const auto* parameter = SynthParameterMap::find (parameterNumber);
    // An unknown parameter or a CC value that fails isDataByte gives no value.
    if (parameter == nullptr || !SynthParameterMap::isDataByte (value))
        return std::nullopt;

    const auto steps = stepsOf (*parameter);
    if (mode == Mode::absolute)
    {
        // With no steps the CC value is sent as it is.
        if (steps.empty())
            return value;
        // The knob's travel is cut into as many equal zones as the parameter has settings.
        return steps[(size_t)(value * (int)steps.size() / 128)];
    }

    const int delta = relativeSteps (mode, value);
    // A zero delta (0 in two's complement, 64 in binary offset) changes nothing.
    if (delta == 0)
        return std::nullopt;
    if (steps.empty())
        return juce::jlimit (0, 127, current + delta);
    // Each unit of delta moves one step, clamped at both ends, e.g. octave 44 (step 2) with delta
    // -1 gives 22.
    const int step = juce::jlimit (0, (int)steps.size() - 1, currentStep (*parameter, steps, current) + delta);
    return steps[(size_t)step];
}
