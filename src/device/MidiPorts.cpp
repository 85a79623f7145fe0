/*
 * Index-based helpers over the identifier-based port system: an index is looked up in a freshly
 * read port list, and an index out of range gives nullptr.
 */
#include "device/MidiPorts.h"

std::unique_ptr<MidiInputPort> MidiPortSystem::openInput (int index, MidiPortCallback& callback)
{
    const auto inputs = getInputs();
    if (!juce::isPositiveAndBelow (index, inputs.size()))
        return {};
    // The list is read again on each call, so an index only means what it meant in the list the
    // caller saw.
    return openInput (inputs.getReference (index).identifier, callback);
}

std::unique_ptr<MidiOutputPort> MidiPortSystem::openOutput (int index)
{
    const auto outputs = getOutputs();
    if (!juce::isPositiveAndBelow (index, outputs.size()))
        return {};
    return openOutput (outputs.getReference (index).identifier);
}

juce::StringArray MidiPortSystem::namesOf (const juce::Array<MidiPortInfo>& ports)
{
    juce::StringArray names;
    for (const auto& port : ports)
        names.add (port.name);
    return names;
}
