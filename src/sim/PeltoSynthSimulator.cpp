/*
 * Simulates a synth on virtual MIDI ports. Each arriving message is queued with the generation of
 * the plug it came on and handled on a worker thread, which records it, applies the configured
 * faults, and then either answers as the instrument or feeds it to a firmware reader in update
 * mode. Answers wait in an outbox drained at their due times by a second thread, so answer latency
 * never holds up the handling of input. plugMutex guards the cable and generation, queueMutex the
 * queue, outbox and idle flags, stateMutex the instrument and faults; unplugLocked takes
 * queueMutex while holding plugMutex. Raising the generation makes everything queued or pending
 * under an earlier plug be dropped.
 */
#include "sim/PeltoSynthSimulator.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"
#include "sim/SynthFirmware.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
// Only the newest 4096 messages are kept; receivedCount counts past that.
constexpr size_t receivedKept = 4096;
constexpr int allSlots = 0x7F; // patch number 0x7F asks for the names of all 16 slots

juce::MidiMessage fromSynth (juce::uint8 command, const std::vector<juce::uint8>& payload)
{
    return PeltoProtocol::synthMessage (command, payload);
}

// The bytes are used exactly as given, with no status or length checks.
juce::MidiMessage raw (std::initializer_list<juce::uint8> bytes)
{
    const std::vector<juce::uint8> data (bytes);
    return juce::MidiMessage (data.data(), (int)data.size());
}

// Junk a real cable and driver can deliver: foreign System Exclusive, a reply
// of another model, an unknown command, messages cut short (a dump and a name
// without even their patch number), real-time bytes. A driver never delivers a
// System Exclusive message without its F7, so neither does this.
std::vector<juce::MidiMessage> garbageBurst()
{
    // answer() puts these ahead of real replies only while faults.garbage is set.
    return { raw ({ 0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7 }),
             raw ({ 0xF0, 0x00, 0x2B, 0x45, 0x65, 0x01, 0x02, 0xF7 }),
             raw ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x55, 0x01, 0x02, 0xF7 }),
             raw ({ 0xF0, 0x00, 0x2B, 0x45, 0xF7 }),
             raw ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x02, 0xF7 }),
             raw ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x03, 0xF7 }),
             raw ({ 0xF8 }),
             raw ({ 0xFE }) };
}

juce::String describe (const juce::MidiMessage& message)
{
    // A 100-byte dump shows its first 40 bytes in hex followed by " ... (100 bytes)".
    constexpr int shown = 40;
    const int size = message.getRawDataSize();
    auto text = juce::String::toHexString (message.getRawData(), juce::jmin (size, shown), 1).toUpperCase();
    if (size > shown)
        text << " ... (" << size << " bytes)";
    return text;
}

PeltoSynthSimulator::Slot factorySlot (int slot)
{
    PeltoSynthSimulator::Slot s;
    // Slot 0 is named "SIM PATCH 1", so names count from 1.
    s.name = "SIM PATCH " + juce::String (slot + 1);
    s.values = PatchParameters::initialPatchValues;
    // Two parameters vary with the slot, so every factory slot sounds different: slot 3 gets 24
    // and 115, slot 15 gets 120 and 67.
    s.values[0] = (slot * 8) & 0x7F;
    s.values[7] = 127 - slot * 4;
    return s;
}
} // namespace

struct PeltoSynthSimulator::Impl final
{
    Impl (VirtualMidiPorts& p, PortNames normal, PortNames update)
        : ports (p)
        , normalNames (std::move (normal))
        , updateNames (std::move (update))
    {
        // Slot 0 is loaded into the controllers, so the instrument starts on the first patch.
        for (int i = 0; i < PeltoProtocol::slotCount; ++i)
            slots[(size_t)i] = factorySlot (i);
        loadSlot (0);
    }

    VirtualMidiPorts& ports;
    const PortNames normalNames, updateNames;

    // Cable. A generation number tells apart what arrived under an earlier plug.
    mutable std::mutex plugMutex;
    // 0 means no plug.
    VirtualMidiPorts::PlugId plugId = 0;
    int generation = 0;
    bool updateMode = false;
    bool closing = false;

    // What arrived and is not handled yet.
    struct Item final
    {
        int generation;
        juce::MidiMessage message;
    };
    std::mutex queueMutex;
    std::condition_variable wake, idle;
    std::deque<Item> queue;
    // Set while the worker handles an item outside the lock, so waitUntilIdle does not report idle
    // while a message is half handled.
    bool busy = false;
    bool stopping = false;
    std::thread thread;

    // Answers on their way out, each due at its time. A real synth's answer is
    // late but it keeps listening meanwhile, so the answers wait here, not in the
    // thread that handles what arrives. Guarded by queueMutex, as the queue is.
    using Clock = std::chrono::steady_clock;
    struct Answer final
    {
        Clock::time_point due;
        int generation;
        juce::MidiMessage message;
    };
    std::condition_variable outboxWake;
    std::deque<Answer> outbox;
    // The same for the answer thread while it sends outside the lock.
    bool sending = false;
    int answerLatencyMs = 0;
    std::thread answerThread;

    // The instrument.
    mutable std::mutex stateMutex;
    std::array<Slot, PeltoProtocol::slotCount> slots;
    // Indexed by controller number; the sound is the subset listed in patchParameterList.
    std::array<int, 128> controllers {};
    int patchNumber = 0;
    juce::String patchName;
    int channel = 1;
    int mode = 0;
    int major = 1, minor = 0;
    Misbehaviour faults;
    int rebootDelayMs = 200;
    SynthFirmware::Reader firmware;
    std::deque<juce::MidiMessage> received;
    int receivedCount = 0;
    Logger logger;

    //==============================================================================
    void log (const juce::String& line)
    {
        // The logger is copied under the lock and called without it, so logging never runs while
        // stateMutex is held.
        Logger copy;
        {
            const std::lock_guard<std::mutex> lock (stateMutex);
            copy = logger;
        }
        if (copy)
            copy (line);
    }

    void plugLocked (bool update)
    {
        updateMode = update;
        // The generation is raised before plugging, and the callback captures it, so every message
        // it queues carries this plug's number.
        const int g = ++generation;
        const auto& names = update ? updateNames : normalNames;
        // The callback only queues; it may run on whatever thread the ports deliver on.
        plugId = ports.plug (names.input, names.output, [this, g] (const juce::MidiMessage& m) { enqueue (g, m); });
    }

    void unplugLocked()
    {
        // Raising the generation makes send() and handle() drop anything still tagged with the old
        // plug; the queue and outbox are also emptied.
        if (plugId != 0)
            ports.unplug (plugId);
        plugId = 0;
        ++generation;
        updateMode = false;
        const std::lock_guard<std::mutex> lock (queueMutex);
        queue.clear();
        outbox.clear();
        // Emptying may have made the simulator idle, so waiters in waitUntilIdle are woken.
        if (isIdleLocked())
            idle.notify_all();
    }

    bool isIdleLocked() const { return queue.empty() && !busy && outbox.empty() && !sending; }

    void enqueue (int g, const juce::MidiMessage& message)
    {
        {
            const std::lock_guard<std::mutex> lock (queueMutex);
            queue.push_back ({ g, message });
        }
        // Notified after the lock is released, so the woken worker does not block on it at once.
        wake.notify_all();
    }

    // Sends under the plug the message arrived on; dropped if that plug is gone.
    // The plug is held while sending, so nothing leaves once unplug() returned.
    void send (int g, const juce::MidiMessage& message)
    {
        bool sent = false;
        {
            const std::lock_guard<std::mutex> lock (plugMutex);
            // The generation check and the send happen under one lock, so an unplug cannot come
            // between them.
            sent = g == generation && plugId != 0 && ports.sendToProgram (plugId, message);
        }
        if (sent)
            log ("sent " + describe (message));
    }

    // An answer to what arrived: after the answer latency, and never before an
    // earlier answer, even when the latency was lowered meanwhile.
    void answerLater (int g, const juce::MidiMessage& message)
    {
        {
            const std::lock_guard<std::mutex> lock (queueMutex);
            // The outbox is used whenever there is latency or an earlier answer is pending or
            // being sent, which keeps answers in order; only with zero latency and nothing pending
            // does the worker send directly.
            if (answerLatencyMs > 0 || !outbox.empty() || sending)
            {
                auto due = Clock::now() + std::chrono::milliseconds (answerLatencyMs);
                // For example, an answer due at t+1000 is pending and the latency is lowered to 0:
                // the next answer is still due at t+1000, not now.
                if (!outbox.empty())
                    due = std::max (due, outbox.back().due);
                outbox.push_back ({ due, g, message });
                outboxWake.notify_all();
                return;
            }
        }
        send (g, message);
    }

    void runAnswers()
    {
        std::unique_lock<std::mutex> lock (queueMutex);
        for (;;)
        {
            // Reached after each send, so sending is cleared before idleness is checked.
            sending = false;
            if (isIdleLocked())
                idle.notify_all();
            outboxWake.wait (lock, [this] { return stopping || !outbox.empty(); });
            if (stopping)
                return;
            const auto due = outbox.front().due;
            // wait_until also returns when notified, and the front may have changed or the outbox
            // been emptied by an unplug, so the loop looks again.
            if (Clock::now() < due)
            {
                // Woken early by a new answer, an unplug or the end: look again.
                outboxWake.wait_until (lock, due);
                continue;
            }
            auto answer = std::move (outbox.front());
            outbox.pop_front();
            sending = true;
            // The lock is released for the send because send takes plugMutex, and holding
            // queueMutex then would reverse the order unplugLocked takes them in.
            lock.unlock();
            send (answer.generation, answer.message);
            lock.lock();
        }
    }

    // False when the simulator is being destroyed.
    bool pause (int milliseconds)
    {
        std::unique_lock<std::mutex> lock (queueMutex);
        // wait_for with a predicate gives true when stopping was set, so the result is negated:
        // true means the whole pause passed.
        return !wake.wait_for (lock, std::chrono::milliseconds (milliseconds), [this] { return stopping; });
    }

    void run()
    {
        for (;;)
        {
            Item item { 0, {} };
            {
                std::unique_lock<std::mutex> lock (queueMutex);
                busy = false;
                if (isIdleLocked())
                    idle.notify_all();
                // stopping is checked before the queue, so items still queued at destruction are
                // not handled.
                wake.wait (lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                item = std::move (queue.front());
                queue.pop_front();
                busy = true;
            }
            // Handled outside queueMutex, so new messages can still be queued meanwhile.
            handle (item);
        }
    }

    void handle (const Item& item)
    {
        bool inUpdateMode = false;
        {
            const std::lock_guard<std::mutex> lock (plugMutex);
            // A message from an earlier plug is dropped without being recorded.
            if (item.generation != generation)
                return;
            inUpdateMode = updateMode;
        }

        bool vanish = false;
        {
            const std::lock_guard<std::mutex> lock (stateMutex);
            received.push_back (item.message);
            if (received.size() > receivedKept)
                received.pop_front();
            ++receivedCount;
            // 0 fires on this message and then disarms with -1; a positive value counts down. Set
            // to 2, the first message makes it 1, the second 0, and the third makes the synth
            // vanish.
            if (faults.disappearAfterMessages == 0)
            {
                faults.disappearAfterMessages = -1;
                vanish = true;
            }
            else if ((isPatchWrite (item.message) && countsDown (faults.vanishAtPatchWrite)) ||
                     (isProgramChangeOnChannel (item.message) && countsDown (faults.vanishAtProgramChange)) ||
                     (isNameListRequest (item.message) && countsDown (faults.vanishAtNameListRequest)))
            {
                vanish = true;
            }
            else if (faults.disappearAfterMessages > 0)
            {
                --faults.disappearAfterMessages;
            }
        }
        log ("received " + describe (item.message));

        if (vanish)
        {
            log ("disappears");
            const std::lock_guard<std::mutex> lock (plugMutex);
            // Checked again because the plug may have changed since the lock was last held.
            if (item.generation == generation)
                unplugLocked();
            return;
        }

        if (inUpdateMode)
            takeFirmware (item);
        else
            answer (item);
    }

    //==============================================================================
    void loadSlot (int slot)
    {
        // Each parameter of the slot goes to its controller number, so getSound and dumps reflect
        // the new patch.
        const auto& s = slots[(size_t)slot];
        for (int i = 0; i < PatchParameters::count; ++i)
            controllers[(size_t)PatchParameters::patchParameterList[(size_t)i]] = s.values[(size_t)i];
        patchNumber = slot;
        patchName = s.name;
    }

    std::array<int, PatchParameters::count> soundLocked() const
    {
        std::array<int, PatchParameters::count> values {};
        for (int i = 0; i < PatchParameters::count; ++i)
            values[(size_t)i] = controllers[(size_t)PatchParameters::patchParameterList[(size_t)i]];
        return values;
    }

    // With the fault set, slot 3 is reported as 3 + slotCount.
    int reportedPatch (int patch) const { return faults.outOfRangeSlots ? patch + PeltoProtocol::slotCount : patch; }

    juce::MidiMessage patchDumpLocked() const
    {
        std::vector<juce::uint8> payload { (juce::uint8)reportedPatch (patchNumber) };
        for (auto v : soundLocked())
            payload.push_back ((juce::uint8)v);
        return fromSynth (PeltoProtocol::patchDump, payload);
    }

    juce::MidiMessage patchNameLocked() const
    {
        std::vector<juce::uint8> payload { (juce::uint8)reportedPatch (patchNumber) };
        // Each character is masked to 7 bits, so every payload byte is a valid System Exclusive
        // data byte.
        for (int i = 0; i < patchName.length(); ++i)
            payload.push_back ((juce::uint8) (patchName[i] & 0x7F));
        return fromSynth (PeltoProtocol::patchName, payload);
    }

    std::vector<juce::MidiMessage> slotNamesLocked() const
    {
        std::vector<juce::MidiMessage> names;
        for (int i = 0; i < PeltoProtocol::slotCount; ++i)
        {
            std::vector<juce::uint8> payload { (juce::uint8)reportedPatch (i) };
            const auto& name = slots[(size_t)i].name;
            for (int c = 0; c < name.length(); ++c)
                payload.push_back ((juce::uint8) (name[c] & 0x7F));
            names.push_back (fromSynth (PeltoProtocol::patchName, payload));
        }
        return names;
    }

    // True when this message is the one the fault counter (n-th from now) waits for.
    static bool countsDown (int& counter) { return counter > 0 && --counter == 0; }

    bool isProgramChangeOnChannel (const juce::MidiMessage& m) const
    {
        return m.isProgramChange() && m.getChannel() == channel;
    }

    static bool isNameListRequest (const juce::MidiMessage& m)
    {
        const auto parsed = PeltoProtocol::parse (m);
        return parsed && parsed->command == PeltoProtocol::patchNumber && parsed->payloadByte (0) == allSlots;
    }

    static bool isPatchWrite (const juce::MidiMessage& m)
    {
        const auto parsed = PeltoProtocol::parse (m);
        return parsed && parsed->command == PeltoProtocol::patchWrite &&
               parsed->payloadByte (0) == PeltoProtocol::patchWriteCode;
    }

    // The instrument's answers to one received message, worked out under the state lock.
    std::vector<juce::MidiMessage> answersLocked (const juce::MidiMessage& message)
    {
        using namespace PeltoProtocol;

        if (message.isSysEx())
        {
            const auto parsed = parse (message);
            if (!parsed)
                return {};

            switch (parsed->command)
            {
                case handshake:
                    // A device data request is answered with five messages in this order: dump,
                    // mode, name, firmware version, channel.
                    if (parsed->payloadByte (0) == handshakeRequestCode)
                        return { fromSynth (handshake, { handshakeReplyCode }) };
                    if (parsed->payloadByte (0) == deviceDataRequestCode)
                        return { patchDumpLocked(), fromSynth (modeReport, { (juce::uint8)mode }), patchNameLocked(),
                                 fromSynth (firmwareVersion, { (juce::uint8)major, (juce::uint8)minor }),
                                 fromSynth (midiChannel, { (juce::uint8)channel }) };
                    return {};

                case PeltoProtocol::patchNumber:
                    // A valid slot number only selects the slot, without an answer; 0x7F is
                    // answered with every slot's name.
                    if (isValidSlot (parsed->payloadByte (0)))
                        patchNumber = parsed->payloadByte (0);
                    if (parsed->payloadByte (0) == allSlots)
                        return slotNamesLocked();
                    return {};

                case patchWrite:
                {
                    if (parsed->payloadByte (0) != patchWriteCode)
                        return {};
                    const int slot = parsed->payloadByte (1);
                    if (!isValidSlot (slot))
                        return {};
                    juce::String name;
                    // The name runs from payload byte 2 up to the first zero byte or the end of
                    // the payload.
                    for (size_t i = 2; i < parsed->payload.size() && parsed->payload[i] != 0; ++i)
                        name += juce::String::charToString ((juce::juce_wchar)parsed->payload[i]);
                    // The slot keeps the current controller values; the message supplies only the
                    // slot and the name.
                    slots[(size_t)slot] = { name, soundLocked() };
                    patchNumber = slot;
                    patchName = name;
                    // The stored slot is now the current patch: its name is reported, then the write acknowledged.
                    std::vector<juce::MidiMessage> replies { patchNameLocked() };
                    // dropAcknowledgement drops the acknowledgement of the n-th write from now,
                    // once; acknowledgementsToDrop drops the next that many. Both counters count
                    // down on the same write.
                    const bool dropThisOne = faults.dropAcknowledgement > 0 && --faults.dropAcknowledgement == 0;
                    if (faults.acknowledgementsToDrop > 0)
                        --faults.acknowledgementsToDrop;
                    else if (!dropThisOne)
                        replies.push_back (fromSynth (patchWrite, { patchWriteAckCode }));
                    return replies;
                }

                case midiChannel:
                    if (isValidChannel (parsed->payloadByte (0)))
                        channel = parsed->payloadByte (0);
                    return {};

                default:
                    return {};
            }
        }

        // Channel messages count only on the instrument's own channel.
        if (message.getChannel() != channel)
            return {};

        if (message.isController())
        {
            // Any controller number is stored, including ones that are no patch parameter.
            controllers[(size_t)message.getControllerNumber()] = message.getControllerValue();
            return {};
        }
        // An out-of-range program number is ignored with no answer.
        if (message.isProgramChange() && isValidSlot (message.getProgramChangeNumber()))
        {
            loadSlot (message.getProgramChangeNumber());
            return { patchDumpLocked(), patchNameLocked() };
        }
        return {};
    }

    void answer (const Item& item)
    {
        std::vector<juce::MidiMessage> replies;
        int delay = 0;
        {
            const std::lock_guard<std::mutex> lock (stateMutex);
            replies = answersLocked (item.message);
            // State changes made by answersLocked stay in effect even when the answers are
            // withheld.
            if (faults.silent)
                replies.clear();
            // Junk is sent only ahead of real replies, never on its own.
            if (faults.garbage && !replies.empty())
            {
                auto junk = garbageBurst();
                replies.insert (replies.begin(), junk.begin(), junk.end());
            }
            delay = faults.replyDelayMs;
        }

        for (auto& reply : replies)
        {
            // The delay runs on the worker thread before each reply, so later input waits too; a
            // false pause means destruction has begun.
            if (delay > 0 && !pause (delay))
                return;
            answerLater (item.generation, reply);
        }
    }

    //==============================================================================
    void takeFirmware (const Item& item)
    {
        SynthFirmware::Reader::State before, after;
        juce::String problem;
        int newMajor = 0, newMinor = 0;
        {
            const std::lock_guard<std::mutex> lock (stateMutex);
            // The state before reading lets a rejection be logged once, when it happens, not for
            // every later message.
            before = firmware.getState();
            after = firmware.read (item.message);
            problem = firmware.getProblem();
            newMajor = firmware.getMajor();
            newMinor = firmware.getMinor();
        }

        using State = SynthFirmware::Reader::State;
        if (after == State::rejected && before != State::rejected)
            log ("firmware rejected: " + problem);
        if (after != State::accepted)
            return;

        log ("firmware " + PeltoProtocol::firmwareVersionText (newMajor, newMinor) + " accepted, rebooting");
        {
            const std::lock_guard<std::mutex> lock (plugMutex);
            if (item.generation != generation)
                return;
            // Unplugging first lets the program see the synth vanish during the reboot, as real
            // hardware would.
            unplugLocked();
        }
        int delay = 0;
        {
            const std::lock_guard<std::mutex> lock (stateMutex);
            major = newMajor;
            minor = newMinor;
            // The reader is reset, so a later update starts again from waiting.
            firmware = {};
            delay = rebootDelayMs;
        }
        if (!pause (delay))
            return;

        const std::lock_guard<std::mutex> lock (plugMutex);
        // Plugs back in only if nobody plugged in meanwhile and the simulator is not being
        // destroyed.
        if (!closing && plugId == 0)
            plugLocked (false);
    }
};

//==============================================================================
PeltoSynthSimulator::PortNames PeltoSynthSimulator::sameName (const juce::String& name) { return { name, name }; }

// inOutNames ("Sim", 2) gives "Sim In 2" and "Sim Out 2".
PeltoSynthSimulator::PortNames PeltoSynthSimulator::inOutNames (const juce::String& base, int number)
{
    return { base + " In " + juce::String (number), base + " Out " + juce::String (number) };
}

PeltoSynthSimulator::PeltoSynthSimulator (VirtualMidiPorts& ports, PortNames names, PortNames updateNames)
    : impl (std::make_unique<Impl> (ports, std::move (names), std::move (updateNames)))
{
    // The threads read impl through this, which the initializer has already set; plugging in comes
    // last.
    impl->thread = std::thread ([this] { impl->run(); });
    impl->answerThread = std::thread ([this] { impl->runAnswers(); });
    plugIn();
}

PeltoSynthSimulator::~PeltoSynthSimulator()
{
    {
        // closing keeps plugIn, enterUpdateMode and a reboot in takeFirmware from plugging in
        // again, and unplugging stops input and outgoing answers.
        const std::lock_guard<std::mutex> lock (impl->plugMutex);
        impl->closing = true;
        impl->unplugLocked();
    }
    {
        const std::lock_guard<std::mutex> lock (impl->queueMutex);
        // stopping ends both threads' loops and makes any pause() return false.
        impl->stopping = true;
    }
    impl->wake.notify_all();
    impl->outboxWake.notify_all();
    // Both threads are joined before impl is destroyed, since they use it.
    impl->thread.join();
    impl->answerThread.join();
}

void PeltoSynthSimulator::plugIn()
{
    const std::lock_guard<std::mutex> lock (impl->plugMutex);
    if (!impl->closing && impl->plugId == 0)
        impl->plugLocked (false);
}

void PeltoSynthSimulator::unplug()
{
    const std::lock_guard<std::mutex> lock (impl->plugMutex);
    impl->unplugLocked();
}

void PeltoSynthSimulator::enterUpdateMode()
{
    {
        const std::lock_guard<std::mutex> lock (impl->stateMutex);
        // The reader is reset before plugging in again, so the update starts from waiting.
        impl->firmware = {};
    }
    const std::lock_guard<std::mutex> lock (impl->plugMutex);
    if (impl->closing)
        return;
    // Unplugging raises the generation, so messages that arrived on the normal ports are not read
    // as firmware.
    impl->unplugLocked();
    impl->plugLocked (true);
}

bool PeltoSynthSimulator::isPlugged() const
{
    const std::lock_guard<std::mutex> lock (impl->plugMutex);
    return impl->plugId != 0;
}

bool PeltoSynthSimulator::isInUpdateMode() const
{
    const std::lock_guard<std::mutex> lock (impl->plugMutex);
    return impl->updateMode;
}

PeltoSynthSimulator::PortNames PeltoSynthSimulator::getPortNames() const
{
    const std::lock_guard<std::mutex> lock (impl->plugMutex);
    return impl->updateMode ? impl->updateNames : impl->normalNames;
}

bool PeltoSynthSimulator::waitUntilIdle (int timeoutMs)
{
    std::unique_lock<std::mutex> lock (impl->queueMutex);
    // Gives false if the timeout passes before everything queued and pending is done.
    return impl->idle.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return impl->isIdleLocked(); });
}

void PeltoSynthSimulator::turnKnob (int controller, int value)
{
    if (!juce::isPositiveAndBelow (controller, 128))
        return;
    {
        const std::lock_guard<std::mutex> lock (impl->stateMutex);
        // Stored before sending, so getSound reflects the panel at once; 200 is stored as 72.
        impl->controllers[(size_t)controller] = value & 0x7F;
    }
    sendFromPanel (PeltoProtocol::controlChange (controller, value));
}

void PeltoSynthSimulator::playNote (int note, int velocity)
{
    sendFromPanel (juce::MidiMessage (0x90, note & 0x7F, velocity & 0x7F));
}

void PeltoSynthSimulator::releaseNote (int note) { sendFromPanel (juce::MidiMessage (0x80, note & 0x7F, 0x40)); }

void PeltoSynthSimulator::switchPage (int mode)
{
    {
        const std::lock_guard<std::mutex> lock (impl->stateMutex);
        impl->mode = mode & 0x7F;
    }
    sendFromPanel (fromSynth (PeltoProtocol::modeReport, { (juce::uint8) (mode & 0x7F) }));
}

void PeltoSynthSimulator::sendFromPanel (const juce::MidiMessage& message)
{
    // Nothing is sent in update mode; the message goes out under the current plug and on the
    // instrument's channel.
    int channel = 1;
    {
        const std::lock_guard<std::mutex> lock (impl->stateMutex);
        channel = impl->channel;
    }
    int g = 0;
    {
        const std::lock_guard<std::mutex> lock (impl->plugMutex);
        if (impl->updateMode)
            return;
        g = impl->generation;
    }
    impl->send (g, PeltoProtocol::withChannel (message, channel));
}

// Unlike sendFromPanel, sends the message unchanged even in update mode.
void PeltoSynthSimulator::sendAsSynth (const juce::MidiMessage& message)
{
    int g = 0;
    {
        const std::lock_guard<std::mutex> lock (impl->plugMutex);
        g = impl->generation;
    }
    impl->send (g, message);
}

void PeltoSynthSimulator::setFirmwareVersion (int major, int minor)
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    impl->major = major & 0x7F;
    impl->minor = minor & 0x7F;
}

void PeltoSynthSimulator::setMisbehaviour (const Misbehaviour& faults)
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    // Replaces every fault setting at once, so all counters start afresh.
    impl->faults = faults;
}

void PeltoSynthSimulator::setAnswerLatencyMs (int milliseconds)
{
    const std::lock_guard<std::mutex> lock (impl->queueMutex);
    // Answers already pending keep the due times they were given.
    impl->answerLatencyMs = juce::jlimit (0, maxAnswerLatencyMs, milliseconds);
}

int PeltoSynthSimulator::getAnswerLatencyMs() const
{
    const std::lock_guard<std::mutex> lock (impl->queueMutex);
    return impl->answerLatencyMs;
}

void PeltoSynthSimulator::setRebootDelay (int milliseconds)
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    impl->rebootDelayMs = juce::jmax (0, milliseconds);
}

void PeltoSynthSimulator::setLogger (Logger logger)
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    impl->logger = std::move (logger);
}

PeltoSynthSimulator::Logger PeltoSynthSimulator::consoleLogger (int number)
{
    // Each line is prefixed with the number, for example "[SIM 2] ".
    return [prefix = "[SIM " + juce::String (number) + "] "] (const juce::String& line)
    { logToConsole (prefix + line); };
}

int PeltoSynthSimulator::getControllerValue (int controller) const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return juce::isPositiveAndBelow (controller, 128) ? impl->controllers[(size_t)controller] : 0;
}

std::array<int, PatchParameters::count> PeltoSynthSimulator::getSound() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->soundLocked();
}

int PeltoSynthSimulator::getPatchNumber() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->patchNumber;
}

juce::String PeltoSynthSimulator::getPatchName() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->patchName;
}

PeltoSynthSimulator::Slot PeltoSynthSimulator::getSlot (int slot) const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    // An invalid slot gives a default Slot.
    return PeltoProtocol::isValidSlot (slot) ? impl->slots[(size_t)slot] : Slot {};
}

void PeltoSynthSimulator::setSlot (int slot, const Slot& contents)
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    if (PeltoProtocol::isValidSlot (slot))
        impl->slots[(size_t)slot] = contents;
}

int PeltoSynthSimulator::getChannel() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->channel;
}

int PeltoSynthSimulator::getMode() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->mode;
}

juce::String PeltoSynthSimulator::getFirmwareVersion() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return PeltoProtocol::firmwareVersionText (impl->major, impl->minor);
}

PeltoSynthSimulator::UpdateState PeltoSynthSimulator::getUpdateState() const
{
    if (!isInUpdateMode())
        return UpdateState::notInUpdateMode;
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    switch (impl->firmware.getState())
    {
        case SynthFirmware::Reader::State::waiting:
            return UpdateState::waiting;
        case SynthFirmware::Reader::State::rejected:
            return UpdateState::rejected;
        // accepted is reported as receiving: takeFirmware leaves update mode and resets the reader
        // soon after acceptance.
        case SynthFirmware::Reader::State::receiving:
        case SynthFirmware::Reader::State::accepted:
            break;
    }
    return UpdateState::receiving;
}

juce::String PeltoSynthSimulator::getUpdateProblem() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->firmware.getProblem();
}

std::vector<juce::MidiMessage> PeltoSynthSimulator::getReceived() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return { impl->received.begin(), impl->received.end() };
}

int PeltoSynthSimulator::getReceivedCount() const
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    return impl->receivedCount;
}

void PeltoSynthSimulator::clearReceived()
{
    const std::lock_guard<std::mutex> lock (impl->stateMutex);
    impl->received.clear();
    // The count restarts together with the list.
    impl->receivedCount = 0;
}
