/*
 * Checks a simulated MIDI system that tests plug devices into: the port lists and identifiers it
 * shows, how inputs and outputs open by list position or identifier, and how messages travel.
 * Device-to-program messages are queued and reach started inputs in order on one delivery thread,
 * while program-to-device sends run on the sender's own thread. BlockingCallback holds that
 * delivery thread inside a callback, so tests can see which calls (unplug, stop, close, open) wait
 * for a running callback and which return at once.
 */
#include "ProgramSide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace
{
// Channel 1 controller messages serve as numbered payloads throughout; sendEachByte packs a
// counter into the controller number and value.
juce::MidiMessage cc (int controller, int value) { return juce::MidiMessage::controllerEvent (1, controller, value); }

// A callback whose first call holds the delivery thread until the test lets it go.
class BlockingCallback final : public MidiPortCallback
{
public:
    // Only the first call blocks: it sets entered, then parks until the test sets release, while
    // later calls pass straight through. Each promise can be set only once, so limiting them to
    // the first call keeps them from being set twice.
    void portMessageReceived (MidiInputPort&, const juce::MidiMessage&) override
    {
        if (++calls == 1)
        {
            entered.set_value();
            // Blocks whichever thread made the call, and the tests rely on that being the thread
            // that delivers to every input, so deliveries queued meanwhile wait behind it.
            release.get_future().wait();
        }
        // finished counts calls that returned, and calls counts calls that started, so finished
        // staying 0 shows the held first call is still running.
        ++finished;
    }

    std::promise<void> entered, release;
    // Atomic because the delivery thread writes them while the test thread reads them.
    std::atomic<int> calls { 0 }, finished { 0 };
};

// Message i carries controller i % 128 and value i / 128, so a receiver recovers i as controller +
// 128 * value; for example, i = 300 sends controller 44 with value 2. With a count of 500 the
// value stays at most 3, inside MIDI's 0 to 127.
void sendEachByte (VirtualMidiPorts& ports, VirtualMidiPorts::PlugId plug, int count)
{
    for (int i = 0; i < count; ++i)
        ports.sendToProgram (plug, cc (i % 128, i / 128));
}
} // namespace

// Inputs list each device with an input name and outputs list only those with a non-empty output
// name, so the keyboard plugged with an empty output name makes the input list one longer than the
// output list.
TEST (VirtualMidiPorts, ListsHoldPluggedDevicesInPlugOrder)
{
    VirtualMidiPorts ports;
    const auto a = ports.plug ("Pelto Synth", "Pelto Synth");
    ports.plug ("Pelto Synth In 1", "Pelto Synth Out 1");
    ports.plug ("Keyboard", "");
    ports.plug ("Pelto Synth", "Pelto Synth"); // same name twice, as two identical devices show up

    EXPECT_EQ (ports.getInputNames(),
               juce::StringArray ({ "Pelto Synth", "Pelto Synth In 1", "Keyboard", "Pelto Synth" }));
    EXPECT_EQ (ports.getOutputNames(), juce::StringArray ({ "Pelto Synth", "Pelto Synth Out 1", "Pelto Synth" }));

    // Removes only that plug's entries; the later device of the same name keeps its place.
    ports.unplug (a);
    EXPECT_FALSE (ports.isPlugged (a));
    EXPECT_EQ (ports.getInputNames(), juce::StringArray ({ "Pelto Synth In 1", "Keyboard", "Pelto Synth" }));

    // A device plugged again comes back at the end of the list.
    ports.plug ("Pelto Synth In 1", "Pelto Synth Out 1");
    EXPECT_EQ (ports.getOutputNames(), juce::StringArray ({ "Pelto Synth Out 1", "Pelto Synth", "Pelto Synth Out 1" }));

    ports.unplug (12345); // unknown ids are ignored
}

// Positions index each list separately: input 1 is the second device, but output 0 is that same
// device because the keyboard has no output. Negative positions and positions past either end give
// nullptr.
TEST (VirtualMidiPorts, OpensByListPosition)
{
    VirtualMidiPorts ports;
    ports.plug ("Keyboard", "");
    ports.plug ("Pelto Synth In 1", "Pelto Synth Out 1");
    ProgramSide program (ports);
    struct Nothing final : MidiPortCallback
    {
        void portMessageReceived (MidiInputPort&, const juce::MidiMessage&) override {}
    } callback;

    auto input = ports.openInput (1, callback);
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (input->getName(), "Pelto Synth In 1");
    auto output = ports.openOutput (0);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->getName(), "Pelto Synth Out 1");

    EXPECT_EQ (ports.openInput (2, callback), nullptr);
    EXPECT_EQ (ports.openInput (-1, callback), nullptr);
    EXPECT_EQ (ports.openOutput (1), nullptr);
}

// Like ALSA: two devices of one name are two clients, and a device plugged
// again is another client; a port that went is not opened under its old identifier.
TEST (VirtualMidiPorts, IdentifiersTellSameNamedDevicesApartAndChangeOnReplug)
{
    VirtualMidiPorts ports;
    // Identifiers read device-port, with device numbers starting at 128 and rising by one for each
    // plug, as the checks below expect; the part before the dash equals the device field.
    const auto first = ports.plug ("Pelto Synth", "Pelto Synth");
    ports.plug ("Pelto Synth", "Pelto Synth");
    ports.plug ("Keyboard", "");

    const auto inputs = ports.getInputs();
    const auto outputs = ports.getOutputs();
    ASSERT_EQ (inputs.size(), 3);
    ASSERT_EQ (outputs.size(), 2);
    EXPECT_EQ (inputs[0].identifier, "128-0");
    EXPECT_EQ (inputs[1].identifier, "129-0");
    EXPECT_EQ (inputs[2].identifier, "130-0");
    for (int i = 0; i < 2; ++i)
    {
        // A device with both sides has one identifier for its input entry and its output entry.
        EXPECT_EQ (outputs[i].identifier, inputs[i].identifier) << "one port goes both ways";
        EXPECT_EQ (outputs[i].device, inputs[i].device);
        EXPECT_EQ (inputs[i].identifier.upToFirstOccurrenceOf ("-", false, false), inputs[i].device);
    }
    EXPECT_NE (inputs[0].device, inputs[1].device);

    struct Nothing final : MidiPortCallback
    {
        void portMessageReceived (MidiInputPort&, const juce::MidiMessage&) override {}
    } callback;
    // Opening by identifier reaches the second of two devices with the same name, which their
    // names alone cannot tell apart.
    auto second = ports.openInput (inputs[1].identifier, callback);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getName(), "Pelto Synth");
    // The keyboard's identifier names no output, so opening it as an output gives nullptr.
    EXPECT_EQ (ports.openOutput (inputs[2].identifier), nullptr) << "the keyboard has no output";

    ports.unplug (first);
    ports.plug ("Pelto Synth", "Pelto Synth");
    // After the replug the old 128-0 opens nothing, and the new plug gets 131-0: device numbers
    // are not reused even though 128 is free again.
    EXPECT_EQ (ports.openInput (inputs[0].identifier, callback), nullptr);
    EXPECT_EQ (ports.openOutput (outputs[0].identifier), nullptr);
    EXPECT_EQ (ports.getInputs().getLast().identifier, "131-0");
    // The replugged device joins the end of the list, behind the keyboard.
    EXPECT_EQ (ports.getInputNames(), juce::StringArray ({ "Pelto Synth", "Keyboard", "Pelto Synth" }));
}

// Two threads each send 500 numbered messages, each to its own device, at the same time. Each
// receiving side must see its own 0 to 499 in order, and every callback for both sides must run on
// one thread that is not the test's.
TEST (VirtualMidiPorts, DeliversInOrderOnOneThreadThatIsNotTheSender)
{
    VirtualMidiPorts ports;
    const auto first = ports.plug ("One", "");
    const auto second = ports.plug ("Two", "");
    ProgramSide one (ports, "One", ""), two (ports, "Two", "");

    constexpr int count = 500;
    // The second device's sends run on another thread while the main thread sends the first
    // device's, so both queues fill at once.
    std::thread other ([&] { sendEachByte (ports, second, count); });
    sendEachByte (ports, first, count);
    other.join();

    // Delivery runs on another thread, so the test waits for the counts rather than checking
    // straight after sending.
    ASSERT_TRUE (one.waitForCount (count));
    ASSERT_TRUE (two.waitForCount (count));
    for (auto* side : { &one, &two })
    {
        const auto messages = side->received();
        ASSERT_EQ (messages.size(), (size_t)count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ (messages[(size_t)i].getControllerNumber() + 128 * messages[(size_t)i].getControllerValue(), i);
    }

    // Like JUCE's MIDI input thread: one thread for all inputs, never the sender's.
    const auto threads = one.receivingThreads();
    EXPECT_NE (threads.front(), std::this_thread::get_id());
    EXPECT_EQ (threads.front(), two.receivingThreads().front());
    // All 500 callbacks on the first side ran on that one thread, not just the first callback.
    EXPECT_EQ (std::count (threads.begin(), threads.end(), threads.front()), count);
}

TEST (VirtualMidiPorts, DeliversOnlyToStartedInputs)
{
    VirtualMidiPorts ports;
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth");
    ProgramSide program (ports);
    // A stopped input drops messages instead of keeping them: after start, only the message sent
    // later (value 2) arrives.
    program.input->stop();

    ports.sendToProgram (plug, cc (1, 1));
    // waitUntilDelivered drains the queue first, so the empty check cannot pass just because
    // delivery had not happened yet.
    ASSERT_TRUE (ports.waitUntilDelivered());
    EXPECT_TRUE (program.received().empty());

    program.input->start();
    ports.sendToProgram (plug, cc (1, 2));
    ASSERT_TRUE (program.waitForCount (1));
    EXPECT_EQ (program.received().front().getControllerValue(), 2);

    // Each open input on a port gets its own copy.
    ProgramSide second (ports);
    // The third message reaches both inputs, as the second side's first message and the first
    // side's second.
    ports.sendToProgram (plug, cc (1, 3));
    ASSERT_TRUE (second.waitForCount (1));
    ASSERT_TRUE (program.waitForCount (2));
}

// Program-to-device sends are synchronous: the device handler has already run 100 times in order
// when the loop ends, on the test's own thread.
TEST (VirtualMidiPorts, ProgramSendsReachTheDeviceInOrder)
{
    VirtualMidiPorts ports;
    std::vector<juce::MidiMessage> got;
    std::vector<std::thread::id> threads;
    ports.plug ("Pelto Synth", "Pelto Synth",
                [&] (const juce::MidiMessage& m)
                {
                    // Plain vectors are enough because the handler runs on the sending thread, as
                    // the last check confirms.
                    got.push_back (m);
                    threads.push_back (std::this_thread::get_id());
                });
    ProgramSide program (ports);

    for (int i = 0; i < 100; ++i)
        program.send (cc (7, i));

    ASSERT_EQ (got.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (got[(size_t)i].getControllerValue(), i);
    EXPECT_EQ (threads.front(), std::this_thread::get_id());
}

TEST (VirtualMidiPorts, UnpluggedDeviceNeitherSendsNorReceives)
{
    VirtualMidiPorts ports;
    std::atomic<int> deviceGot { 0 };
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth", [&] (const juce::MidiMessage&) { ++deviceGot; });
    ProgramSide program (ports);

    ports.unplug (plug);
    // The program's output is still open after the unplug but reaches no device, and sendToProgram
    // returns false for the unplugged device.
    program.send (cc (1, 1));
    EXPECT_EQ (deviceGot, 0);
    EXPECT_FALSE (ports.sendToProgram (plug, cc (1, 1)));
    ASSERT_TRUE (ports.waitUntilDelivered());
    EXPECT_TRUE (program.received().empty());
    EXPECT_EQ (program.input->getName(), "Pelto Synth"); // a dead port keeps its name until closed

    // A device without an input side cannot send.
    const auto outputOnly = ports.plug ("", "Sink");
    EXPECT_FALSE (ports.sendToProgram (outputOnly, cc (1, 1)));
}

// Messages queued before an unplug are still delivered: the gate device holds the delivery thread,
// ten messages queue behind it, the cable is pulled, then the gate lets go and all ten arrive.
TEST (VirtualMidiPorts, MessagesAlreadySentArriveAfterUnplug)
{
    VirtualMidiPorts ports;
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth");
    ProgramSide program (ports);
    BlockingCallback gate;
    const auto gatePlug = ports.plug ("Gate", "");
    // Position 1 in the input list is Gate, because the synth was plugged first.
    auto gateInput = ports.openInput (1, gate);
    gateInput->start();

    // Hold the delivery thread, queue messages, then pull the cable.
    ports.sendToProgram (gatePlug, cc (0, 0));
    gate.entered.get_future().wait();
    sendEachByte (ports, plug, 10);
    ports.unplug (plug);
    gate.release.set_value();

    ASSERT_TRUE (program.waitForCount (10));
    gateInput.reset();
}

// Unplug must return while a callback on that device's input is still held; the ten-second limit
// only keeps a hang from stalling the run.
TEST (VirtualMidiPorts, UnplugDuringACallbackDoesNotWaitForIt)
{
    VirtualMidiPorts ports;
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth");
    BlockingCallback callback;
    auto input = ports.openInput (0, callback);
    input->start();

    ports.sendToProgram (plug, cc (1, 1));
    callback.entered.get_future().wait();

    auto unplugged = std::async (std::launch::async, [&] { ports.unplug (plug); });
    EXPECT_EQ (unplugged.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    // finished still 0 shows unplug returned before the callback did.
    EXPECT_EQ (callback.finished, 0);

    callback.release.set_value();
    // Closing the input waits for the held callback, so finished is 1 once reset returns.
    input.reset();
    EXPECT_EQ (callback.finished, 1);
}

TEST (VirtualMidiPorts, ClosingAnInputWaitsForItsCallbackAndEndsDelivery)
{
    VirtualMidiPorts ports;
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth");
    BlockingCallback callback;
    auto input = ports.openInput (0, callback);
    input->start();

    ports.sendToProgram (plug, cc (1, 1));
    ports.sendToProgram (plug, cc (1, 2));
    callback.entered.get_future().wait();

    // The close runs on another thread because it blocks until the held callback returns.
    auto closed = std::async (std::launch::async, [&] { input.reset(); });
    // The close cannot finish while the callback runs; it does once the callback returns.
    EXPECT_EQ (closed.wait_for (std::chrono::milliseconds (100)), std::future_status::timeout);
    EXPECT_EQ (callback.finished, 0);
    callback.release.set_value();
    closed.wait();
    EXPECT_GE (callback.finished, 1);

    // The second message may still slip in before the close (the lock is not
    // fair, as on ALSA), but nothing arrives once the close has returned.
    const int callsAtClose = callback.calls;
    ports.sendToProgram (plug, cc (1, 3));
    ASSERT_TRUE (ports.waitUntilDelivered());
    EXPECT_EQ (callback.calls, callsAtClose);
}

TEST (VirtualMidiPorts, OpeningAnyPortWaitsForACallbackInProgress)
{
    // The hazard of the real driver: a callback that waits for a thread which
    // is opening or closing a port deadlocks. Here the wait is shown, then ended.
    VirtualMidiPorts ports;
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth");
    ports.plug ("Other", "Other");
    BlockingCallback callback;
    auto input = ports.openInput (0, callback);
    input->start();
    ports.sendToProgram (plug, cc (1, 1));
    callback.entered.get_future().wait();

    // Opening an unrelated port (Other's output, at position 1) stalls behind a callback on the
    // synth's input, so the wait covers every open, not just that port's.
    auto opened = std::async (std::launch::async, [&] { return ports.openOutput (1); });
    EXPECT_EQ (opened.wait_for (std::chrono::milliseconds (100)), std::future_status::timeout);
    callback.release.set_value();
    // Once the callback is released, the open finishes and returns a port.
    EXPECT_NE (opened.get(), nullptr);
}

TEST (VirtualMidiPorts, StopDoesNotWaitButLaterMessagesAreNotDelivered)
{
    VirtualMidiPorts ports;
    const auto plug = ports.plug ("Pelto Synth", "Pelto Synth");
    BlockingCallback callback;
    auto input = ports.openInput (0, callback);
    input->start();
    ports.sendToProgram (plug, cc (1, 1));
    ports.sendToProgram (plug, cc (1, 2));
    callback.entered.get_future().wait();

    input->stop(); // returns while the callback still runs
    EXPECT_EQ (callback.finished, 0);
    callback.release.set_value();
    ASSERT_TRUE (ports.waitUntilDelivered());
    // The second message was queued before stop but is not delivered after it, so only the held
    // first call ever ran.
    EXPECT_EQ (callback.calls, 1);
}

// Ports can outlive the VirtualMidiPorts that opened them: sending through the output then reaches
// no device, and stopping and closing still return.
TEST (VirtualMidiPorts, PortsOutlivingTheSystemAreHarmless)
{
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
    std::atomic<int> deviceGot { 0 };
    struct Nothing final : MidiPortCallback
    {
        void portMessageReceived (MidiInputPort&, const juce::MidiMessage&) override {}
    } callback;
    {
        VirtualMidiPorts ports;
        ports.plug ("Pelto Synth", "Pelto Synth", [&] (const juce::MidiMessage&) { ++deviceGot; });
        input = ports.openInput (0, callback);
        output = ports.openOutput (0);
        input->start();
    }
    output->sendMessageNow (cc (1, 1));
    EXPECT_EQ (deviceGot, 0);
    input->stop();
    input.reset();
    output.reset();
}

// A device thread plugs, sends 20 messages and unplugs 200 times, while the main thread keeps
// finding the device by name, opening whatever is there and sending. Ports opened on a plug that
// has since gone must simply carry nothing.
TEST (VirtualMidiPorts, PlugAndUnplugWhileTheProgramSendsAndReceives)
{
    VirtualMidiPorts ports;
    std::atomic<bool> done { false };
    std::atomic<int> deviceGot { 0 };

    // A device that keeps coming and going, sending all the time.
    std::thread device (
        [&]
        {
            for (int round = 0; round < 200; ++round)
            {
                const auto plug =
                    ports.plug ("Pelto Synth", "Pelto Synth", [&] (const juce::MidiMessage&) { ++deviceGot; });
                sendEachByte (ports, plug, 20);
                ports.unplug (plug);
            }
            done = true;
        });

    // The program scanning, opening, sending and closing, as the device manager does.
    struct Counting final : MidiPortCallback
    {
        void portMessageReceived (MidiInputPort&, const juce::MidiMessage&) override { ++count; }
        std::atomic<int> count { 0 };
    } callback;
    while (!done)
    {
        // indexOf gives -1 while the device is unplugged, and opening -1 gives nullptr, so either
        // open can fail in any round; each round's ports close at the end of the loop body.
        auto input = ports.openInput (ports.getInputNames().indexOf ("Pelto Synth"), callback);
        auto output = ports.openOutput (ports.getOutputNames().indexOf ("Pelto Synth"));
        if (input != nullptr)
            input->start();
        if (output != nullptr)
            for (int i = 0; i < 10; ++i)
                output->sendMessageNow (cc (2, i));
    }
    device.join();
    EXPECT_TRUE (ports.waitUntilDelivered());
    // The device thread unplugs after every round, so nothing is left in the list once it has
    // joined.
    EXPECT_TRUE (ports.getInputNames().isEmpty());
}
