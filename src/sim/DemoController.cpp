/*
 * Plugs in a send-only virtual port on construction and unplugs it on destruction. A knob turn
 * clamps and stores the value atomically, then sends a Control Change on channel 1 with that
 * knob's controller number; the encoder sends one relative message per step.
 */
#include "sim/DemoController.h"

DemoController::DemoController (VirtualMidiPorts& portsToUse)
    : ports (portsToUse)
    , plug (ports.plug (portName, {}))
{
}

DemoController::~DemoController() { ports.unplug (plug); }

bool DemoController::turn (int knob, int value)
{
    if (!juce::isPositiveAndBelow (knob, knobCount) || knob == encoderKnob)
        return false;
    const int held = juce::jlimit (0, 127, value);
    values[(size_t)knob] = held;
    return send (knob, held);
}

bool DemoController::step (int steps)
{
    // Zero steps send nothing and give false; send is called before the && so every step goes out
    // even after one fails.
    bool sent = steps != 0;
    for (int i = 0; i < std::abs (steps); ++i)
        sent = send (encoderKnob, steps > 0 ? 65 : 63) && sent;
    return sent;
}

int DemoController::getKnobValue (int knob) const
{
    return juce::isPositiveAndBelow (knob, knobCount) ? values[(size_t)knob].load() : 0;
}

bool DemoController::isPlugged() const { return ports.isPlugged (plug); }

bool DemoController::send (int knob, int value)
{
    return ports.sendToProgram (plug, juce::MidiMessage::controllerEvent (1, knobControllers[(size_t)knob], value));
}
