#include "ProgramSide.h"

#include "device/PeltoProtocol.h"
#include "sim/SynthFirmware.h"
#include "sim/PeltoSynthSimulator.h"

#include <gtest/gtest.h>

namespace
{
using namespace PeltoProtocol;

// A simulated synth with the program's end of the cable attached.
struct Rig
{
    explicit Rig (PeltoSynthSimulator::PortNames names = PeltoSynthSimulator::sameName ("Pelto Synth"))
        : synth (ports, names)
        , program (ports, names.input, names.output)
    {
    }

    // Sends, then waits until the synth has answered and the answers are delivered.
    std::vector<juce::MidiMessage> exchange (const juce::MidiMessage& message)
    {
        program.clear();
        program.send (message);
        settle();
        return program.received();
    }

    void settle()
    {
        EXPECT_TRUE (synth.waitUntilIdle());
        EXPECT_TRUE (ports.waitUntilDelivered());
    }

    VirtualMidiPorts ports;
    PeltoSynthSimulator synth;
    ProgramSide program;
};

std::vector<DeviceSysEx> parsedAll (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<DeviceSysEx> result;
    for (auto& m : messages)
        if (auto p = parse (m))
            result.push_back (*p);
    return result;
}

std::optional<DeviceSysEx> find (const std::vector<juce::MidiMessage>& messages, int command)
{
    for (auto& p : parsedAll (messages))
        if (p.command == command)
            return p;
    return std::nullopt;
}

std::vector<int> asVector (const std::array<int, PatchParameters::count>& values)
{
    return { values.begin(), values.end() };
}
} // namespace

TEST (PeltoSynthSimulator, AnswersTheHandshake)
{
    Rig rig;
    const auto replies = parsedAll (rig.exchange (handshakeRequest()));
    ASSERT_EQ (replies.size(), 1u);
    EXPECT_TRUE (isHandshakeReply (replies[0]));
    EXPECT_EQ (replies[0].model, modelSynth);
}

TEST (PeltoSynthSimulator, ReportsItsStateOnTheDeviceDataRequest)
{
    Rig rig;
    const auto replies = rig.exchange (deviceDataRequest());
    EXPECT_EQ (replies.size(), 5u);

    const auto dump = readPatchDump (*find (replies, patchDump));
    ASSERT_TRUE (dump);
    EXPECT_EQ (dump->patch, 0);
    EXPECT_EQ (dump->values, asVector (rig.synth.getSound()));
    EXPECT_EQ (readMode (*find (replies, modeReport)), 0);
    EXPECT_EQ (readPatchName (*find (replies, patchName))->name, "SIM PATCH 1");
    EXPECT_EQ (readFirmwareVersion (*find (replies, firmwareVersion)), juce::String ("1.0"));
    EXPECT_EQ (readChannel (*find (replies, midiChannel)), 1);
}

TEST (PeltoSynthSimulator, FollowsControlChangesOnItsChannel)
{
    Rig rig;
    EXPECT_TRUE (rig.exchange (controlChange (34, 99)).empty());
    EXPECT_EQ (rig.synth.getControllerValue (34), 99);

    const auto dump = readPatchDump (*find (rig.exchange (deviceDataRequest()), patchDump));
    EXPECT_EQ (dump->values[(size_t)PatchParameters::positionOf (34)], 99);
}

TEST (PeltoSynthSimulator, TurningAKnobSendsItsControlChange)
{
    Rig rig;
    rig.synth.turnKnob (16, 77);
    rig.settle();
    const auto got = rig.program.received();
    ASSERT_EQ (got.size(), 1u);
    EXPECT_TRUE (got[0].isController());
    EXPECT_EQ (got[0].getChannel(), 1);
    EXPECT_EQ (got[0].getControllerNumber(), 16);
    EXPECT_EQ (got[0].getControllerValue(), 77);
    EXPECT_EQ (rig.synth.getSound()[0], 77);
}

TEST (PeltoSynthSimulator, InOutPortNames)
{
    Rig rig (PeltoSynthSimulator::inOutNames ("Pelto Synth", 2));
    EXPECT_EQ (rig.ports.getInputNames(), juce::StringArray ("Pelto Synth In 2"));
    EXPECT_EQ (rig.ports.getOutputNames(), juce::StringArray ("Pelto Synth Out 2"));
    EXPECT_TRUE (isHandshakeReply (parsedAll (rig.exchange (handshakeRequest())).at (0)));
}

TEST (PeltoSynthSimulator, UnplugAndPlugIn)
{
    Rig rig;
    rig.synth.unplug();
    EXPECT_FALSE (rig.synth.isPlugged());
    EXPECT_TRUE (rig.ports.getInputNames().isEmpty());
    EXPECT_TRUE (rig.exchange (handshakeRequest()).empty());

    rig.synth.plugIn();
    ProgramSide again (rig.ports);
    again.send (handshakeRequest());
    ASSERT_TRUE (again.waitForCount (1));
    EXPECT_TRUE (isHandshakeReply (*parse (again.received()[0])));
}
