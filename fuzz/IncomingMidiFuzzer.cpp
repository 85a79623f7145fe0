// Messages from a synth and from a keyboard through the whole incoming path: the
// device manager's handling, the content component's routing to the synth's
// tab, and every page's receiving. The synth is identified once, as the real
// one would answer; after that the input decides what arrives.
//
// Input: chunks of [tag][length][payload]. tag bits 0-1 choose how the payload
// becomes a message (0 raw bytes, 1 a SysEx with the synth header, 2 a channel
// message of the right length, 3 a long SysEx), bit 2 the sender (synth or
// keyboard), bit 3 runs the manager's tick first, bit 4 flips compare mode,
// bits 3 to 5 together start a bank receive (to a receiver that checks what it gets), bit 6 masks the payload to data
// bytes, bit 7 leaves the message queued with the next ones.
//
// Invariants: everything sent to the synth is well-formed and is a channel
// message or a SysEx with the synth header; the synth's mirrored values stay
// MIDI data values; the synth keeps its one tab.

#include "FuzzSupport.h"

#include "device/BankReceiver.h"
#include "device/MidiPorts.h"
#include "device/PeltoProtocol.h"
#include "gui/main/MainContentComponent.h"
#include "presets/LocalPatchManager.h"

#include <vector>

namespace
{
namespace P = PeltoProtocol;

// One synth (input and output "Pelto Synth") and one keyboard (input "Keys"). The
// harness delivers their messages itself, on its own thread, as a driver would.
class DirectPorts final : public MidiPortSystem
{
public:
    static constexpr int synth = 0;
    static constexpr int keyboard = 1;

    // As ALSA lists them: the synth's one port goes both ways.
    juce::Array<MidiPortInfo> getInputs() override
    {
        juce::Array<MidiPortInfo> ports;
        ports.add ({ "Pelto Synth", "20-0", "20" });
        ports.add ({ "Keys", "24-0", "24" });
        return ports;
    }

    juce::Array<MidiPortInfo> getOutputs() override
    {
        juce::Array<MidiPortInfo> ports;
        ports.add ({ "Pelto Synth", "20-0", "20" });
        return ports;
    }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, MidiPortCallback& callback) override
    {
        const int index = identifier == "20-0" ? synth : keyboard;
        auto port = std::make_unique<Input> (*this, getInputNames()[index], callback);
        open[(size_t)index] = port.get();
        return port;
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
    {
        return std::make_unique<Output> (getOutputNames()[0], sent);
    }

    void deliver (int input, const juce::MidiMessage& message)
    {
        if (auto* port = open[(size_t)input]; port != nullptr && port->started)
            port->callback.portMessageReceived (*port, message);
    }

    std::vector<juce::MidiMessage> sent;

private:
    struct Input final : MidiInputPort
    {
        Input (DirectPorts& o, const juce::String& n, MidiPortCallback& c)
            : owner (o)
            , name (n)
            , callback (c)
        {
        }
        ~Input() override
        {
            for (auto& p : owner.open)
                if (p == this)
                    p = nullptr;
        }
        juce::String getName() const override { return name; }
        void start() override { started = true; }
        void stop() override { started = false; }

        DirectPorts& owner;
        juce::String name;
        MidiPortCallback& callback;
        bool started = false;
    };

    struct Output final : MidiOutputPort
    {
        Output (const juce::String& n, std::vector<juce::MidiMessage>& s)
            : name (n)
            , sent (s)
        {
        }
        juce::String getName() const override { return name; }
        void sendMessageNow (const juce::MidiMessage& message) override { sent.push_back (message); }

        juce::String name;
        std::vector<juce::MidiMessage>& sent;
    };

    std::array<Input*, 2> open {};
};

juce::MidiMessage synthSysEx (std::vector<juce::uint8> commandAndPayload)
{
    std::vector<juce::uint8> bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64 };
    bytes.insert (bytes.end(), commandAndPayload.begin(), commandAndPayload.end());
    bytes.push_back (0xF7);
    return juce::MidiMessage (bytes.data(), (int)bytes.size());
}

struct Harness
{
    Harness()
    {
        content = std::make_unique<MainContentComponent> (ports, library, nullptr);
        manager().stopTimer();
        identify();
    }

    PeltoManager& manager() { return content->getManager(); }
    void settle() { manager().handlePendingMessages(); }

    // Answers as a synth does: handshake reply, then its sound, mode, name and version.
    void identify()
    {
        manager().timerCallback();
        FUZZ_CHECK (!ports.sent.empty());
        ports.deliver (DirectPorts::synth, synthSysEx ({ 0x01, 0x02 }));
        settle();
        std::vector<juce::uint8> dump { 0x02, 0x00 };
        for (int i = 0; i < PatchParameters::count; ++i)
            dump.push_back ((juce::uint8) (i * 3));
        ports.deliver (DirectPorts::synth, synthSysEx (dump));
        ports.deliver (DirectPorts::synth, synthSysEx ({ 0x04, 0x00 }));
        ports.deliver (DirectPorts::synth, synthSysEx ({ 0x03, 0x00, 'I', 'N', 'I', 'T' }));
        ports.deliver (DirectPorts::synth, synthSysEx ({ 0x09, 0x01, 0x00 }));
        settle();
        FUZZ_CHECK (content->getNumTabs() == 1);
        FUZZ_CHECK (manager().getDevice (0) != nullptr && manager().getDevice (0)->complete);
        ports.sent.clear();
    }

    void checkInvariants()
    {
        for (const auto& m : ports.sent)
        {
            FUZZ_CHECK (P::isWellFormed (m));
            const int status = m.getRawData()[0];
            FUZZ_CHECK ((status >= 0x80 && status < 0xF0) || P::hasSynthHeader (m));
        }
        ports.sent.clear();

        const auto* state = manager().getDeviceState (0);
        FUZZ_CHECK (state != nullptr);
        for (int i = 0; i < PatchParameters::count; ++i)
        {
            FUZZ_CHECK (state->values[(size_t)i] < 128);
            FUZZ_CHECK (state->alternateValues[(size_t)i] < 128);
        }
        FUZZ_CHECK (content->getNumTabs() == 1);
    }

    juce::MidiMessage makeMessage (int kind, bool mask, std::vector<juce::uint8> payload)
    {
        if (mask)
            for (auto& b : payload)
                b &= 0x7F;

        switch (kind)
        {
            case 0:
                // Raw bytes as a driver's reassembly may deliver them: a status byte
                // first and, for a short channel message, the length it calls for
                // (JUCE makes no other kind, and asserts when asked to), but any data.
                if (payload.empty())
                    payload.push_back (0xF8);
                payload[0] |= 0x80;
                if (payload[0] < 0xF0 && payload.size() <= 3)
                    payload.resize ((size_t)juce::MidiMessage::getMessageLengthFromFirstByte (payload[0]));
                return juce::MidiMessage (payload.data(), (int)payload.size());
            case 1:
                return synthSysEx (payload);
            case 2:
            {
                std::vector<juce::uint8> bytes { (juce::uint8) (payload.empty() ? 0xB0 : payload[0] | 0x80) };
                const int length = bytes[0] >= 0xF0 ? 1 : ((bytes[0] & 0xE0) == 0xC0 ? 2 : 3);
                for (int i = 1; i < length; ++i)
                    bytes.push_back ((juce::uint8) ((size_t)i < payload.size() ? payload[(size_t)i] & 0x7F : 0));
                return juce::MidiMessage (bytes.data(), (int)bytes.size());
            }
            default:
            {
                std::vector<juce::uint8> bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64 };
                for (size_t i = 0; i < payload.size() * 8; ++i)
                    bytes.push_back (payload[i % payload.size()] & 0x7F);
                bytes.push_back (0xF7);
                return juce::MidiMessage (bytes.data(), (int)bytes.size());
            }
        }
    }

    void run (const juce::uint8* data, size_t size)
    {
        manager().setCompareMode (0, false);
        manager().setBankReceiver (0, nullptr);
        receiving = false;

        fuzz_support::InputReader input (data, size);
        while (!input.isEmpty())
        {
            const auto tag = input.byte();
            const auto length = input.byte();
            const auto payload = input.bytes (length);

            if (tag & 0x08)
                manager().timerCallback();
            if (tag & 0x10)
                manager().setCompareMode (0, !manager().isInCompareMode (0));
            // A bank receive writes the library file for every patch it gets: it
            // is started rarely, or it would take all the fuzzing time.
            if ((tag & 0x38) == 0x38 && !receiving)
            {
                manager().setBankReceiver (0, &receiver);
                receiving = true;
            }

            const auto message = makeMessage (tag & 0x03, (tag & 0x40) != 0, payload);
            ports.deliver ((tag & 0x04) ? DirectPorts::keyboard : DirectPorts::synth, message);
            if ((tag & 0x80) == 0)
            {
                settle();
                checkInvariants();
            }
        }
        settle();
        checkInvariants();
        log.next();
    }

    // What a bank receive is handed: only patches that exist, only MIDI data values.
    struct CheckingReceiver final : BankReceiver
    {
        void bankPatchReceived (int slot, const std::vector<int>& values) override
        {
            FUZZ_CHECK (P::isValidSlot (slot));
            FUZZ_CHECK (values.size() <= (size_t)PatchParameters::count);
            for (auto v : values)
                FUZZ_CHECK (v >= 0 && v < 128);
        }
        void bankPatchNameReceived (int slot, const juce::String&) override { FUZZ_CHECK (P::isValidSlot (slot)); }
    };

    DirectPorts ports;
    CheckingReceiver receiver;
    bool receiving = false;
    LocalPatchManager library { fuzz_support::scratchFolder ("incoming") };
    std::unique_ptr<MainContentComponent> content;
    fuzz_support::LogSink log;
};
} // namespace

PELTO_FUZZ_HARNESS (Harness)
