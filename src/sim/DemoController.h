#pragma once

#include "sim/VirtualMidiPorts.h"

#include <array>
#include <atomic>

// Demo mode's controller keyboard: a port that is no synth (it only sends, so
// it is never taken for one), whose few knobs send Control Changes the way a
// fader box does, so that MIDI learn can be tried without hardware. Its knobs
// are absolute; the last one is an endless encoder that sends relative steps
// (binary offset: 65 one up, 63 one down), for the relative modes.
// Thread-safe.
class DemoController final
{
public:
    static constexpr const char* portName = "PeltoApp demo controller";
    static constexpr int knobCount = 4;
    // The Control Change of each knob, the encoder last.
    static constexpr std::array<int, knobCount> knobControllers { 21, 22, 23, 24 };
    static constexpr int encoderKnob = knobCount - 1;

    // Plugged in at once, sending on channel 1.
    explicit DemoController (VirtualMidiPorts& ports);
    ~DemoController();

    // An absolute knob to value (held to 0..127). False when nothing went out.
    bool turn (int knob, int value);
    // The encoder, steps up (positive) or down: one message per step, as an encoder sends.
    bool step (int steps);

    int getKnobValue (int knob) const;
    bool isPlugged() const;

private:
    bool send (int knob, int value);

    VirtualMidiPorts& ports;
    const VirtualMidiPorts::PlugId plug;
    std::array<std::atomic<int>, knobCount> values {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoController)
};
