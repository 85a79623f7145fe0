/*
 * Drives PeltoManager end to end over virtual MIDI ports. DeviceFixture supplies the ports, the
 * simulated synths, the manager and its log. Each test plugs devices in, calls makeManager, then
 * tickAndSettle, and checks the records, the log, the model calls and the bytes each device
 * received. ScriptedDevice lets a test speak raw bytes as a device and read back what the program
 * sent it. RecordingReceiver captures what a bank receive hands over. A port that appears after a
 * tick is only seen at the next one, so tests tick again after plugging.
 */
#include "DeviceTestSupport.h"

#include "model/SynthParameterMap.h"

#include <algorithm>
#include <numeric>

using namespace device_test;
namespace P = PeltoProtocol;

namespace
{
// Gives a controller's position inside the arrays returned by getEditedPatch and getStoredPatch,
// so those arrays can be indexed by controller number.
int positionOf (int controller) { return PatchParameters::positionOf (controller); }

// Copies any iterable of numbers into a std::vector<int>, so EXPECT_EQ can compare patch arrays of
// different container types and print both on failure.
template <typename Array> std::vector<int> toVector (const Array& values)
{
    return std::vector<int> (values.begin(), values.end());
}

// A device the test speaks for, byte by byte.
class ScriptedDevice final
{
public:
    // Plugs a port pair into the virtual ports under the given names. An empty name leaves that
    // side absent, which is how the input-only keyboard and the output-only drum box below are
    // made. The callback records every message the program sends to this device as a list of its
    // bytes.
    ScriptedDevice (VirtualMidiPorts& p, const juce::String& inputName, const juce::String& outputName)
        : ports (p)
    {
        plugId = ports.plug (inputName, outputName,
                             [this] (const juce::MidiMessage& m)
                             {
                                 // The callback and the test's reads both touch received, so each
                                 // access takes the mutex.
                                 const std::lock_guard<std::mutex> lock (mutex);
                                 received.push_back (bytesOf (m));
                             });
    }

    // Unplugging before destruction keeps the ports from calling the lambda, which captures this,
    // after the object is gone.
    ~ScriptedDevice() { ports.unplug (plugId); }

    // Sends as the device, toward the program. ASSERT_TRUE in a void helper ends only this call,
    // not the calling test, but the failure is still recorded.
    void send (const juce::MidiMessage& message) { ASSERT_TRUE (ports.sendToProgram (plugId, message)); }

    // Returns a copy, so the caller can inspect it while more messages may still arrive.
    std::vector<std::vector<int>> getReceived() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return received;
    }

    // Tests call this after identification, so later checks see only the messages under test.
    void clearReceived()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        received.clear();
    }

private:
    VirtualMidiPorts& ports;
    // Set by plug in the constructor; unplug and sendToProgram need it to address this device.
    VirtualMidiPorts::PlugId plugId = 0;
    mutable std::mutex mutex;
    std::vector<std::vector<int>> received;
};

// The answer to the handshake request; the log reports its second byte as "Pelto handshake: 2".
const auto handshakeReply = synthSysEx ({ 0x01, 0x02 });

// Stands in for the preset page's bank receive: records what the manager hands it.
struct RecordingReceiver final : BankReceiver
{
    // Keeps each dump and each name with its slot, in arrival order, so tests can check both the
    // slot numbers and the values.
    void bankPatchReceived (int slot, const std::vector<int>& values) override { dumps.push_back ({ slot, values }); }
    void bankPatchNameReceived (int slot, const juce::String& name) override { names.push_back ({ slot, name }); }

    std::vector<std::pair<int, std::vector<int>>> dumps;
    std::vector<std::pair<int, juce::String>> names;
};

// Builds a patch dump from command 0x02, the slot, and count copies of value. A count below
// PatchParameters::count makes a short dump, which the manager applies only to the positions it
// carries.
juce::MidiMessage patchDump (int slot, int value, int count = PatchParameters::count)
{
    std::vector<int> bytes { 0x02, slot };
    bytes.insert (bytes.end(), (size_t)count, value);
    return synthSysEx (bytes);
}

// Builds a patch name message from command 0x03, the slot, and one byte per character of the name.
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
    // Each row gives names as listed and what makeNamesUnique returns. A name gets the number of
    // earlier names that contain it. So in the last row the empty name, which "X" contains,
    // becomes " (1)", while an empty name alone comes back as "<error>".
    const std::vector<Row> rows {
        { { "Pelto Synth", "Pelto Synth" }, { "Pelto Synth", "Pelto Synth (1)" } },
        { { "A", "A", "A" }, { "A", "A (1)", "A (2)" } },
        // "Synth" is contained in the earlier "Pelto Synth": it counts as a duplicate.
        { { "Pelto Synth", "Synth" }, { "Pelto Synth", "Synth (1)" } },
        { { "Synth", "Pelto Synth" }, { "Synth", "Pelto Synth" } },
        { { "" }, { "<error>" } },
        { { "X", "" }, { "X", " (1)" } },
    };
    // The given names are joined into the failure text so the failing row can be told apart.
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
    // outputNameFor replaces each whole, case-matching word "In" with "Out", and inputNameFor must
    // undo it exactly. Names without such a word, "Inside" included, pass through unchanged both
    // ways.
    const std::vector<Row> rows {
        { "Pelto Synth In 1", "Pelto Synth Out 1" },
        { "Pelto Synth", "Pelto Synth" },
        { "Synth In In 2", "Synth Out Out 2" }, // two such words in a row share a space
        { "Synth in 1", "Synth in 1" },         // case matters
        { "Inside", "Inside" },
    };
    for (const auto& row : rows)
    {
        // Both directions are checked on the same row, so the mapping must round-trip.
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
    // For each input, expected holds the index of its paired output in the outputs list, or -1
    // when it stays unpaired. The last field of MidiPortInfo is the system's device, empty when
    // unknown. A device's input never takes another device's output of the same name. Ports on two
    // different devices with no same-device match still pair when their names swap In and Out.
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
        // pairPorts takes juce::Array lists, so they are built from the rows' vectors.
        const juce::Array<MidiPortInfo> inputs (row.inputs.data(), (int)row.inputs.size());
        const juce::Array<MidiPortInfo> outputs (row.outputs.data(), (int)row.outputs.size());
        // pairPorts returns one entry per input, and the whole list is compared at once.
        EXPECT_EQ (PortPairing::pairPorts (inputs, outputs), row.expected) << row.what;
    }
}

using PairingTest = DeviceFixture;

TEST_F (PairingTest, PortsArePairedByNameAndOnlyPairsAreAskedForAHandshake)
{
    // Three synths: one with In/Out names and two whose input and output share one name. Beside
    // them are a keyboard with only an input and a drum box with only an output.
    addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    addSynth (PeltoSynthSimulator::sameName ("Pelto Synth"));
    addSynth (PeltoSynthSimulator::sameName ("Pelto Synth"));
    ScriptedDevice keys (ports, "Keys In 1", {});
    ScriptedDevice drums (ports, {}, "Drum Out 1");

    // The manager is made after all ports exist, so its first tick sees all five devices.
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
    // Records follow the order of the expected list. A lone port still gets a record, with its
    // missing side named by swapping In and Out.
    ASSERT_EQ (manager->link.getNumDevices(), (int)expected.size());
    for (int i = 0; i < (int)expected.size(); ++i)
    {
        const auto& device = *manager->link.getDevice (i);
        const auto& e = expected[(size_t)i];
        EXPECT_EQ (device.inputName, e.input) << i;
        EXPECT_EQ (device.outputName, e.output) << i;
        EXPECT_EQ (device.hasInput, e.hasInput) << i;
        EXPECT_EQ (device.hasOutput, e.hasOutput) << i;
        // Only records with both an input and an output are sent a handshake, and each of them
        // exactly one.
        EXPECT_EQ ((int)device.handshakesSent, e.handshakes) << i;
        // complete holds just for the three records that were asked and answered.
        EXPECT_EQ (device.complete, e.handshakes == 1) << i;
    }

    EXPECT_EQ (manager->link.getIdentifiedCount(), 3);
    // The test does not depend on the order of identification, so the list is sorted before
    // comparing.
    auto order = manager->link.getIdentifiedOrder();
    order.sort();
    EXPECT_EQ (order, juce::Array<int> ({ 0, 1, 2 }));
    // The drum box has no input, so it is never asked and receives nothing.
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
    // With only the output present, the scan makes an output-only record and sends it no
    // handshake.
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_FALSE (manager->link.getDevice (0)->hasInput);
    EXPECT_TRUE (lateOut->getReceived().empty());

    // The input joins the existing record instead of making a second one. The now complete pair is
    // sent one handshake in that same tick.
    auto lateIn = std::make_unique<ScriptedDevice> (ports, "Late Synth In 1", juce::String());
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_TRUE (manager->link.getDevice (0)->hasInput && manager->link.getDevice (0)->hasOutput);
    EXPECT_EQ (lateOut->getReceived(), std::vector<std::vector<int>> ({ bytesOf (P::handshakeRequest()) }));
    // The reply comes in on the input side of the record.
    lateIn->send (handshakeReply);
    settle();
    EXPECT_EQ (manager->link.getIdentifiedCount(), 1);

    // Input first: an input-only record, then its output is opened and asked at once.
    ScriptedDevice earlyIn (ports, "Early Synth In 1", {});
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    EXPECT_FALSE (manager->link.getDevice (1)->hasOutput);

    // Here the input came first. Its output is opened when it appears, and the record is asked in
    // that tick, so one tickAndSettle shows the handshake.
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

// setFirmwareVersion (2, 15) comes back as "2.15" in the device state and in the firmware reports
// checked below.
TEST_F (IdentificationTest, HandshakeDataRequestModeAnswerAndNameIdentifyASynth)
{
    auto& synth = addSynth();
    synth.setFirmwareVersion (2, 15);
    makeManager();
    // One tick and settle covers the whole exchange: handshake, reply, device data request and the
    // synth's answers.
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
    // awaitingData is cleared once the requested data has arrived.
    EXPECT_FALSE (device.state->awaitingData);
    const auto& model = manager->modelOf (0);
    // After identification, the edited and the stored sound both equal what the synth holds.
    EXPECT_EQ (toVector (model.getEditedPatch()), toVector (synth.getSound()));
    EXPECT_EQ (toVector (model.getStoredPatch()), toVector (synth.getSound()));
    EXPECT_EQ (device.state->patchNumber, synth.getPatchNumber());
    EXPECT_EQ (device.state->firmwareVersion, "2.15");

    // Each request goes out exactly once. The program change to the synth's current patch is part
    // of the identification exchange.
    EXPECT_EQ (countReceived (synth, P::handshakeRequest()), 1);
    EXPECT_EQ (countReceived (synth, P::deviceDataRequest()), 1);
    EXPECT_EQ (countReceived (synth, P::patchNumberMessage (synth.getPatchNumber())), 1);

    // The synth's model hears of the handshake, the stored sound in patch
    // order, the mode, the name and the channel, each once.
    std::vector<juce::String> expected { "IDENTIFIED" };
    // The expected calls list every patch parameter in the order of patchParameterList, with the
    // synth's value at the same position. They sit between IDENTIFIED and MODE, and the
    // simulator's channel 1 comes last.
    for (int i = 0; i < PatchParameters::count; ++i)
        expected.push_back ("CC " + juce::String (PatchParameters::patchParameterList[(size_t)i]) + " " +
                            juce::String (synth.getSound()[(size_t)i]));
    expected.push_back ("MODE " + juce::String (synth.getMode()));
    expected.push_back ("NAME " + juce::String (synth.getPatchNumber()) + " " +
                        synth.getSlot (synth.getPatchNumber()).name);
    expected.push_back ("CHANNEL 1");
    EXPECT_EQ (manager->toldTo (0), expected);

    // Each line only needs to appear somewhere in the log, and its wording must match exactly.
    for (auto line : { "Sending Pelto Handshake to: 0 - Pelto Synth", "SysEx from 0 is Pelto handshake: 2",
                       "Sending Device Data request to: Pelto Synth", "Handshake Complete for device 0",
                       "Pelto Firmware Version: 2.15" })
        EXPECT_TRUE (log.contains (line)) << line;

    // The version report itself, then the tick's report five ticks after completion.
    ASSERT_EQ (manager->firmware.size(), 1u);
    // The first report comes at completion. With no latest version known, updateAvailable stays
    // false.
    EXPECT_EQ (manager->firmware[0].deviceIndex, 0);
    EXPECT_EQ (manager->firmware[0].deviceVersion, "2.15");
    EXPECT_FALSE (manager->firmware[0].updateAvailable); // no latest version known
    // Four more ticks bring no new report and the fifth repeats it once. The following ten ticks
    // add nothing, so the tick's report is made a single time.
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
    // One name for both sides pairs the scripted device, and it is sent exactly the handshake
    // request, compared byte for byte.
    ScriptedDevice fake (ports, "Fake Synth", "Fake Synth");
    makeManager();
    tickAndSettle();
    ASSERT_EQ (fake.getReceived(), std::vector<std::vector<int>> ({ bytesOf (P::handshakeRequest()) }));

    // Another model byte: not a device message at all.
    fake.send (fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x65, 0x01, 0x02, 0xF7 }));
    // A handshake message that is not a reply: logged only.
    fake.send (synthSysEx ({ 0x01, 0x05 }));
    // Neither message identifies the device. The other model byte is not taken as a device
    // message, and handshake value 5 is only logged, so the record stays foreign.
    settle();
    EXPECT_TRUE (manager->identified.empty());
    EXPECT_TRUE (manager->link.getDevice (0)->foreign);
    EXPECT_TRUE (log.contains ("SysEx from 0 is Pelto handshake: 5"));

    fake.send (handshakeReply);
    fake.send (handshakeReply); // before completion: logged and ignored
    // Two replies before completion: the first identifies the device and triggers one data
    // request. The second is also logged but changes nothing, so there are two log lines and one
    // request.
    settle();
    EXPECT_EQ (manager->identified.size(), 1u);
    EXPECT_EQ (manager->link.getIdentifiedCount(), 1);
    EXPECT_EQ (log.count ("SysEx from 0 is Pelto handshake: 2"), 2);
    EXPECT_EQ (log.count ("Sending Device Data request to: Fake Synth"), 1);

    // The scripted device sends no data dump; the name message alone marks the record complete
    // here.
    fake.send (patchName (0, "FAKE"));
    settle();
    EXPECT_TRUE (manager->link.getDevice (0)->complete);

    // Once the record is complete, further replies are dropped before logging, so the count stays
    // at two.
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

    // A reply from the asked synth identifies it, while the keyboard's second reply is refused
    // again, so two refusals are logged in all.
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

    // Cleared first, so the checks below see only what the unplug causes.
    manager->identified.clear();
    manager->clearTold();
    first.unplug();
    tickAndSettle();

    // Renumbered after the removal, and again by the rebuild, after which no
    // record is a synth until it has answered again.
    EXPECT_EQ (manager->removed, std::vector<int> ({ 0 }));
    // renumbered[0] maps the survivor to index 0 right after the removal. renumbered[1] is empty
    // because no rebuilt record has answered yet.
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

    manager->clearTold();
    // A knob on the remaining synth now reaches only index 0, so the binding follows the rebuilt
    // index.
    second.turnKnob (34, 77);
    settle();
    EXPECT_EQ (manager->allTold(), std::vector<juce::String> { "CC 34 77" });
    EXPECT_EQ (manager->toldTo (0), std::vector<juce::String> { "CC 34 77" });
    EXPECT_EQ (manager->modelOf (0).get (34), 77);

    // Plugged in again, it comes back after the other one.
    first.plugIn();
    // The replugged synth takes index 1, after the one already there, and both end up identified.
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
    // Both synths have identical port names, so only their identity tells them apart. The knob
    // values 11 and 99 mark whose sound a model holds.
    auto& second = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    first.turnKnob (34, 11);
    second.turnKnob (34, 99);
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), 2);
    // getIdentity differs between the two even with equal names, and the checks below rely on
    // that.
    const auto firstIdentity = manager->link.getDevice (0)->getIdentity();
    const auto secondIdentity = manager->link.getDevice (1)->getIdentity();
    ASSERT_NE (firstIdentity, secondIdentity);
    ASSERT_EQ (manager->modelOf (1).get (34), 99);

    // Index 0 goes, and the second synth moves to index 0 keeping both its identity and its value
    // 99.
    first.unplug();
    tickAndSettle();
    EXPECT_EQ (manager->removed, std::vector<int> ({ 0 }));
    ASSERT_EQ (manager->link.getNumDevices(), 1);
    EXPECT_EQ (manager->link.getDevice (0)->getIdentity(), secondIdentity);
    EXPECT_EQ (manager->link.findIdentifiedDevice (secondIdentity), 0);
    EXPECT_FALSE (manager->link.hasDeviceWithIdentity (firstIdentity));
    EXPECT_EQ (manager->modelOf (0).get (34), 99);

    // Plugged back, the first is a new device; the second keeps its identity.
    first.plugIn();
    // The replugged first synth gets a new identity, and its model is read from it again, so index
    // 1 holds its 11.
    tickAndSettle();
    ASSERT_EQ (manager->link.getNumDevices(), 2);
    EXPECT_EQ (manager->link.findIdentifiedDevice (secondIdentity), 0);
    EXPECT_NE (manager->link.getDevice (1)->getIdentity(), firstIdentity) << "a replug is a new ALSA client";
    EXPECT_EQ (manager->modelOf (1).get (34), 11);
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
    // The keyboard has only an input, so it becomes a foreign record at index 2, after the two
    // synths.
    ASSERT_TRUE (manager->link.getDevice (2)->foreign);

    manager->link.setDeviceChannel (1, 5); // pass-through never rewrites the channel
    // Earlier traffic is cleared so each synth's list holds only what the keyboard plays.
    first.clearReceived();
    second.clearReceived();
    manager->clearTold();

    // Notes on and off (one of them a note on with velocity 0), a control change and a pitch bend,
    // all on channel 3. All of them must reach both synths byte for byte.
    const std::vector<juce::MidiMessage> played {
        fromBytes ({ 0x92, 60, 100 }), fromBytes ({ 0x82, 60, 0 }), fromBytes ({ 0x92, 64, 0 }),
        fromBytes ({ 0xB2, 34, 50 }),  fromBytes ({ 0xE2, 0, 64 }),
    };
    for (const auto& m : played)
        keyboard.send (m);
    keyboard.send (fromBytes ({ 0xC2, 5 }));  // program change: not passed on
    keyboard.send (fromBytes ({ 0xD2, 40 })); // channel pressure: not passed on
    settle();

    // Each synth received exactly the five played messages in order; the program change and the
    // channel pressure were dropped.
    for (auto* synth : { &first, &second })
    {
        const auto received = synth->getReceived();
        ASSERT_EQ (received.size(), played.size());
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_EQ (bytesOf (received[i]), bytesOf (played[i]));
    }
    // Each synth's pages show what it was played, as if from its own panel.
    const std::vector<juce::String> shown { "NOTE 60 100 ON", "NOTE 60 0 OFF", "NOTE 64 0 OFF", "CC 34 50",
                                            "BEND 8192" };
    // Each synth's pages get the same calls. A note on with velocity 0 is told as OFF, and the
    // bend bytes 0 and 64 give 64 × 128 + 0 = 8192. CC 34 also lands in each model.
    for (int index : { 0, 1 })
    {
        EXPECT_EQ (manager->toldTo (index), shown) << index;
        EXPECT_EQ (manager->modelOf (index).get (34), 50);
    }
    EXPECT_EQ (manager->allTold().size(), 2 * shown.size()) << "the keyboard has no model of its own";
}

// A Control Change from the synth goes into its model and is told to the pages
// once, never sent back; one from a page is sent once, told once to the other
// pages, and never comes back from the link.
TEST_F (RoutingTest, EachControlChangeReachesTheOtherSideOnce)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    auto& model = manager->modelOf (0);
    // A default Listener stands for a page. Passing it as the source of model.set marks the change
    // as coming from a page.
    const SynthModel::Listener page;

    struct Row
    {
        const char* what;
        bool fromSynth;
        int controller, value;
    };
    // Three changes come from the synth's panel and three from a page. The rows mix patch
    // parameters with other controllers, and each must be routed the same way.
    const Row rows[] {
        { "panel, a patch parameter", true, 34, 99 }, { "panel, the volume", true, 7, 100 },
        { "panel, the octave", true, 40, 70 },        { "page, a patch parameter", false, 16, 55 },
        { "page, the octave", false, 40, 12 },        { "page, the packed sync", false, 86, 3 },
    };
    for (const auto& row : rows)
    {
        // Both sides are cleared for each row, so each row's counts are its own.
        manager->clearTold();
        synth.clearReceived();

        if (row.fromSynth)
            synth.turnKnob (row.controller, row.value);
        else
            model.set (row.controller, row.value, &page);
        settle();

        // Either way the model ends up with the value, and the pages are told exactly once.
        EXPECT_EQ (model.get (row.controller), row.value) << row.what;
        const auto shown = "CC " + juce::String (row.controller) + " " + juce::String (row.value);
        EXPECT_EQ (manager->toldTo (0), std::vector<juce::String> { shown }) << row.what;
        const auto received = synth.getReceived();
        // A change from the synth is never echoed back to it. One from a page goes out as exactly
        // one message, equal to controlChange's.
        ASSERT_EQ (received.size(), row.fromSynth ? 0u : 1u) << row.what;
        if (!row.fromSynth)
            EXPECT_EQ (bytesOf (received[0]), bytesOf (P::controlChange (row.controller, row.value))) << row.what;
    }
}

TEST_F (RoutingTest, SendingPutsTheSynthsChannelIntoChannelMessagesOnly)
{
    auto& synth = addSynth();
    ScriptedDevice drums (ports, {}, "Drum Out 1");
    makeManager();
    tickAndSettle();

    // The synth is told to listen on channel 5, and both records, the drum box included, are set
    // to channel 5.
    manager->link.sendToDevice (0, P::setChannel (5));
    manager->link.setDeviceChannel (0, 5);
    manager->link.setDeviceChannel (1, 5);
    settle();
    synth.clearReceived();

    // Each message is paired with the bytes the synth must receive. Channel messages built on
    // channel 1 (status 0xB0, 0x90, 0xE0) leave with the low nibble set for channel 5 (0xB4, 0x94,
    // 0xE4). The SysEx from tabSelected is sent unchanged.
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
    // The drum box is not identified as a synth, so it gets 0xB0 even though its record's channel
    // is 5.
    EXPECT_EQ (drums.getReceived(), std::vector<std::vector<int>> ({ { 0xB0, 34, 90 } }));
}

// COMPARE through the model plays what the synth itself reported as stored,
// and going back plays the edit: both reach the synth over the link.
TEST_F (RoutingTest, CompareSendsTheSynthsStoredSoundAndBack)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    auto& model = manager->modelOf (0);
    // stored is the synth's value for controller 34 before any edit. Adding 40 modulo 128 always
    // gives a different value that is still a valid data byte.
    const int stored = synth.getControllerValue (34);
    const SynthModel::Listener page;
    model.set (34, (stored + 40) % 128, &page);
    settle();

    synth.clearReceived();
    // Entering compare mode sends the stored sound as one message per patch parameter, so the
    // synth receives exactly PatchParameters::count messages.
    model.setCompareMode (true, &page);
    settle();
    EXPECT_EQ (synth.getControllerValue (34), stored);
    EXPECT_EQ ((int)synth.getReceived().size(), PatchParameters::count) << "the whole stored sound, once";
    EXPECT_EQ (toVector (synth.getSound()), toVector (model.getStoredPatch()));

    // Leaving compare mode sends the edit back, so the synth plays the edited sound again.
    model.setCompareMode (false, &page);
    settle();
    EXPECT_EQ (synth.getControllerValue (34), (stored + 40) % 128);
    EXPECT_EQ (toVector (synth.getSound()), toVector (model.getEditedPatch()));
}

//==============================================================================
// Bank receive

using BankReceiveTest = DeviceFixture;

TEST_F (BankReceiveTest, WhileAReceiverIsSetDumpsAndNamesGoToItAndNotIntoTheSound)
{
    auto& synth = addSynth();
    makeManager();
    tickAndSettle();
    const auto soundBefore = toVector (manager->modelOf (0).getEditedPatch());
    // The patch library file in the test folder is read before and after, to show the bank receive
    // writes nothing to it.
    const auto libraryFile = folder.getChildFile ("PeltoApp/localSynthPatches.xml");
    const auto libraryBefore = libraryFile.loadFileAsString();
    manager->clearTold();

    RecordingReceiver receiver;
    // While a receiver is set for device 0, each program change brings back a dump and a name, and
    // both go to the receiver.
    manager->setBankReceiver (0, &receiver);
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
    EXPECT_EQ (toVector (manager->modelOf (0).getEditedPatch()), soundBefore) << "the current sound is kept";
    EXPECT_EQ (libraryFile.loadFileAsString(), libraryBefore) << "the manager stores nothing itself";

    // Names still reach the pages as NAME calls, but the dumps produce no CC calls during the
    // receive.
    const auto told = manager->toldTo (0);
    EXPECT_EQ (std::count_if (told.begin(), told.end(), [] (const auto& t) { return t.startsWith ("NAME "); }), 16)
        << "the names still reach the pages";
    EXPECT_EQ (std::count_if (told.begin(), told.end(), [] (const auto& t) { return t.startsWith ("CC "); }), 0);

    // Ended: a dump is the synth's current sound again.
    manager->setBankReceiver (0, nullptr);
    manager->link.sendToDevice (0, P::programChange (3));
    settle();
    EXPECT_EQ (receiver.dumps.size(), 16u);
    EXPECT_EQ (toVector (manager->modelOf (0).getEditedPatch()), toVector (synth.getSlot (3).values));
}

//==============================================================================
// Update mode and handshake retries

using UpdateModeTest = DeviceFixture;

TEST_F (UpdateModeTest, NewDevicesGetRecordsButNoHandshakes)
{
    // The manager exists before the synth is plugged in, and update mode starts before the first
    // tick, so no scan ever sends a handshake.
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

    // Once the synth is gone, a device named Keys does not count, so countPeltoDevices drops to 0.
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
    // After entering update mode no further firmware report comes, even past the fifth tick after
    // completion, where one came in the identification test.
    manager->link.enterUpdateMode();
    tickAndSettle (8);
    EXPECT_EQ (manager->firmware.size(), 1u);
}

TEST_F (UpdateModeTest, AfterATransferASilentDeviceIsAskedEveryTenTicksAtMostFiveTimes)
{
    auto& synth = addSynth();
    // A silent synth never answers, so the retries run their full course.
    PeltoSynthSimulator::Misbehaviour silent;
    silent.silent = true;
    synth.setMisbehaviour (silent);
    makeManager();
    manager->link.enterUpdateMode();
    // Finishing a transfer leaves update mode and starts handshake retry mode.
    manager->link.firmwareTransferFinished();
    EXPECT_FALSE (manager->link.isInUpdateMode());
    EXPECT_TRUE (manager->link.isInHandshakeRetryMode());

    std::vector<int> askedOnTicks;
    // Each tick records whether a new handshake request reached the synth.
    for (int tick = 1; tick <= 80; ++tick)
    {
        const int before = countReceived (synth, P::handshakeRequest());
        tickAndSettle();
        if (countReceived (synth, P::handshakeRequest()) > before)
            askedOnTicks.push_back (tick);
    }
    // Requests come on ticks 11, 21, 31, 41 and 51, ten ticks apart, and stop after five. Retry
    // mode is still on after tick 80, though nothing more is sent.
    EXPECT_EQ (askedOnTicks, std::vector<int> ({ 11, 21, 31, 41, 51 }));
    EXPECT_EQ ((int)manager->link.getDevice (0)->handshakesSent, 5);
    EXPECT_TRUE (manager->link.isInHandshakeRetryMode());
}

TEST_F (UpdateModeTest, TheFirstReplyEndsTheRetries)
{
    auto& synth = addSynth();
    makeManager();
    // Here the transfer ends without update mode having been entered. After 11 ticks exactly one
    // handshake has gone out, and its reply ended the retries.
    manager->link.firmwareTransferFinished();
    tickAndSettle (11);

    EXPECT_EQ (countReceived (synth, P::handshakeRequest()), 1);
    EXPECT_FALSE (manager->link.isInHandshakeRetryMode());
    EXPECT_TRUE (manager->link.getDevice (0)->complete);
    // handshakesSent reads 0 once the device is complete.
    EXPECT_EQ ((int)manager->link.getDevice (0)->handshakesSent, 0);
    EXPECT_EQ (manager->identified.size(), 1u);

    // Thirty more ticks send nothing, so no retry follows the reply.
    tickAndSettle (30);
    EXPECT_EQ (countReceived (synth, P::handshakeRequest()), 1);
}

// Records cleared (update mode left, a transfer ended) and rebuilt at the next
// scan are renumbered even when no port is left: the window drops the tab of a
// synth that went meanwhile. With the synth still there it is identified again.
TEST_F (UpdateModeTest, TheScanAfterTheRecordsWereClearedRenumbersWhateverIsLeft)
{
    struct Case
    {
        const char* what;
        bool unplugBeforeClearing;
        std::function<void (PeltoManager&)> clear;
        juce::Array<int> renumberedTo;
    };
    // The first two cases unplug the synth in update mode, so no scan sees it go before the
    // records are cleared; the third keeps it. In every case the first scan after clearing must
    // renumber to the empty list, since nothing has answered yet.
    const Case cases[] {
        { "update mode left, the synth gone", true, [] (PeltoManager& link) { link.leaveUpdateMode(); }, {} },
        { "a transfer ended, the synth gone", true, [] (PeltoManager& link) { link.firmwareTransferFinished(); }, {} },
        { "update mode left, the synth still there", false, [] (PeltoManager& link) { link.leaveUpdateMode(); }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The previous case's manager is destroyed before its synths, and a new synth and manager
        // are built for each case.
        manager.reset();
        synths.clear();
        auto& synth = addSynth();
        makeManager();
        tickAndSettle();
        ASSERT_EQ (manager->link.getIdentifiedCount(), 1);
        manager->link.enterUpdateMode();
        if (c.unplugBeforeClearing)
            synth.unplug(); // no scan sees it go
        c.clear (manager->link);
        // Renumbering done before the clear is dropped, so the check sees only the scan's.
        manager->renumbered.clear();

        tickAndSettle();
        ASSERT_FALSE (manager->renumbered.empty());
        EXPECT_EQ (manager->renumbered.front(), c.renumberedTo);
        EXPECT_EQ (manager->link.getNumDevices(), c.unplugBeforeClearing ? 0 : 1);
        if (!c.unplugBeforeClearing)
        {
            // Eleven ticks cover the wait seen in the retry tests, after which the synth is
            // identified again.
            tickAndSettle (11);
            EXPECT_EQ (manager->link.getIdentifiedCount(), 1) << "identified again";
        }
    }
}

//==============================================================================
// Bad input from a device

class FaultTest : public DeviceFixture
{
protected:
    // A device that has answered the handshake and waits for its data.
    ScriptedDevice& identifyFake()
    {
        // Only a handshake reply is sent, so the record is identified but has not sent a name yet.
        // Clearing received messages and told calls afterwards leaves the test a clean start.
        fake = std::make_unique<ScriptedDevice> (ports, "Fake Synth", "Fake Synth");
        makeManager();
        tickAndSettle();
        fake->send (handshakeReply);
        settle();
        fake->clearReceived();
        manager->clearTold();
        return *fake;
    }

    std::unique_ptr<ScriptedDevice> fake;
};

// What a synth sends reaches its model as typed calls, each once; what is no
// news for the pages (or is cut short) reaches nothing.
TEST_F (FaultTest, ASynthsMessagesReachItsModelAsTypedCalls)
{
    auto& device = identifyFake();
    struct Case
    {
        const char* what;
        juce::MidiMessage message;
        std::vector<juce::String> told;
    };
    // Each case is one message and the calls the pages must get for it; an empty list means it
    // reaches no page. A note on with velocity 0 is told as OFF.
    const Case cases[] {
        { "CC 34 cutoff", fromBytes ({ 0xB0, 34, 90 }), { "CC 34 90" } },
        { "CC 34 on channel 5", fromBytes ({ 0xB4, 34, 91 }), { "CC 34 91" } },
        { "CC 86 sync", fromBytes ({ 0xB0, 86, 80 }), { "CC 86 80" } },
        { "CC 100 no parameter of the synth", fromBytes ({ 0xB0, 100, 5 }), { "CC 100 5" } },
        { "Note On", fromBytes ({ 0x90, 60, 100 }), { "NOTE 60 100 ON" } },
        { "Note On velocity 0", fromBytes ({ 0x90, 60, 0 }), { "NOTE 60 0 OFF" } },
        { "Note Off", fromBytes ({ 0x80, 60, 64 }), { "NOTE 60 64 OFF" } },
        { "program change", fromBytes ({ 0xC0, 3 }), {} },
        { "aftertouch", fromBytes ({ 0xD0, 3 }), {} },
        { "the synth's own pitch wheel", fromBytes ({ 0xE0, 0, 64 }), {} },
        { "mode report", synthSysEx ({ 0x04, 1 }), { "MODE 1" } },
        { "mode report cut short", synthSysEx ({ 0x04 }), {} },
        { "channel report", synthSysEx ({ 0x0A, 5 }), { "CHANNEL 5" } },
        { "patch name", patchName (2, "AB"), { "NAME 2 AB" } },
        { "patch write acknowledged", synthSysEx ({ 0x08, 0x02 }), { "WRITTEN" } },
        { "another patch write answer", synthSysEx ({ 0x08, 0x01 }), {} },
        { "a second handshake reply", handshakeReply, {} },
        { "empty SysEx", fromBytes ({ 0xF0, 0xF7 }), {} },
    };
    // The cases run in order on one model, so the channel report of 5 is what getChannel shows
    // afterwards.
    for (const auto& c : cases)
    {
        manager->clearTold();
        device.send (c.message);
        settle();
        EXPECT_EQ (manager->toldTo (0), c.told) << c.what;
    }
    // A mode report cut short is logged instead of being told.
    EXPECT_TRUE (log.contains ("Ignored a mode report without its mode from device 0"));
    EXPECT_EQ (manager->modelOf (0).getChannel(), 5);
}

TEST_F (FaultTest, MalformedDeviceMessagesAreLoggedAndChangeNothing)
{
    auto& device = identifyFake();
    // A full dump for patch 4 sets a known state, which every malformed message below must leave
    // as it is.
    device.send (patchDump (4, 21));
    settle();
    const auto& state = *manager->link.getDeviceState (0);
    const auto& model = manager->modelOf (0);
    const auto values = toVector (model.getEditedPatch());
    manager->clearTold();

    std::vector<int> longName { 0x03, 0 };
    longName.insert (longName.end(), 2000, 'A');

    struct Row
    {
        juce::MidiMessage message;
        const char* logLine;
    };
    // Each row pairs a malformed message with the log line it must produce. The rows cover slots
    // 16 and 127 and a missing slot, channels 0, 17 and missing (logged as -1), and a firmware
    // report with one number. They also cover a message with no command and the 2002-byte name,
    // logged with its framing as 2008 bytes. Last come 0xF7 as a control change's data and a
    // status byte inside a SysEx.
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
    // A zero-length MidiMessage, built only in release builds, must be logged as empty.
    device.send (juce::MidiMessage (&nothing, 0));
    settle();
    EXPECT_TRUE (log.contains ("Ignored an empty MIDI message from device 0"));
#endif

    // None of the rejected messages changed the sound, the patch number (still 4), the channel
    // (still 1) or completion, and none reached the pages.
    EXPECT_EQ (toVector (model.getEditedPatch()), values);
    EXPECT_EQ (state.patchNumber, 4);
    EXPECT_EQ (manager->link.getDevice (0)->channel, 1);
    EXPECT_FALSE (manager->link.getDevice (0)->complete); // a bad name completes nothing
    EXPECT_TRUE (manager->toldTo (0).empty());

    // The device goes on working.
    device.send (patchDump (3, 44, 10)); // a short dump updates only what it carries
    // A valid name completes the record where the bad one did not.
    device.send (patchName (3, "GOOD"));
    // Channel 16 is the highest accepted; 0 and 17 were refused above.
    device.send (synthSysEx ({ 0x0A, 16 }));
    settle();
    EXPECT_TRUE (manager->link.getDevice (0)->complete);
    EXPECT_EQ (state.patchNumber, 3);
    // The 10-value dump for patch 3 sets positions 0 to 9 to 44 and leaves position 10 at its
    // earlier value.
    EXPECT_EQ (model.getEditedPatch()[0], 44);
    EXPECT_EQ (model.getEditedPatch()[9], 44);
    EXPECT_EQ (model.getEditedPatch()[10], values[10]);
    EXPECT_EQ (manager->link.getDevice (0)->channel, 16);
    EXPECT_EQ (model.getChannel(), 16);

    // setDeviceChannel refuses values outside 1 to 16 from the program side too, so the channel
    // stays 16.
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
    manager->setBankReceiver (0, &receiver);

    // Unplugging drops the record, and with it the receiver set for index 0.
    synth.unplug();
    tickAndSettle();
    EXPECT_EQ (manager->link.getNumDevices(), 0);

    // Plugged again it is a new record: its dumps are its sound, not the receiver's.
    synth.plugIn();
    tickAndSettle();
    // The new record at index 0 takes the dump as its sound, with patch number 3, and nothing goes
    // to the receiver.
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
    manager->setBankReceiver (0, &receiver);
    // Slots 20 and 127 lie outside 0 to 15, so neither the dumps nor the names reach the receiver.
    // The refused name is logged together with the valid range.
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
    // The short dump arrives as its 20 values, not padded to a full patch.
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
    // The receiver is set for device 0 only, so a dump from device 1 updates device 1's own sound
    // and patch number.
    manager->setBankReceiver (0, &receiver);
    manager->link.sendToDevice (1, P::programChange (2)); // the other synth changes its sound meanwhile
    settle();

    EXPECT_TRUE (receiver.dumps.empty());
    EXPECT_TRUE (receiver.names.empty());
    EXPECT_EQ (manager->link.getDeviceState (1)->patchNumber, 2);
    EXPECT_EQ (toVector (manager->modelOf (1).getEditedPatch()), toVector (other.getSlot (2).values));
}

TEST_F (FaultTest, ASynthsKnobReachesOnlyItsOwnModel)
{
    auto& first = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));
    auto& second = addSynth (PeltoSynthSimulator::inOutNames ("Pelto Synth", 2));
    makeManager();
    tickAndSettle();
    const SynthModel::Listener page;
    // With the first synth's model in compare mode, a knob turned on that synth updates its stored
    // patch.
    manager->modelOf (0).setCompareMode (true, &page);
    settle();
    // The second synth's stored patch is kept to show below that neither knob, nor the first
    // synth's compare mode, touches it.
    const auto storedOfSecond = toVector (manager->modelOf (1).getStoredPatch());

    first.turnKnob (34, 21);
    second.turnKnob (34, 22);
    settle();
    EXPECT_EQ (manager->modelOf (0).getStoredPatch()[(size_t)positionOf (34)], 21) << "comparing plays the stored set";
    EXPECT_EQ (manager->modelOf (1).getEditedPatch()[(size_t)positionOf (34)], 22);
    EXPECT_EQ (toVector (manager->modelOf (1).getStoredPatch()), storedOfSecond)
        << "an edit never lands in another synth's stored sound";
}

TEST_F (RoutingTest, MalformedMessagesAreNeitherPassedOnNorSent)
{
    auto& synth = addSynth();
    ScriptedDevice keyboard (ports, "Keys", {});
    makeManager();
    tickAndSettle();
    ASSERT_EQ (manager->link.getIdentifiedCount(), 1);
    // The patch is saved first to show below that nothing malformed reached the model.
    const auto before = toVector (manager->modelOf (0).getPatch());
    synth.clearReceived();
    manager->clearTold();

    // A keyboard's SysEx cut short by a status byte ("F0 01 90 40 F7") arrives from
    // JUCE's reassembly as "90 40 F7"; the others break the length or the data bytes.
    const std::vector<std::vector<int>> malformed {
        { 0x90, 0x40, 0xF7 }, { 0xB0, 34, 0x80 }, { 0xE0, 0x00, 0xFF }, { 0xB0, 34, 90, 1 }
    };
    // The inputs are a note with 0xF7 as velocity, a control change with data byte 0x80, a bend
    // with 0xFF, and a control change with a fourth byte. None of them may be passed on or told.
    for (const auto& bytes : malformed)
        keyboard.send (fromBytes (bytes));
    settle();

    EXPECT_TRUE (synth.getReceived().empty());
    EXPECT_TRUE (manager->allTold().empty());
    EXPECT_EQ (toVector (manager->modelOf (0).getPatch()), before);
    // The log shows the refused bytes in lower-case hex with the sender's index, 1 for the
    // keyboard.
    EXPECT_TRUE (log.contains ("Ignored a malformed MIDI message from device 1: 90 40 f7"));

    // Nothing malformed leaves through the send path either, whoever built it.
    manager->link.sendToDevice (0, fromBytes ({ 0xC0, 0x85 }));
    manager->link.sendToDevice (0, fromBytes ({ 0xB0, 34, 90, 1 }));
    settle();
    EXPECT_TRUE (synth.getReceived().empty());
    EXPECT_TRUE (log.contains ("Refused to send a malformed MIDI message to device 0: c0 85"));
    EXPECT_EQ (toVector (manager->modelOf (0).getPatch()), before);

    // Well-formed messages still pass.
    keyboard.send (fromBytes ({ 0x90, 0x40, 0x7F }));
    settle();
    ASSERT_EQ (synth.getReceived().size(), 1u);
    EXPECT_EQ (bytesOf (synth.getReceived()[0]), (std::vector<int> { 0x90, 0x40, 0x7F }));
}
