#include "DeviceTestSupport.h"

#include "model/SynthParameterMap.h"

#include <algorithm>
#include <numeric>

using namespace device_test;
namespace P = PeltoProtocol;

namespace
{
int positionOf (int controller) { return PatchParameters::positionOf (controller); }

std::vector<int> toVector (const DeviceState::Values& values) { return { values.begin(), values.end() }; }

template <typename Array> std::vector<int> toVector (const Array& values)
{
    return std::vector<int> (values.begin(), values.end());
}

// A device the test speaks for, byte by byte.
class ScriptedDevice final
{
public:
    ScriptedDevice (VirtualMidiPorts& p, const juce::String& inputName, const juce::String& outputName)
        : ports (p)
    {
        plugId = ports.plug (inputName, outputName,
                             [this] (const juce::MidiMessage& m)
                             {
                                 const std::lock_guard<std::mutex> lock (mutex);
                                 received.push_back (bytesOf (m));
                             });
    }

    ~ScriptedDevice() { ports.unplug (plugId); }

    void send (const juce::MidiMessage& message) { ASSERT_TRUE (ports.sendToProgram (plugId, message)); }

    std::vector<std::vector<int>> getReceived() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return received;
    }

    void clearReceived()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        received.clear();
    }

private:
    VirtualMidiPorts& ports;
    VirtualMidiPorts::PlugId plugId = 0;
    mutable std::mutex mutex;
    std::vector<std::vector<int>> received;
};

const auto handshakeReply = synthSysEx ({ 0x01, 0x02 });

// Stands in for the preset page's bank receive: records what the manager hands it.
struct RecordingReceiver final : BankReceiver
{
    void bankPatchReceived (int slot, const std::vector<int>& values) override { dumps.push_back ({ slot, values }); }
    void bankPatchNameReceived (int slot, const juce::String& name) override { names.push_back ({ slot, name }); }

    std::vector<std::pair<int, std::vector<int>>> dumps;
    std::vector<std::pair<int, juce::String>> names;
};

juce::MidiMessage patchDump (int slot, int value, int count = PatchParameters::count)
{
    std::vector<int> bytes { 0x02, slot };
    bytes.insert (bytes.end(), (size_t)count, value);
    return synthSysEx (bytes);
}

juce::MidiMessage patchName (int slot, const juce::String& name)
{
    std::vector<int> bytes { 0x03, slot };
    for (auto c : name)
        bytes.push_back ((int)c);
    return synthSysEx (bytes);
}
} // namespace

//==============================================================================
// Port naming and pairing

TEST (PortNamingTest, DuplicateNamesAreNumberedByHowManyEarlierNamesContainThem)
{
    struct Row
    {
        juce::StringArray given, expected;
    };
    const std::vector<Row> rows {
        { { "Pelto Synth", "Pelto Synth" }, { "Pelto Synth", "Pelto Synth (1)" } },
        { { "A", "A", "A" }, { "A", "A (1)", "A (2)" } },
        // "Synth" is contained in the earlier "Pelto Synth": it counts as a duplicate.
        { { "Pelto Synth", "Synth" }, { "Pelto Synth", "Synth (1)" } },
        { { "Synth", "Pelto Synth" }, { "Synth", "Pelto Synth" } },
        { { "" }, { "<error>" } },
        { { "X", "" }, { "X", " (1)" } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (PeltoManager::makeNamesUnique (row.given), row.expected) << row.given.joinIntoString ("|");
}

TEST (PortNamingTest, InputAndOutputNamesSwapTheWordsInAndOut)
{
    struct Row
    {
        const char* input;
        const char* output;
    };
    const std::vector<Row> rows {
        { "Pelto Synth In 1", "Pelto Synth Out 1" },
        { "Pelto Synth", "Pelto Synth" },
        { "Synth In In 2", "Synth Out Out 2" }, // two such words in a row share a space
        { "Synth in 1", "Synth in 1" },         // case matters
        { "Inside", "Inside" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (PeltoManager::outputNameFor (row.input), row.output) << row.input;
        EXPECT_EQ (PeltoManager::inputNameFor (row.output), row.input) << row.output;
    }
}

// Where the system names a port's device (ALSA's client), an input goes with the
// output of its own device, however the lists are ordered; where it does not,
// the n-th input of a name goes with the n-th output of the matching name.
TEST (PortPairingRules, PairsByTheSystemsDeviceFirstThenByName)
{
    struct Row
    {
        const char* what;
        std::vector<MidiPortInfo> inputs, outputs;
        std::vector<int> expected;
    };
    const std::vector<Row> rows {
        { "two identical synths, outputs listed the other way round",
          { { "Pelto Synth", "24-0", "24" }, { "Pelto Synth", "28-0", "28" } },
          { { "Pelto Synth", "28-0", "28" }, { "Pelto Synth", "24-0", "24" } },
          { 1, 0 } },
        { "no device known: by name, in list order",
          { { "Pelto Synth", "a", "" }, { "Pelto Synth", "b", "" } },
          { { "Pelto Synth", "c", "" }, { "Pelto Synth", "d", "" } },
          { 0, 1 } },
        { "two ports of one device, paired by their names within it",
          { { "Synth MIDI 1", "24-0", "24" }, { "Synth MIDI 2", "24-1", "24" } },
          { { "Synth MIDI 2", "24-1", "24" }, { "Synth MIDI 1", "24-0", "24" } },
          { 1, 0 } },
        { "In and Out names of one device",
          { { "Pelto Synth In 1", "24-0", "24" } },
          { { "Keys Out 1", "20-0", "20" }, { "Pelto Synth Out 1", "24-1", "24" } },
          { 1 } },
        { "the output of the first synth is not there yet: it never takes the second's",
          { { "Pelto Synth", "24-0", "24" }, { "Pelto Synth", "28-0", "28" } },
          { { "Pelto Synth", "28-0", "28" } },
          { -1, 0 } },
        { "a device's two ports came as two: paired by name",
          { { "Late Synth In 1", "130-0", "130" } },
          { { "Late Synth Out 1", "128-0", "128" } },
          { 0 } },
        { "an input alone", { { "Keys", "20-0", "20" } }, { { "Pelto Synth", "24-0", "24" } }, { -1 } },
    };
    for (const auto& row : rows)
    {
        const juce::Array<MidiPortInfo> inputs (row.inputs.data(), (int)row.inputs.size());
        const juce::Array<MidiPortInfo> outputs (row.outputs.data(), (int)row.outputs.size());
        EXPECT_EQ (PortPairing::pairPorts (inputs, outputs), row.expected) << row.what;
    }
}

using PairingTest = DeviceFixture;

TEST_F (PairingTest, PortsArePairedByNameAndOnlyPairsAreAskedForAHandshake)
{
    addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    addSynth (PeltoSynthSimulator::sameName ("Pelto Synth"));
    addSynth (PeltoSynthSimulator::sameName ("Pelto Synth"));
    ScriptedDevice keys (ports, "Keys In 1", {});
    ScriptedDevice drums (ports, {}, "Drum Out 1");

    makeManager();
    tickAndSettle();

    struct Expected
    {
        const char* input;
        const char* output;
        bool hasInput, hasOutput;
        int handshakes;
    };
    // The earlier "Pelto Synth In 1" contains "Pelto Synth": both same-named synths are numbered.
    const std::vector<Expected> expected {
        { "Pelto Synth In 1", "Pelto Synth Out 1", true, true, 1 },
        { "Pelto Synth (1)", "Pelto Synth (1)", true, true, 1 },
        { "Pelto Synth (2)", "Pelto Synth (2)", true, true, 1 },
        { "Keys In 1", "Keys Out 1", true, false, 0 },
        { "Drum In 1", "Drum Out 1", false, true, 0 },
    };
    ASSERT_EQ (manager->link.getNumDevices(), (int)expected.size());
    for (int i = 0; i < (int)expected.size(); ++i)
    {
        const auto& device = *manager->link.getDevice (i);
        const auto& e = expected[(size_t)i];
        EXPECT_EQ (device.inputName, e.input) << i;
        EXPECT_EQ (device.outputName, e.output) << i;
        EXPECT_EQ (device.hasInput, e.hasInput) << i;
        EXPECT_EQ (device.hasOutput, e.hasOutput) << i;
        EXPECT_EQ ((int)device.handshakesSent, e.handshakes) << i;
        EXPECT_EQ (device.complete, e.handshakes == 1) << i;
    }

    EXPECT_EQ (manager->link.getIdentifiedCount(), 3);
    auto order = manager->link.getIdentifiedOrder();
    order.sort();
    EXPECT_EQ (order, juce::Array<int> ({ 0, 1, 2 }));
    EXPECT_TRUE (drums.getReceived().empty());
    EXPECT_TRUE (log.contains ("Input added to index 0 : Pelto Synth In 1"));
    EXPECT_TRUE (log.contains ("index 0 is also output."));
    EXPECT_TRUE (log.contains ("Output added to index 4 : Drum Out 1"));
    EXPECT_TRUE (log.contains ("Available input Devices:"));
    EXPECT_TRUE (log.contains ("Discovered Devices:"));

    // Nothing changed: the next tick rebuilds nothing and asks nobody again.
    const auto created = log.count ("MidiDevice: ");
    tickAndSettle();
    EXPECT_EQ (log.count ("MidiDevice: "), created);
    EXPECT_EQ (manager->link.getIdentifiedCount(), 3);
}

TEST_F (PairingTest, ADeviceWhosePortsAppearAScanApartIsStillPairedAndAsked)
{
    // Output first: an output-only record, then the input joins it.
    auto lateOut = std::make_unique<ScriptedDevice> (ports, juce::String(), "Late Synth Out 1");
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_FALSE (manager->link.getDevice (0)->hasInput);
    EXPECT_TRUE (lateOut->getReceived().empty());

    auto lateIn = std::make_unique<ScriptedDevice> (ports, "Late Synth In 1", juce::String());
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_TRUE (manager->link.getDevice (0)->hasInput && manager->link.getDevice (0)->hasOutput);
    EXPECT_EQ (lateOut->getReceived(), std::vector<std::vector<int>> ({ bytesOf (P::handshakeRequest()) }));
    lateIn->send (handshakeReply);
    settle();
    EXPECT_EQ (manager->link.getIdentifiedCount(), 1);

    // Input first: an input-only record, then its output is opened and asked at once.
    ScriptedDevice earlyIn (ports, "Early Synth In 1", {});
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    EXPECT_FALSE (manager->link.getDevice (1)->hasOutput);

    ScriptedDevice earlyOut (ports, {}, "Early Synth Out 1");
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    EXPECT_TRUE (manager->link.getDevice (1)->hasOutput);
    EXPECT_NE (manager->link.getDevice (1)->output, nullptr);
    EXPECT_EQ (earlyOut.getReceived(), std::vector<std::vector<int>> ({ bytesOf (P::handshakeRequest()) }));
    earlyIn.send (handshakeReply);
    settle();
    EXPECT_TRUE (manager->link.getDevice (1)->replied);
}

//==============================================================================
// Identification

using IdentificationTest = DeviceFixture;

TEST_F (IdentificationTest, HandshakeDataRequestModeAnswerAndNameIdentifyASynth)
{
    auto& synth = addSynth();
    synth.setFirmwareVersion (2, 15);
    makeManager();
    tickAndSettle();

    ASSERT_EQ (manager->identified.size(), 1u);
    EXPECT_EQ (manager->identified[0].indices, juce::Array<int> ({ 0 }));
    EXPECT_EQ (manager->identified[0].typeText, "SYNTH");

    const auto& device = *manager->link.getDevice (0);
    EXPECT_TRUE (device.replied);
    EXPECT_TRUE (device.complete);
    EXPECT_FALSE (device.foreign);
    EXPECT_EQ (device.model, 100);
    ASSERT_NE (device.state, nullptr);
    EXPECT_FALSE (device.state->awaitingData);
    EXPECT_EQ (toVector (device.state->values), toVector (synth.getSound()));
    EXPECT_EQ (toVector (device.state->alternateValues), toVector (synth.getSound()));
    EXPECT_EQ (device.state->patchNumber, synth.getPatchNumber());
    EXPECT_EQ (device.state->firmwareVersion, "2.15");

    EXPECT_EQ (countReceived (synth, P::handshakeRequest()), 1);
    EXPECT_EQ (countReceived (synth, P::deviceDataRequest()), 1);
    EXPECT_EQ (countReceived (synth, P::patchNumberMessage (synth.getPatchNumber())), 1);

    // The tab sees the reply, the stored sound, the mode report, the name and the channel.
    const auto seen = manager->messagesFor (0);
    ASSERT_GE (seen.size(), 1u + 32u + 3u);
    EXPECT_EQ (bytesOf (seen[0].message), bytesOf (handshakeReply));
    EXPECT_EQ (seen[0].byteCount, 8);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (seen[(size_t)i + 1].byteCount, 3);
        EXPECT_EQ (seen[(size_t)i + 1].message.getControllerNumber(), PatchParameters::patchParameterList[(size_t)i]);
    }
    for (const auto& m : seen)
        if (m.message.isSysEx() && m.message.getRawData()[5] == P::patchName)
            EXPECT_EQ (m.byteCount, m.message.getSysExDataSize());

    for (auto line : { "Sending Pelto Handshake to: 0 - Pelto Synth", "SysEx from 0 is Pelto handshake: 2",
                       "Sending Device Data request to: Pelto Synth", "Handshake Complete for device 0",
                       "Pelto Firmware Version: 2.15" })
        EXPECT_TRUE (log.contains (line)) << line;

    // The version report itself, then the tick's report five ticks after completion.
    ASSERT_EQ (manager->firmware.size(), 1u);
    EXPECT_EQ (manager->firmware[0].deviceIndex, 0);
    EXPECT_EQ (manager->firmware[0].deviceVersion, "2.15");
    EXPECT_FALSE (manager->firmware[0].updateAvailable); // no latest version known
    tickAndSettle (4);
    EXPECT_EQ (manager->firmware.size(), 1u);
    tickAndSettle();
    ASSERT_EQ (manager->firmware.size(), 2u);
    EXPECT_EQ (manager->firmware[1].deviceVersion, "2.15");
    tickAndSettle (10);
    EXPECT_EQ (manager->firmware.size(), 2u);
}

TEST_F (IdentificationTest, RepliesAreTakenOnceAndOnlyWithTheSynthModelByte)
{
    ScriptedDevice fake (ports, "Fake Synth", "Fake Synth");
    makeManager();
    tickAndSettle();
    ASSERT_EQ (fake.getReceived(), std::vector<std::vector<int>> ({ bytesOf (P::handshakeRequest()) }));

    // Another model byte: not a device message at all.
    fake.send (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x65, 0x01, 0x02, 0xF7 }));
    // A handshake message that is not a reply: logged only.
    fake.send (synthSysEx ({ 0x01, 0x05 }));
    settle();
    EXPECT_TRUE (manager->identified.empty());
    EXPECT_TRUE (manager->link.getDevice (0)->foreign);
    EXPECT_TRUE (log.contains ("SysEx from 0 is Pelto handshake: 5"));

    fake.send (handshakeReply);
    fake.send (handshakeReply); // before completion: logged and ignored
    settle();
    EXPECT_EQ (manager->identified.size(), 1u);
    EXPECT_EQ (manager->link.getIdentifiedCount(), 1);
    EXPECT_EQ (log.count ("SysEx from 0 is Pelto handshake: 2"), 2);
    EXPECT_EQ (log.count ("Sending Device Data request to: Fake Synth"), 1);

    fake.send (patchName (0, "FAKE"));
    settle();
    EXPECT_TRUE (manager->link.getDevice (0)->complete);

    fake.send (handshakeReply); // after completion: not even logged
    settle();
    EXPECT_EQ (log.count ("SysEx from 0 is Pelto handshake: 2"), 2);
    EXPECT_EQ (manager->identified.size(), 1u);
}

// Found by fuzzing: a keyboard replaying a synth's handshake reply got a tab
// of its own, for a "synth" with no output that nobody had asked.
TEST_F (IdentificationTest, AReplyFromAPortThatWasNotAskedIdentifiesNothing)
{
    ScriptedDevice synth (ports, "Fake Synth", "Fake Synth");
    ScriptedDevice keyboard (ports, "Keys", {});
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    ASSERT_TRUE (keyboard.getReceived().empty()) << "an input alone is never asked";

    keyboard.send (handshakeReply);
    settle();
    EXPECT_TRUE (manager->identified.empty());
    EXPECT_TRUE (log.contains ("Ignored a handshake reply from device 1, which was not asked"));

    synth.send (handshakeReply);
    keyboard.send (handshakeReply);
    settle();
    EXPECT_EQ (manager->identified.size(), 1u);
    EXPECT_EQ (manager->link.getIdentifiedCount(), 1);
    EXPECT_TRUE (manager->link.getDevice (1)->foreign) << "the keyboard stays a foreign device";
    EXPECT_EQ (log.count ("which was not asked"), 2);
}

TEST_F (IdentificationTest, UnpluggingOneOfTwoSynthsRemovesItAndTheOtherIsBoundAgain)
{
    auto& first = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    auto& second = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 2));
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), 2);

    manager->identified.clear();
    manager->messages.clear();
    first.unplug();
    tickAndSettle();

    // Renumbered after the removal, and again by the rebuild, after which no
    // record is a synth until it has answered again.
    EXPECT_EQ (manager->removed, std::vector<int> ({ 0 }));
    ASSERT_EQ (manager->renumbered.size(), 2u);
    EXPECT_EQ (manager->renumbered[0], juce::Array<int> ({ 0 }));
    EXPECT_EQ (manager->renumbered[1], juce::Array<int>());
    EXPECT_TRUE (log.contains ("0 - Pelto Synth In 1+Pelto Synth Out 1 Was unplugged"));
    EXPECT_TRUE (log.contains ("Closing: Pelto Synth In 1+Pelto Synth Out 1"));
    EXPECT_TRUE (log.contains ("[CUD] Removed Device..."));

    // The list changed, so it was rebuilt: the remaining synth is identified again at index 0.
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_EQ (manager->link.getDevice (0)->inputName, "Pelto Synth In 2");
    EXPECT_TRUE (manager->link.getDevice (0)->complete);
    ASSERT_EQ (manager->identified.size(), 1u);
    EXPECT_EQ (manager->identified[0].indices, juce::Array<int> ({ 0 }));
    EXPECT_EQ (manager->link.getIdentifiedCount(), 1);

    manager->messages.clear();
    second.turnKnob (34, 77);
    settle();
    ASSERT_EQ (manager->messages.size(), 1u);
    EXPECT_EQ (manager->messages[0].deviceIndex, 0);
    EXPECT_EQ (manager->link.getDeviceState (0)->values[(size_t)positionOf (34)], 77);

    // Plugged in again, it comes back after the other one.
    first.plugIn();
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    EXPECT_EQ (manager->link.getDevice (1)->inputName, "Pelto Synth In 1");
    EXPECT_EQ (manager->link.getIdentifiedCount(), 2);
    EXPECT_EQ (manager->forMissingDevice, 0);
    EXPECT_EQ (manager->offMessageThread, 0);
}

// Two synths of one model have the same port names. Unplugging the first must
// remove the first's record, not the second's, and the second must come back
// under the identity it had.
TEST_F (IdentificationTest, OfTwoSynthsWithTheSameNamesTheUnpluggedOneIsTheOneRemoved)
{
    auto& first = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    auto& second = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    first.turnKnob (34, 11);
    second.turnKnob (34, 99);
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), 2);
    const auto firstIdentity = manager->link.getDevice (0)->getIdentity();
    const auto secondIdentity = manager->link.getDevice (1)->getIdentity();
    ASSERT_NE (firstIdentity, secondIdentity);
    ASSERT_EQ (manager->link.getDeviceState (1)->values[(size_t)positionOf (34)], 99);

    first.unplug();
    tickAndSettle();
    EXPECT_EQ (manager->removed, std::vector<int> ({ 0 }));
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_EQ (manager->link.getDevice (0)->getIdentity(), secondIdentity);
    EXPECT_EQ (manager->link.findIdentifiedDevice (secondIdentity), 0);
    EXPECT_FALSE (manager->link.hasDeviceWithIdentity (firstIdentity));
    EXPECT_EQ (manager->link.getDeviceState (0)->values[(size_t)positionOf (34)], 99);

    // Plugged back, the first is a new device; the second keeps its identity.
    first.plugIn();
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    EXPECT_EQ (manager->link.findIdentifiedDevice (secondIdentity), 0);
    EXPECT_NE (manager->link.getDevice (1)->getIdentity(), firstIdentity) << "a replug is a new ALSA client";
    EXPECT_EQ (manager->link.getDeviceState (1)->values[(size_t)positionOf (34)], 11);
}

//==============================================================================
// Routing

using RoutingTest = DeviceFixture;

TEST_F (RoutingTest, AForeignKeyboardPlaysEverySynthUnchanged)
{
    auto& first = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    auto& second = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 2));
    ScriptedDevice keyboard (ports, "Keys", {});
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), 2);
    ASSERT_TRUE (manager->link.getDevice (2)->foreign);

    manager->link.setDeviceChannel (1, 5); // pass-through never rewrites the channel
    const auto before = toVector (manager->link.getDeviceState (0)->values);
    first.clearReceived();
    second.clearReceived();
    manager->messages.clear();

    const std::vector<juce::MidiMessage> played {
        fromBytes ({ 0x92, 60, 100 }), fromBytes ({ 0x82, 60, 0 }), fromBytes ({ 0x92, 64, 0 }),
        fromBytes ({ 0xB2, 34, 50 }),  fromBytes ({ 0xE2, 0, 64 }),
    };
    for (const auto& m : played)
        keyboard.send (m);
    keyboard.send (fromBytes ({ 0xC2, 5 }));  // program change: not passed on
    keyboard.send (fromBytes ({ 0xD2, 40 })); // channel pressure: not passed on
    settle();

    for (auto* synth : { &first, &second })
    {
        const auto received = synth->getReceived();
        ASSERT_EQ (received.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_EQ (bytesOf (received[i]), bytesOf (played[i]));
    }
    for (int index : { 0, 1 })
    {
        const auto seen = manager->messagesFor (index);
        ASSERT_EQ (seen.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i)
        {
            EXPECT_EQ (bytesOf (seen[i].message), bytesOf (played[i]));
            EXPECT_EQ (seen[i].byteCount, 3);
        }
    }
    EXPECT_TRUE (manager->messagesFor (2).empty());
    EXPECT_EQ (toVector (manager->link.getDeviceState (0)->values), before);
}

TEST_F (RoutingTest, ControlChangesAreRecordedIntoCurrentOrAlternateValues)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    const auto& state = *manager->link.getDeviceState (0);
    manager->messages.clear();

    struct Row
    {
        const char* what;
        bool fromDevice;
        bool compare;
        int controller, value;
        bool tabSeesIt;
    };
    const std::vector<Row> rows {
        { "panel, current", true, false, 34, 99, true },
        { "panel, compare", true, true, 34, 10, true },
        { "panel, not a patch parameter", true, false, 7, 100, true },
        { "page, current", false, false, 16, 55, false },
        { "page, CC 40 echoed to the tab", false, false, 40, 12, true },
        { "page, CC 86 in compare", false, true, 86, 3, true },
    };
    for (const auto& row : rows)
    {
        manager->link.setCompareMode (0, row.compare);
        const auto values = state.values;
        const auto alternate = state.alternateValues;
        manager->messages.clear();

        if (row.fromDevice)
            synth.turnKnob (row.controller, row.value);
        else
            manager->link.sendToDevice (0, P::controlChange (row.controller, row.value));
        settle();

        auto expectedValues = values;
        auto expectedAlternate = alternate;
        if (const int position = positionOf (row.controller); position >= 0)
            (row.compare ? expectedAlternate : expectedValues)[(size_t)position] = (juce::uint16)row.value;
        EXPECT_EQ (toVector (state.values), toVector (expectedValues)) << row.what;
        EXPECT_EQ (toVector (state.alternateValues), toVector (expectedAlternate)) << row.what;

        ASSERT_EQ (manager->messages.size(), row.tabSeesIt ? 1u : 0u) << row.what;
        if (row.tabSeesIt)
        {
            EXPECT_EQ (bytesOf (manager->messages[0].message), bytesOf (P::controlChange (row.controller, row.value)))
                << row.what;
            EXPECT_EQ (manager->messages[0].byteCount, 3) << row.what;
        }
    }
}

TEST_F (RoutingTest, SendingPutsTheSynthsChannelIntoChannelMessagesOnly)
{
    auto& synth = addSynth();
    ScriptedDevice drums (ports, {}, "Drum Out 1");
    makeManager();
    tickAndSettle();

    manager->link.sendToDevice (0, P::setChannel (5));
    manager->link.setDeviceChannel (0, 5);
    manager->link.setDeviceChannel (1, 5);
    settle();
    synth.clearReceived();

    const std::vector<std::pair<juce::MidiMessage, std::vector<int>>> rows {
        { P::controlChange (34, 90), { 0xB4, 34, 90 } },
        { fromBytes ({ 0x90, 60, 100 }), { 0x94, 60, 100 } },
        { fromBytes ({ 0xE0, 0, 64 }), { 0xE4, 0, 64 } },
        { P::tabSelected(), bytesOf (P::tabSelected()) },
    };
    for (const auto& row : rows)
        manager->link.sendToDevice (0, row.first);
    settle();

    const auto received = synth.getReceived();
    ASSERT_EQ (received.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (bytesOf (received[i]), rows[i].second);
    EXPECT_EQ (synth.getControllerValue (34), 90); // the synth listens on channel 5 now

    // A device not known as a synth gets the message as built.
    manager->link.sendToDevice (1, P::controlChange (34, 90));
    manager->link.sendToDevice (7, P::controlChange (34, 90)); // no such device: nothing
    ASSERT_TRUE (ports.waitUntilDelivered());
    EXPECT_EQ (drums.getReceived(), std::vector<std::vector<int>> ({ { 0xB0, 34, 90 } }));
}

TEST_F (RoutingTest, StoredValuesAreShownRestoredAndInitialised)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    manager->link.setCompareMode (0, true);
    synth.turnKnob (34, 11);
    settle();
    manager->link.setCompareMode (0, false);
    const auto& state = *manager->link.getDeviceState (0);
    const auto values = toVector (state.values);
    const auto alternate = toVector (state.alternateValues);

    auto shownValues = [this]
    {
        std::vector<int> shown;
        for (const auto& m : manager->messages)
            shown.push_back (m.message.getControllerValue());
        return shown;
    };
    auto sentValues = [&synth]
    {
        std::vector<int> sent;
        for (const auto& m : synth.getReceived())
            sent.push_back (m.getControllerValue());
        return sent;
    };

    manager->messages.clear();
    synth.clearReceived();
    manager->link.refreshTabFromState (0);
    manager->link.showAlternateValues (0);
    settle();
    EXPECT_TRUE (synth.getReceived().empty());
    auto expectedShown = values;
    expectedShown.insert (expectedShown.end(), alternate.begin(), alternate.end());
    EXPECT_EQ (shownValues(), expectedShown);

    manager->messages.clear();
    manager->link.restoreDeviceValues (0, true);
    settle();
    // Shown first, then sent; sending CC 40 and 86 shows them once more.
    const auto shown = shownValues();
    ASSERT_EQ (shown.size(), 34u);
    EXPECT_EQ (std::vector<int> (shown.begin(), shown.begin() + 32), alternate);
    EXPECT_EQ (sentValues(), alternate);
    EXPECT_EQ (synth.getControllerValue (34), 11);

    manager->messages.clear();
    synth.clearReceived();
    manager->link.sendInitPatch (0);
    settle();
    const auto init = toVector (PatchParameters::initialPatchValues);
    EXPECT_EQ (sentValues(), init);
    EXPECT_EQ (toVector (state.values), init);
    // Each value is shown once, and CC 40 and 86 once more as the echo of their sending.
    EXPECT_EQ (manager->messages.size(), 34u);
}

//==============================================================================
// Bank receive

using BankReceiveTest = DeviceFixture;

TEST_F (BankReceiveTest, WhileAReceiverIsSetDumpsAndNamesGoToItAndNotIntoTheSound)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    const auto stateBefore = toVector (manager->link.getDeviceState (0)->values);
    const auto libraryFile = folder.getChildFile ("PeltoApp/localSynthPatches.xml");
    const auto libraryBefore = libraryFile.loadFileAsString();
    manager->messages.clear();

    RecordingReceiver receiver;
    manager->link.setBankReceiver (0, &receiver);
    for (int p = 0; p < 16; ++p)
        manager->link.sendToDevice (0, P::programChange (p));
    settle();

    ASSERT_EQ (receiver.dumps.size(), 16u);
    ASSERT_EQ (receiver.names.size(), 16u);
    for (int p = 0; p < 16; ++p)
    {
        const auto slot = synth.getSlot (p);
        EXPECT_EQ (receiver.dumps[(size_t)p].first, p);
        EXPECT_EQ (receiver.dumps[(size_t)p].second, toVector (slot.values)) << p;
        EXPECT_EQ (receiver.names[(size_t)p], std::make_pair (p, slot.name));
    }
    EXPECT_EQ (toVector (manager->link.getDeviceState (0)->values), stateBefore) << "the current sound is kept";
    EXPECT_EQ (libraryFile.loadFileAsString(), libraryBefore) << "the manager stores nothing itself";

    int names = 0;
    for (const auto& m : manager->messages)
        if (m.message.isSysEx() && m.message.getRawData()[5] == P::patchName)
            ++names;
    EXPECT_EQ (names, 16) << "the names still reach the tab";

    // Ended: a dump is the synth's current sound again.
    manager->link.setBankReceiver (0, nullptr);
    manager->link.sendToDevice (0, P::programChange (3));
    settle();
    EXPECT_EQ (receiver.dumps.size(), 16u);
    EXPECT_EQ (toVector (manager->link.getDeviceState (0)->values), toVector (synth.getSlot (3).values));
}

//==============================================================================
// Update mode and handshake retries

using UpdateModeTest = DeviceFixture;

TEST_F (UpdateModeTest, NewDevicesGetRecordsButNoHandshakes)
{
    makeManager();
    auto& synth = addSynth();
    manager->link.enterUpdateMode();
    tickAndSettle (3);

    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_TRUE (manager->link.getDevice (0)->hasInput && manager->link.getDevice (0)->hasOutput);
    EXPECT_EQ ((int)manager->link.getDevice (0)->handshakesSent, 0);
    EXPECT_EQ (synth.getReceivedCount(), 0);
    EXPECT_FALSE (log.contains ("Sending Pelto Handshake"));
    EXPECT_EQ (manager->link.countPeltoDevices(), 1); // a port called "Pelto..." counts
    EXPECT_EQ (manager->link.getInputPortNames(), juce::StringArray ("Pelto Synth"));

    synth.unplug();
    ScriptedDevice keys (ports, "Keys", "Keys");
    tickAndSettle();
    EXPECT_EQ (manager->link.countPeltoDevices(), 0);
}

TEST_F (UpdateModeTest, VersionsAreNotReportedInUpdateMode)
{
    addSynth();
    makeManager();
    tickAndSettle();
    EXPECT_EQ (manager->link.countPeltoDevices(), 1);
    ASSERT_EQ (manager->firmware.size(), 1u);
    manager->link.enterUpdateMode();
    tickAndSettle (8);
    EXPECT_EQ (manager->firmware.size(), 1u);
}

TEST_F (UpdateModeTest, AfterATransferASilentDeviceIsAskedEveryTenTicksAtMostFiveTimes)
{
    auto& synth = addSynth();
    PeltoSynthSimulator::Misbehaviour silent;
    silent.silent = true;
    synth.setMisbehaviour (silent);
    makeManager();
    manager->link.enterUpdateMode();
    manager->link.firmwareTransferFinished();
    EXPECT_FALSE (manager->link.isInUpdateMode());
    EXPECT_TRUE (manager->link.isInHandshakeRetryMode());

    std::vector<int> askedOnTicks;
    for (int tick = 1; tick <= 80; ++tick)
    {
        const int before = countReceived (synth, P::handshakeRequest());
        tickAndSettle();
        if (countReceived (synth, P::handshakeRequest()) > before)
            askedOnTicks.push_back (tick);
    }
    EXPECT_EQ (askedOnTicks, std::vector<int> ({ 11, 21, 31, 41, 51 }));
    EXPECT_EQ ((int)manager->link.getDevice (0)->handshakesSent, 5);
    EXPECT_TRUE (manager->link.isInHandshakeRetryMode());
}

TEST_F (UpdateModeTest, TheFirstReplyEndsTheRetries)
{
    auto& synth = addSynth();
    makeManager();
    manager->link.firmwareTransferFinished();
    tickAndSettle (11);

    EXPECT_EQ (countReceived (synth, P::handshakeRequest()), 1);
    EXPECT_FALSE (manager->link.isInHandshakeRetryMode());
    EXPECT_TRUE (manager->link.getDevice (0)->complete);
    EXPECT_EQ ((int)manager->link.getDevice (0)->handshakesSent, 0);
    EXPECT_EQ (manager->identified.size(), 1u);

    tickAndSettle (30);
    EXPECT_EQ (countReceived (synth, P::handshakeRequest()), 1);
}

//==============================================================================
// Bad input from a device

class FaultTest : public DeviceFixture
{
protected:
    // A device that has answered the handshake and waits for its data.
    ScriptedDevice& identifyFake()
    {
        fake = std::make_unique<ScriptedDevice> (ports, "Fake Synth", "Fake Synth");
        makeManager();
        tickAndSettle();
        fake->send (handshakeReply);
        settle();
        fake->clearReceived();
        manager->messages.clear();
        return *fake;
    }

    std::unique_ptr<ScriptedDevice> fake;
};

TEST_F (FaultTest, MalformedDeviceMessagesAreLoggedAndChangeNothing)
{
    auto& device = identifyFake();
    device.send (patchDump (4, 21));
    settle();
    const auto& state = *manager->link.getDeviceState (0);
    const auto values = toVector (state.values);
    manager->messages.clear();

    std::vector<int> longName { 0x03, 0 };
    longName.insert (longName.end(), 2000, 'A');

    struct Row
    {
        juce::MidiMessage message;
        const char* logLine;
    };
    const std::vector<Row> rows {
        { patchDump (16, 99), "Ignored a patch dump for patch 16 from device 0" },
        { patchDump (127, 99), "Ignored a patch dump for patch 127 from device 0" },
        { patchName (16, "BAD"), "Ignored the name of patch 16 from device 0" },
        { synthSysEx ({ 0x02 }), "Ignored a patch dump without a patch number from device 0" },
        { synthSysEx ({ 0x03 }), "Ignored a patch name without a patch number from device 0" },
        { synthSysEx ({ 0x0A, 0 }), "Ignored a MIDI channel report of 0 from device 0" },
        { synthSysEx ({ 0x0A, 17 }), "Ignored a MIDI channel report of 17 from device 0" },
        { synthSysEx ({ 0x0A }), "Ignored a MIDI channel report of -1 from device 0" },
        { synthSysEx ({ 0x09, 1 }), "Ignored a firmware version report without its two numbers from device 0" },
        { synthSysEx ({}), "Ignored a Pelto message without a command from device 0" },
        { synthSysEx (longName), "Ignored a MIDI message of 2008 bytes from device 0" },
        { fromBytes ({ 0xB0, 34, 0xF7 }), "Ignored a malformed MIDI message from device 0: b0 22 f7" },
        { fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x02, 0x04, 0x90, 0xF7 }),
          "Ignored a malformed MIDI message from device 0: f0 00 2b 45 64 02 04 90 f7" },
    };
    for (const auto& row : rows)
    {
        device.send (row.message);
        settle();
        EXPECT_TRUE (log.contains (row.logLine)) << row.logLine;
    }
#if !JUCE_DEBUG
    // No JUCE input makes an empty message, and a debug JUCE refuses to build one.
    juce::uint8 nothing = 0;
    device.send (juce::MidiMessage (&nothing, 0));
    settle();
    EXPECT_TRUE (log.contains ("Ignored an empty MIDI message from device 0"));
#endif

    EXPECT_EQ (toVector (state.values), values);
    EXPECT_EQ (state.patchNumber, 4);
    EXPECT_EQ (manager->link.getDevice (0)->channel, 1);
    EXPECT_FALSE (manager->link.getDevice (0)->complete); // a bad name completes nothing
    EXPECT_TRUE (manager->messages.empty());

    // The device goes on working.
    device.send (patchDump (3, 44, 10)); // a short dump updates only what it carries
    device.send (patchName (3, "GOOD"));
    device.send (synthSysEx ({ 0x0A, 16 }));
    settle();
    EXPECT_TRUE (manager->link.getDevice (0)->complete);
    EXPECT_EQ (state.patchNumber, 3);
    EXPECT_EQ (state.values[0], 44);
    EXPECT_EQ (state.values[9], 44);
    EXPECT_EQ ((int)state.values[10], values[10]);
    EXPECT_EQ (manager->link.getDevice (0)->channel, 16);

    manager->link.setDeviceChannel (0, 0);
    manager->link.setDeviceChannel (0, 99);
    EXPECT_EQ (manager->link.getDevice (0)->channel, 16);
    EXPECT_TRUE (log.contains ("Ignored MIDI channel 99 for device 0: channels are 1 to 16"));
}

TEST_F (BankReceiveTest, TheReceiverEndsWhenItsDeviceGoes)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    RecordingReceiver receiver;
    manager->link.setBankReceiver (0, &receiver);

    synth.unplug();
    tickAndSettle();
    EXPECT_EQ (manager->link.getNumDevices(), 0);

    // Plugged again it is a new record: its dumps are its sound, not the receiver's.
    synth.plugIn();
    tickAndSettle();
    manager->link.sendToDevice (0, P::programChange (3));
    settle();
    EXPECT_TRUE (receiver.dumps.empty());
    EXPECT_EQ (manager->link.getDeviceState (0)->patchNumber, 3);
}

TEST_F (FaultTest, ABankReceiverIsNeverHandedASlotOutOfRange)
{
    auto& device = identifyFake();
    device.send (patchName (0, "CURRENT")); // completes identification
    settle();

    RecordingReceiver receiver;
    manager->link.setBankReceiver (0, &receiver);
    device.send (patchDump (20, 99));
    device.send (patchName (20, "OUT OF RANGE"));
    device.send (patchDump (0x7F, 99));
    device.send (patchName (0x7F, "OUT OF RANGE"));
    settle();
    EXPECT_TRUE (receiver.dumps.empty());
    EXPECT_TRUE (receiver.names.empty());
    EXPECT_TRUE (log.contains ("Ignored the name of patch 127 from device 0: patches are numbered 0 to 15"));

    device.send (patchDump (15, 33, 20)); // short dumps are handed over as they came
    device.send (patchName (15, "LAST"));
    settle();
    ASSERT_EQ (receiver.dumps.size(), 1u);
    EXPECT_EQ (receiver.dumps[0].second, std::vector<int> (20, 33));
    EXPECT_EQ (receiver.names, (std::vector<std::pair<int, juce::String>> { { 15, "LAST" } }));
}

TEST_F (FaultTest, AnotherSynthsPatchDuringABankReceiveIsItsOwnSoundNotForTheReceiver)
{
    addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    auto& other = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 2));
    makeManager();
    tickAndSettle();

    RecordingReceiver receiver;
    manager->link.setBankReceiver (0, &receiver);
    manager->link.sendToDevice (1, P::programChange (2)); // the other synth changes its sound meanwhile
    settle();

    EXPECT_TRUE (receiver.dumps.empty());
    EXPECT_TRUE (receiver.names.empty());
    EXPECT_EQ (manager->link.getDeviceState (1)->patchNumber, 2);
    EXPECT_EQ (toVector (manager->link.getDeviceState (1)->values), toVector (other.getSlot (2).values));
}

TEST_F (FaultTest, CompareModeBelongsToItsDevice)
{
    auto& first = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    auto& second = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 2));
    makeManager();
    tickAndSettle();
    manager->link.setCompareMode (0, true);
    EXPECT_TRUE (manager->link.isInCompareMode (0));
    EXPECT_FALSE (manager->link.isInCompareMode (1));
    EXPECT_FALSE (manager->link.isInCompareMode (7));

    const auto alternateOfSecond = toVector (manager->link.getDeviceState (1)->alternateValues);
    first.turnKnob (34, 21);
    second.turnKnob (34, 22);
    settle();
    EXPECT_EQ (manager->link.getDeviceState (0)->alternateValues[(size_t)positionOf (34)], 21);
    EXPECT_EQ (manager->link.getDeviceState (1)->values[(size_t)positionOf (34)], 22);
    EXPECT_EQ (toVector (manager->link.getDeviceState (1)->alternateValues), alternateOfSecond)
        << "an edit never lands in another synth's alternate values";
}

TEST_F (RoutingTest, MalformedMessagesAreNeitherPassedOnNorSent)
{
    auto& synth = addSynth();
    ScriptedDevice keyboard (ports, "Keys", {});
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), 1);
    const auto before = toVector (manager->link.getDeviceState (0)->values);
    synth.clearReceived();
    manager->messages.clear();

    // A keyboard's SysEx cut short by a status byte ("F0 01 90 40 F7") arrives from
    // JUCE's reassembly as "90 40 F7"; the others break the length or the data bytes.
    const std::vector<std::vector<int>> malformed {
        { 0x90, 0x40, 0xF7 }, { 0xB0, 34, 0x80 }, { 0xE0, 0x00, 0xFF }, { 0xB0, 34, 90, 1 }
    };
    for (const auto& bytes : malformed)
        keyboard.send (fromBytes (bytes));
    settle();

    EXPECT_TRUE (synth.getReceived().empty());
    EXPECT_TRUE (manager->messages.empty());
    EXPECT_EQ (toVector (manager->link.getDeviceState (0)->values), before);
    EXPECT_TRUE (log.contains ("Ignored a malformed MIDI message from device 1: 90 40 f7"));

    // Nothing malformed leaves through the send path either, whoever built it.
    manager->link.sendToDevice (0, fromBytes ({ 0xC0, 0x85 }));
    manager->link.sendToDevice (0, fromBytes ({ 0xB0, 34, 90, 1 }));
    settle();
    EXPECT_TRUE (synth.getReceived().empty());
    EXPECT_TRUE (log.contains ("Refused to send a malformed MIDI message to device 0: c0 85"));
    EXPECT_EQ (toVector (manager->link.getDeviceState (0)->values), before);

    // Well-formed messages still pass.
    keyboard.send (fromBytes ({ 0x90, 0x40, 0x7F }));
    settle();
    ASSERT_EQ (synth.getReceived().size(), 1u);
    EXPECT_EQ (bytesOf (synth.getReceived()[0]), (std::vector<int> { 0x90, 0x40, 0x7F }));
}
