/*
 * Tests the simulated synth that the program and its tests talk to over virtual MIDI ports. Rig
 * puts a simulator and a ProgramSide on one set of ports, and exchange sends one message, waits
 * until the synth is idle and its answers are delivered, then returns them, so each test reads
 * exactly one request's answers. Tests cover the protocol replies, channel handling, what it
 * ignores, the Misbehaviour settings that make it silent, slow, forgetful or vanishing, the
 * firmware update mode, and answer latency with its ordering and range.
 */
#include "ProgramSide.h"

#include "device/PeltoProtocol.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/SynthFirmware.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using namespace PeltoProtocol;

// A simulated synth with the program's end of the cable attached.
struct Rig
{
    // By default the synth's input and output share one name, and the program side opens the
    // synth's input and output names so both ends meet.
    explicit Rig (PeltoSynthSimulator::PortNames names = PeltoSynthSimulator::sameName ("Pelto Synth"))
        : synth (ports, names)
        , program (ports, names.input, names.output)
    {
    }

    // Sends, then waits until the synth has answered and the answers are delivered.
    std::vector<juce::MidiMessage> exchange (const juce::MidiMessage& message)
    {
        // Clearing first limits the result to this message's answers.
        program.clear();
        program.send (message);
        settle();
        return program.received();
    }

    void settle()
    {
        // The synth is waited for first and the ports second, so answers it sends while finishing
        // are delivered before received() is read.
        EXPECT_TRUE (synth.waitUntilIdle());
        EXPECT_TRUE (ports.waitUntilDelivered());
    }

    // Declaration order matters: the ports are built before the synth and the program side that
    // use them, and destroyed after both.
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth;
    ProgramSide program;
};

std::vector<DeviceSysEx> parsedAll (const std::vector<juce::MidiMessage>& messages)
{
    // Messages that parse rejects are dropped, so the result may be shorter than the input.
    std::vector<DeviceSysEx> result;
    for (auto& m : messages)
        if (auto p = parse (m))
            result.push_back (*p);
    return result;
}

std::optional<DeviceSysEx> find (const std::vector<juce::MidiMessage>& messages, int command)
{
    // Returns the first parsed message with that command, or nothing when none has it.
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
    // Five messages: the patch dump, mode, patch name, firmware version and channel, each checked
    // below.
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
    // A Control Change on channel 1 gets no reply but changes the value, and the next dump shows
    // it at that controller's position.
    EXPECT_TRUE (rig.exchange (controlChange (34, 99)).empty());
    EXPECT_EQ (rig.synth.getControllerValue (34), 99);

    const auto dump = readPatchDump (*find (rig.exchange (deviceDataRequest()), patchDump));
    EXPECT_EQ (dump->values[(size_t)PatchParameters::positionOf (34)], 99);
}

TEST (PeltoSynthSimulator, TurningAKnobSendsItsControlChange)
{
    Rig rig;
    // A knob turned on the synth sends its Control Change on channel 1; position 0 of the sound
    // then holds 77, so controller 16 is expected first in the parameter list.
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

TEST (PeltoSynthSimulator, ProgramChangeLoadsTheSlotAndAnswersWithItsDumpAndName)
{
    Rig rig;
    for (int p : { 0, 7, 15 })
    {
        // Each program change in range answers with the dump and then the name of that slot, and
        // makes the slot the current sound and patch number.
        const auto replies = rig.exchange (programChange (p));
        ASSERT_EQ (replies.size(), 2u) << p;
        const auto dump = readPatchDump (*parse (replies[0]));
        const auto name = readPatchName (*parse (replies[1]));
        ASSERT_TRUE (dump && name);
        EXPECT_EQ (dump->patch, p);
        EXPECT_EQ (name->patch, p);
        EXPECT_EQ (name->name, rig.synth.getSlot (p).name);
        EXPECT_EQ (dump->values, asVector (rig.synth.getSlot (p).values));
        EXPECT_EQ (asVector (rig.synth.getSound()), dump->values);
        EXPECT_EQ (rig.synth.getPatchNumber(), p);
    }
    // Slots differ, so a bank received from the synth shows whether each patch landed in its place.
    EXPECT_NE (asVector (rig.synth.getSlot (0).values), asVector (rig.synth.getSlot (1).values));

    // 16 is past the last slot, 15, so it gets no answer and leaves the patch number at 15 from
    // the loop.
    EXPECT_TRUE (rig.exchange (programChange (16)).empty());
    EXPECT_EQ (rig.synth.getPatchNumber(), 15);
}

TEST (PeltoSynthSimulator, StoresPatchWritesAndAnswersWithTheNameThenTheAcknowledgement)
{
    Rig rig;
    rig.exchange (controlChange (34, 11));
    // Names are cut to 16 characters: "A NAME LONGER THAN SIXTEEN" is stored and echoed as "A NAME
    // LONGER TH".
    const auto replies = rig.exchange (patchWriteMessage (5, "A NAME LONGER THAN SIXTEEN"));
    ASSERT_EQ (replies.size(), 2u);
    const auto echo = readPatchName (*parse (replies[0]));
    ASSERT_TRUE (echo);
    EXPECT_EQ (echo->patch, 5);
    EXPECT_EQ (echo->name, "A NAME LONGER TH");
    EXPECT_TRUE (isPatchWriteAcknowledged (*parse (replies[1])));

    // The slot takes the current sound, so the value 11 sent for controller 34 before the write
    // lands in slot 5, and the write makes 5 the current patch.
    const auto slot = rig.synth.getSlot (5);
    EXPECT_EQ (slot.name, "A NAME LONGER TH");
    EXPECT_EQ (slot.values, rig.synth.getSound());
    EXPECT_EQ (slot.values[(size_t)PatchParameters::positionOf (34)], 11);
    EXPECT_EQ (rig.synth.getPatchNumber(), 5);
    EXPECT_EQ (rig.synth.getPatchName(), "A NAME LONGER TH");

    rig.exchange (patchWriteMessage (6, "SHORT"));
    EXPECT_EQ (rig.synth.getSlot (6).name, "SHORT");

    // Reading it back the way a bank receive does.
    const auto back = rig.exchange (programChange (5));
    EXPECT_EQ (readPatchName (*parse (back.at (1)))->name, "A NAME LONGER TH");

    // A slot it does not have is neither stored nor acknowledged.
    EXPECT_TRUE (rig.exchange (patchWriteMessage (16, "NOWHERE")).empty());
}

TEST (PeltoSynthSimulator, TakesItsChannelAndListensOnlyThere)
{
    Rig rig;
    rig.exchange (setChannel (5));
    EXPECT_EQ (rig.synth.getChannel(), 5);
    EXPECT_EQ (readChannel (*find (rig.exchange (deviceDataRequest()), midiChannel)), 5);

    // Built on channel 1, as the pages build them: the synth on channel 5 ignores them.
    EXPECT_TRUE (rig.exchange (programChange (3)).empty());
    // controlChange builds on channel 1, so the synth on channel 5 keeps its value.
    rig.exchange (controlChange (34, 1));
    EXPECT_NE (rig.synth.getControllerValue (34), 1);

    // Put on its channel, as the device manager does.
    EXPECT_EQ (rig.exchange (withChannel (programChange (3), 5)).size(), 2u);
    rig.exchange (withChannel (controlChange (34, 1), 5));
    EXPECT_EQ (rig.synth.getControllerValue (34), 1);

    rig.synth.turnKnob (16, 9);
    rig.settle();
    // Knobs send on the synth's own channel as well.
    EXPECT_EQ (rig.program.received().at (0).getChannel(), 5);

    // Channels it cannot have are ignored.
    for (int bad : { 0, 17 })
    {
        // Channels 0 and 17 lie outside 1..16 and leave channel 5 in place.
        rig.exchange (setChannel (bad));
        EXPECT_EQ (rig.synth.getChannel(), 5);
    }
}

TEST (PeltoSynthSimulator, IgnoresWhatIsNotForIt)
{
    Rig rig;
    const auto before = rig.synth.getSound();
    // Messages on another channel, other message kinds and foreign SysEx; none may be answered or
    // change the sound.
    const std::vector<juce::MidiMessage> others {
        juce::MidiMessage::controllerEvent (2, 34, 5),
        juce::MidiMessage::programChange (16, 2),
        juce::MidiMessage::noteOn (1, 60, (juce::uint8)100),
        juce::MidiMessage::pitchWheel (1, 8000),
        juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> { 0x00, 0x2B, 0x45, 0x65, 0x01, 0x01 }.data(),
                                               6),
        juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> { 0x7D, 0x01, 0x01 }.data(), 3),
        tabSelected(),
        soundChosen(),
    };
    for (auto& m : others)
        EXPECT_TRUE (rig.exchange (m).empty()) << juce::String::toHexString (m.getRawData(), m.getRawDataSize());
    EXPECT_EQ (rig.synth.getSound(), before);
    // Ignored messages are still recorded, so the received count equals the number sent.
    EXPECT_EQ (rig.synth.getReceivedCount(), (int)others.size());
}

TEST (PeltoSynthSimulator, KeepsWhatItReceived)
{
    Rig rig;
    rig.exchange (handshakeRequest());
    rig.exchange (controlChange (34, 3));
    const auto got = rig.synth.getReceived();
    ASSERT_EQ (got.size(), 2u);
    EXPECT_TRUE (got[0].isSysEx());
    EXPECT_TRUE (got[1].isController());
    EXPECT_EQ (rig.synth.getReceivedCount(), 2);
    // clearReceived empties the log and resets the count together.
    rig.synth.clearReceived();
    EXPECT_EQ (rig.synth.getReceivedCount(), 0);
}

TEST (PeltoSynthSimulator, LogsWhatItReceivesAndSends)
{
    Rig rig;
    std::mutex mutex;
    juce::StringArray lines;
    rig.synth.setLogger (
        [&] (const juce::String& line)
        {
            // The logger appends under a mutex, and the test reads the lines under the same mutex.
            const std::lock_guard<std::mutex> lock (mutex);
            lines.add (line);
        });
    rig.exchange (handshakeRequest());
    const std::lock_guard<std::mutex> lock (mutex);
    // One line per message, received before sent, with the bytes in hex.
    EXPECT_EQ (lines, juce::StringArray ({ "received F0 00 2B 45 64 01 01 F7", "sent F0 00 2B 45 64 01 02 F7" }));
}

//==============================================================================
TEST (PeltoSynthSimulator, SilentAnswersNothingButStillFollows)
{
    Rig rig;
    PeltoSynthSimulator::Misbehaviour faults;
    // Silent means no answers at all while program changes and writes still take effect: after
    // program change 2 and a write to slot 1, the patch number is 1 and slot 1 is named X.
    faults.silent = true;
    rig.synth.setMisbehaviour (faults);
    for (auto& m : { handshakeRequest(), deviceDataRequest(), programChange (2), patchWriteMessage (1, "X") })
        EXPECT_TRUE (rig.exchange (m).empty());
    EXPECT_EQ (rig.synth.getPatchNumber(), 1);
    EXPECT_EQ (rig.synth.getSlot (1).name, "X");
}

TEST (PeltoSynthSimulator, SlowRepliesArriveLateButWhole)
{
    Rig rig;
    PeltoSynthSimulator::Misbehaviour faults;
    faults.replyDelayMs = 20;
    rig.synth.setMisbehaviour (faults);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto replies = rig.exchange (deviceDataRequest());
    // Five replies each delayed 20 ms take at least 100 ms, so the delay applies to every reply,
    // and all five still arrive.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 5 * 20.0);
    EXPECT_EQ (parsedAll (replies).size(), 5u);
}

static bool isAcknowledged (const std::vector<juce::MidiMessage>& replies)
{
    // A write counts as acknowledged only when a patchWrite reply is found and reads as an
    // acknowledgement.
    const auto found = find (replies, patchWrite);
    return found && isPatchWriteAcknowledged (*found);
}

TEST (PeltoSynthSimulator, DropsTheAcknowledgementsItIsToldTo)
{
    Rig rig;
    PeltoSynthSimulator::Misbehaviour faults;
    // acknowledgementsToDrop drops the next two acknowledgements; the third write is acknowledged,
    // and all three writes are stored.
    faults.acknowledgementsToDrop = 2;
    rig.synth.setMisbehaviour (faults);
    EXPECT_FALSE (isAcknowledged (rig.exchange (patchWriteMessage (0, "ONE"))));
    EXPECT_FALSE (isAcknowledged (rig.exchange (patchWriteMessage (1, "TWO"))));
    EXPECT_TRUE (isAcknowledged (rig.exchange (patchWriteMessage (2, "THREE"))));
    EXPECT_EQ (rig.synth.getSlot (0).name, "ONE"); // stored all the same
    EXPECT_EQ (rig.synth.getSlot (1).name, "TWO");

    // Only the third write from now goes unanswered.
    faults = {};
    // dropAcknowledgement counts from when it is set and drops only that one: with 3, writes to
    // slots 0..4 give true, true, false, true, true.
    faults.dropAcknowledgement = 3;
    rig.synth.setMisbehaviour (faults);
    std::vector<bool> acknowledged;
    for (int slot = 0; slot < 5; ++slot)
        acknowledged.push_back (isAcknowledged (rig.exchange (patchWriteMessage (slot, "W"))));
    EXPECT_EQ (acknowledged, std::vector<bool> ({ true, true, false, true, true }));
    EXPECT_EQ (rig.synth.getSlot (2).name, "W");
}

TEST (PeltoSynthSimulator, SendsAllSixteenNamesWhenAskedWithPatchNumber7F)
{
    Rig rig;
    // Only slot 3 is renamed; the others keep their default names "SIM PATCH n", numbered from 1.
    PeltoSynthSimulator::Slot renamed { "RENAMED", {} };
    rig.synth.setSlot (3, renamed);

    // Patch number 0x7F asks for every name: sixteen name reports in slot order, while the current
    // patch stays 0.
    const auto replies = parsedAll (rig.exchange (patchNumberMessage (0x7F)));
    ASSERT_EQ (replies.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        const auto report = readPatchName (replies[(size_t)i]);
        ASSERT_TRUE (report);
        EXPECT_EQ (report->patch, i);
        EXPECT_EQ (report->name, i == 3 ? juce::String ("RENAMED") : "SIM PATCH " + juce::String (i + 1));
    }
    EXPECT_EQ (rig.synth.getPatchNumber(), 0) << "asking for the names changes no sound";

    // A patch number in range only sets the current patch number, as during identification.
    EXPECT_TRUE (rig.exchange (patchNumberMessage (4)).empty());
    EXPECT_EQ (rig.synth.getPatchNumber(), 4);
}

TEST (PeltoSynthSimulator, VanishesAtTheNthPatchWriteProgramChangeOrNameListRequest)
{
    {
        Rig rig;
        PeltoSynthSimulator::Misbehaviour faults;
        // Each vanish setting counts only its own kind of message: with 2, the first write is
        // acknowledged, the controller change does not count, and the second write gets nothing,
        // unplugs the synth and is not stored.
        faults.vanishAtPatchWrite = 2;
        rig.synth.setMisbehaviour (faults);
        EXPECT_TRUE (isAcknowledged (rig.exchange (patchWriteMessage (0, "FIRST"))));
        rig.exchange (controlChange (34, 5)); // other messages do not count
        EXPECT_TRUE (rig.exchange (patchWriteMessage (1, "SECOND")).empty());
        EXPECT_FALSE (rig.synth.isPlugged());
        EXPECT_NE (rig.synth.getSlot (1).name, "SECOND") << "the write it vanished at is lost";
    }
    {
        Rig rig;
        PeltoSynthSimulator::Misbehaviour faults;
        // With 3, two program changes are answered and the third unplugs the synth unanswered.
        faults.vanishAtProgramChange = 3;
        rig.synth.setMisbehaviour (faults);
        EXPECT_EQ (rig.exchange (programChange (0)).size(), 2u);
        EXPECT_EQ (rig.exchange (programChange (1)).size(), 2u);
        EXPECT_TRUE (rig.exchange (programChange (2)).empty());
        EXPECT_FALSE (rig.synth.isPlugged());
    }
    {
        Rig rig;
        PeltoSynthSimulator::Misbehaviour faults;
        faults.vanishAtNameListRequest = 1;
        rig.synth.setMisbehaviour (faults);
        // With the name list request at 1, a plain patch number does not count; only 0x7F does.
        EXPECT_TRUE (rig.exchange (patchNumberMessage (4)).empty()) << "one slot's number is not the request";
        EXPECT_TRUE (rig.synth.isPlugged());
        EXPECT_TRUE (rig.exchange (patchNumberMessage (0x7F)).empty());
        EXPECT_FALSE (rig.synth.isPlugged());
    }
}

TEST (PeltoSynthSimulator, GarbageComesBeforeTheRealReplies)
{
    Rig rig;
    PeltoSynthSimulator::Misbehaviour faults;
    faults.garbage = true;
    rig.synth.setMisbehaviour (faults);
    // With garbage on, junk messages come first and the real handshake reply last.
    const auto replies = rig.exchange (handshakeRequest());
    ASSERT_GT (replies.size(), 1u);
    EXPECT_TRUE (isHandshakeReply (*parse (replies.back())));

    // None of the junk passes for a reply of the synth.
    for (size_t i = 0; i + 1 < replies.size(); ++i)
        if (auto p = parse (replies[i]))
            EXPECT_FALSE (p->model == modelSynth &&
                          (isHandshakeReply (*p) || readPatchDump (*p) || readPatchName (*p)));
    // A message that gets no reply produces no junk either.
    EXPECT_TRUE (rig.exchange (controlChange (34, 1)).empty()); // no replies, no junk
}

TEST (PeltoSynthSimulator, OutOfRangeSlotNumbers)
{
    Rig rig;
    PeltoSynthSimulator::Misbehaviour faults;
    faults.outOfRangeSlots = true;
    rig.synth.setMisbehaviour (faults);
    const auto replies = rig.exchange (programChange (3));
    // With out-of-range slot numbers, program change 3 is reported as patch 19 in both the dump
    // and the name.
    EXPECT_EQ (readPatchDump (*parse (replies.at (0)))->patch, 19);
    EXPECT_EQ (readPatchName (*parse (replies.at (1)))->patch, 19);
}

TEST (PeltoSynthSimulator, DisappearsAfterTheMessagesItIsToldTo)
{
    Rig rig;
    PeltoSynthSimulator::Misbehaviour faults;
    faults.disappearAfterMessages = 2;
    rig.synth.setMisbehaviour (faults);
    // After two handshakes the third message unplugs the synth unanswered and removes its port;
    // plugged in again it answers normally.
    EXPECT_EQ (rig.exchange (handshakeRequest()).size(), 1u);
    EXPECT_EQ (rig.exchange (handshakeRequest()).size(), 1u);
    EXPECT_TRUE (rig.exchange (handshakeRequest()).empty());
    EXPECT_FALSE (rig.synth.isPlugged());
    EXPECT_TRUE (rig.ports.getInputNames().isEmpty());

    // Plugged in again it behaves.
    rig.synth.plugIn();
    ProgramSide again (rig.ports);
    again.send (handshakeRequest());
    EXPECT_TRUE (again.waitForCount (1));
}

//==============================================================================
namespace
{
// Plays a file to the synth the way the updater does: one message per 0xF7.
void play (Rig& rig, ProgramSide& side, const juce::MemoryBlock& file)
{
    // Splits the file after each 0xF7 and sends every piece as one message, then settles.
    for (auto& m : SynthFirmware::splitMessages (file))
        side.send (juce::MidiMessage (m.getData(), (int)m.getSize()));
    rig.settle();
}

juce::MemoryBlock withoutByte (const juce::MemoryBlock& file, size_t position)
{
    juce::MemoryBlock result (file);
    result.removeSection (position, 1);
    return result;
}

// Returns the index of the nth occurrence of byte, counted from 0, or the file size if there are
// fewer: n-- == 0 is tested only on matches, so n = 2 returns the third match.
size_t positionOfNth (const juce::MemoryBlock& file, juce::uint8 byte, int n)
{
    for (size_t i = 0; i < file.getSize(); ++i)
        if ((juce::uint8)file[i] == byte && n-- == 0)
            return i;
    return file.getSize();
}
} // namespace

TEST (PeltoSynthSimulator, UpdateModeTakesAGoodImageAndReboots)
{
    Rig rig;
    rig.synth.setRebootDelay (10);
    // Update mode replaces the port with one named "Pelto Synth Updater" in state waiting; after a
    // good image it reboots as 1.3 under its normal name and answers the protocol again.
    rig.synth.enterUpdateMode();
    EXPECT_TRUE (rig.synth.isInUpdateMode());
    EXPECT_EQ (rig.synth.getUpdateState(), PeltoSynthSimulator::UpdateState::waiting);
    EXPECT_EQ (rig.ports.getInputNames(), juce::StringArray ("Pelto Synth Updater"));
    const auto names = rig.synth.getPortNames().input;
    EXPECT_TRUE (names.contains ("Pelto") && names.contains ("Synth"));

    ProgramSide updater (rig.ports, "Pelto Synth Updater");
    // The handshake is ignored in update mode; nothing is answered during the whole transfer.
    updater.send (handshakeRequest()); // the update mode does not speak the protocol
    play (rig, updater, SynthFirmware::build (1, 3, 20, 100));
    EXPECT_TRUE (updater.received().empty());

    EXPECT_FALSE (rig.synth.isInUpdateMode());
    EXPECT_TRUE (rig.synth.isPlugged());
    EXPECT_EQ (rig.synth.getFirmwareVersion(), "1.3");
    EXPECT_EQ (rig.ports.getInputNames(), juce::StringArray ("Pelto Synth"));

    ProgramSide program (rig.ports);
    program.send (deviceDataRequest());
    // Five replies, as for any device data request, with the new version among them.
    ASSERT_TRUE (program.waitForCount (5));
    EXPECT_EQ (readFirmwareVersion (*find (program.received(), firmwareVersion)), juce::String ("1.3"));
}

TEST (PeltoSynthSimulator, UpdateModeRefusesBadImages)
{
    const auto good = SynthFirmware::build (2, 0, 8, 40);
    // Index of the ninth 0xF0, which the test treats as the start of the end message; cutting
    // there leaves the transfer unfinished rather than rejected.
    const auto lastMessageStart = positionOfNth (good, 0xF0, 8);
    juce::MemoryBlock highByte (good);
    // A data byte with its high bit set is not allowed inside SysEx data, so this image must be
    // rejected.
    highByte[20] = (char)0x90;

    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        PeltoSynthSimulator::UpdateState state;
    };
    const std::vector<Case> cases {
        { "cut inside a message", juce::MemoryBlock (good.getData(), good.getSize() - 30),
          PeltoSynthSimulator::UpdateState::rejected },
        { "cut before the end message", juce::MemoryBlock (good.getData(), lastMessageStart),
          PeltoSynthSimulator::UpdateState::receiving },
        { "data byte 0x90", highByte, PeltoSynthSimulator::UpdateState::rejected },
        { "an F7 missing", withoutByte (good, positionOfNth (good, 0xF7, 2)),
          PeltoSynthSimulator::UpdateState::rejected },
        { "the final F7 missing", withoutByte (good, good.getSize() - 1), PeltoSynthSimulator::UpdateState::rejected },
    };

    for (auto& c : cases)
    {
        Rig rig;
        rig.synth.setRebootDelay (10);
        rig.synth.enterUpdateMode();
        ProgramSide updater (rig.ports, "Pelto Synth Updater");
        play (rig, updater, c.file);

        // After any bad image the synth stays in update mode with firmware 1.0, and a rejected one
        // reports a problem text.
        EXPECT_TRUE (rig.synth.isInUpdateMode()) << c.what;
        EXPECT_EQ (rig.synth.getUpdateState(), c.state) << c.what;
        EXPECT_EQ (rig.synth.getFirmwareVersion(), "1.0") << c.what;
        if (c.state == PeltoSynthSimulator::UpdateState::rejected)
            EXPECT_TRUE (rig.synth.getUpdateProblem().isNotEmpty()) << c.what;

        // The same transfer done again with a good file goes through.
        play (rig, updater, good);
        // A good file played afterwards on the same port still installs 2.0, so neither a
        // rejection nor an unfinished transfer keeps update mode stuck.
        EXPECT_EQ (rig.synth.getFirmwareVersion(), "2.0") << c.what;
        EXPECT_FALSE (rig.synth.isInUpdateMode()) << c.what;
    }
}

TEST (PeltoSynthSimulator, DisappearingMidTransferKeepsTheOldFirmware)
{
    Rig rig;
    rig.synth.enterUpdateMode();
    PeltoSynthSimulator::Misbehaviour faults;
    // With five messages allowed, the sixth is counted as received and unplugs the synth; plugged
    // in again it has left update mode and kept 1.0.
    faults.disappearAfterMessages = 5;
    rig.synth.setMisbehaviour (faults);

    ProgramSide updater (rig.ports, "Pelto Synth Updater");
    play (rig, updater, SynthFirmware::build (1, 5, 20, 10));
    EXPECT_FALSE (rig.synth.isPlugged());
    EXPECT_EQ (rig.synth.getReceivedCount(), 6);

    rig.synth.plugIn();
    EXPECT_FALSE (rig.synth.isInUpdateMode());
    EXPECT_EQ (rig.synth.getFirmwareVersion(), "1.0");
}

//==============================================================================
// Answer latency: a synth that answers like hardware, late.

namespace
{
using Clock = std::chrono::steady_clock;

// Raw bytes of each message, so two answer lists can be compared byte for byte.
std::vector<std::vector<juce::uint8>> bytesOf (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<std::vector<juce::uint8>> bytes;
    for (auto& m : messages)
        bytes.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
    return bytes;
}

// Waits (without a time limit of its own beyond a generous one) until the synth has taken n messages in.
bool waitUntilReceived (PeltoSynthSimulator& synth, int count)
{
    // Polls every millisecond for up to five seconds; false means the count was not reached in
    // time.
    const auto giveUp = Clock::now() + std::chrono::seconds (5);
    while (synth.getReceivedCount() < count)
    {
        if (Clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace

TEST (PeltoSynthSimulator, LateAnswersComeNoEarlierThanTheLatencyAndAreTheSameAnswers)
{
    constexpr int latency = 60;
    struct Case
    {
        const char* what;
        juce::MidiMessage request;
    };
    const Case cases[] { { "handshake", handshakeRequest() },
                         { "device data request", deviceDataRequest() },
                         { "patch write", patchWriteMessage (4, "LATE") },
                         { "program change", programChange (7) },
                         { "name list", patchNumberMessage (0x7F) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // prompt answers at once and gives the expected bytes; late must send the same bytes, each
        // arriving no sooner than 60 ms after the request.
        Rig prompt, late;
        late.synth.setAnswerLatencyMs (latency);
        EXPECT_EQ (late.synth.getAnswerLatencyMs(), latency);
        const auto expected = prompt.exchange (c.request);
        ASSERT_FALSE (expected.empty());

        late.program.clear();
        const auto sent = Clock::now();
        late.program.send (c.request);
        late.settle();
        EXPECT_EQ (bytesOf (late.program.received()), bytesOf (expected));
        for (const auto arrived : late.program.arrivalTimes())
            EXPECT_GE (arrived - sent, std::chrono::milliseconds (latency));
    }
}

TEST (PeltoSynthSimulator, LateAnswersKeepTheirOrderEvenWhenTheLatencyIsLowered)
{
    Rig prompt, late;
    const std::vector<juce::MidiMessage> requests { handshakeRequest(), deviceDataRequest(),
                                                    patchWriteMessage (2, "ORDER"), programChange (2) };
    std::vector<juce::MidiMessage> expected;
    for (auto& request : requests)
        for (auto& answer : prompt.exchange (request))
            expected.push_back (answer);

    // The handshake answer is held for 150 ms; once the handshake is received the latency drops to
    // 0, and the later answers must still follow it, in request order.
    late.synth.setAnswerLatencyMs (150);
    late.program.clear();
    late.program.send (requests[0]);
    ASSERT_TRUE (waitUntilReceived (late.synth, 1));
    late.synth.setAnswerLatencyMs (0); // what comes now must still wait for the handshake's answer
    for (size_t i = 1; i < requests.size(); ++i)
        late.program.send (requests[i]);
    late.settle();
    EXPECT_EQ (bytesOf (late.program.received()), bytesOf (expected));
}

TEST (PeltoSynthSimulator, AnUnplugDropsTheAnswersStillWaiting)
{
    constexpr int latency = 200;
    Rig rig;
    rig.synth.setAnswerLatencyMs (latency);
    rig.program.clear();
    rig.program.send (deviceDataRequest());
    rig.program.send (patchWriteMessage (1, "NEVER ACKED"));
    // Both requests are received before the unplug, so their answers are the ones left waiting.
    ASSERT_TRUE (waitUntilReceived (rig.synth, 2));
    rig.synth.unplug();
    EXPECT_TRUE (rig.synth.waitUntilIdle()) << "nothing waits once unplugged";

    // Plugged back at once: the answers of the earlier plug do not reach the new one either.
    rig.synth.plugIn();
    ProgramSide again (rig.ports);
    // Twice the latency lets any held answer come due; none may reach the old or the new program
    // side.
    std::this_thread::sleep_for (std::chrono::milliseconds (2 * latency));
    rig.settle();
    EXPECT_TRUE (rig.program.received().empty());
    EXPECT_TRUE (again.received().empty());
    // The write itself was handled before the unplug; only its answer is dropped.
    EXPECT_EQ (rig.synth.getSlot (1).name, "NEVER ACKED") << "what it received before the unplug was handled";

    // It answers again, late, on its new plug.
    again.send (handshakeRequest());
    rig.settle();
    EXPECT_EQ (again.received().size(), 1u);
}

TEST (PeltoSynthSimulator, DestroyedWithAnswersWaitingItSendsNothing)
{
    VirtualMidiPorts ports;
    std::unique_ptr<ProgramSide> program;
    {
        // The synth leaves scope with a handshake answer held at the maximum latency; once the
        // ports are drained nothing has arrived.
        PeltoSynthSimulator synth (ports);
        synth.setAnswerLatencyMs (PeltoSynthSimulator::maxAnswerLatencyMs);
        program = std::make_unique<ProgramSide> (ports);
        program->send (handshakeRequest());
        ASSERT_TRUE (waitUntilReceived (synth, 1));
    }
    EXPECT_TRUE (ports.waitUntilDelivered());
    EXPECT_TRUE (program->received().empty());
}

TEST (PeltoSynthSimulator, AnswerLatencyIsKeptWithinItsRange)
{
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports);
    // Values below 0 are raised to 0 and values above 10000 lowered to 10000; for example -5 keeps
    // 0 and 10001 keeps 10000.
    for (const auto& [given, kept] :
         std::vector<std::pair<int, int>> { { -5, 0 }, { 0, 0 }, { 50, 50 }, { 10000, 10000 }, { 10001, 10000 } })
    {
        synth.setAnswerLatencyMs (given);
        EXPECT_EQ (synth.getAnswerLatencyMs(), kept) << given;
    }
}
