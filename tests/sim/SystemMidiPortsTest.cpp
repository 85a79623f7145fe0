#include "device/SystemMidiPorts.h"

#include <gtest/gtest.h>

namespace
{
struct Nothing final : MidiPortCallback
{
    void portMessageReceived (MidiInputPort&, const juce::MidiMessage&) override {}
};
} // namespace

// Only where there is no MIDI subsystem: tests never touch a machine's real ports.
TEST (SystemMidiPorts, WithoutAMidiSubsystemThereAreNoPorts)
{
    if (SystemMidiPorts::isMidiAvailable())
        GTEST_SKIP() << "this machine has MIDI ports";

    SystemMidiPorts ports;
    Nothing callback;
    EXPECT_TRUE (ports.getInputNames().isEmpty());
    EXPECT_TRUE (ports.getOutputNames().isEmpty());
    EXPECT_EQ (ports.openInput (0, callback), nullptr);
    EXPECT_EQ (ports.openOutput (0), nullptr);
}
