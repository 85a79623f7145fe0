/*
 * Wraps JUCE's MIDI inputs and outputs in the program's MidiInputPort and MidiOutputPort, and
 * lists and opens them by identifier. An input port is its own JUCE callback. It passes each
 * message on to the MidiPortCallback it was given and names itself as the source. Every listing or
 * opening first checks isMidiAvailable, so without a MIDI subsystem the driver is not called at
 * all.
 */
#include "device/SystemMidiPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace
{
class SystemInputPort final : public MidiInputPort, private juce::MidiInputCallback
{
public:
    explicit SystemInputPort (MidiPortCallback& c)
        : callback (c)
    {
    }

    // The port is closed here, before anything its callback reaches goes away:
    // closing waits for a callback in progress.
    ~SystemInputPort() override { input.reset(); }

    // Returns false, leaving input null, when JUCE cannot open the identifier; openInput then
    // drops the port, so getName, start and stop only run on an opened one.
    bool open (const juce::String& identifier)
    {
        input = juce::MidiInput::openDevice (identifier, this);
        return input != nullptr;
    }

    juce::String getName() const override { return input->getName(); }
    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    // JUCE calls this from its own MIDI thread, not the message thread.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        callback.portMessageReceived (*this, message);
    }

    MidiPortCallback& callback;
    std::unique_ptr<juce::MidiInput> input;
};

class SystemOutputPort final : public MidiOutputPort
{
public:
    explicit SystemOutputPort (std::unique_ptr<juce::MidiOutput> o)
        : output (std::move (o))
    {
    }

    juce::String getName() const override { return output->getName(); }
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

// Keeps JUCE's order, and gives each entry the device part of its identifier.
juce::Array<MidiPortInfo> infoOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::Array<MidiPortInfo> ports;
    for (auto& device : devices)
        ports.add ({ device.name, device.identifier, SystemMidiPorts::deviceOf (device.identifier) });
    return ports;
}
} // namespace

bool SystemMidiPorts::isMidiAvailable()
{
#if JUCE_LINUX
    return juce::File ("/dev/snd/seq").exists();
#else
    return true;
#endif
}

// For example "20-0" gives "20"; on other platforms, or for an identifier without a '-', the
// result is an empty string.
juce::String SystemMidiPorts::deviceOf (const juce::String& identifier)
{
#if JUCE_LINUX
    // ALSA: "client-port". The ports of one client are one device's.
    if (identifier.containsChar ('-'))
        return identifier.upToFirstOccurrenceOf ("-", false, false);
#endif
    juce::ignoreUnused (identifier);
    return {};
}

juce::Array<MidiPortInfo> SystemMidiPorts::getInputs()
{
    return isMidiAvailable() ? infoOf (juce::MidiInput::getAvailableDevices()) : juce::Array<MidiPortInfo>();
}

juce::Array<MidiPortInfo> SystemMidiPorts::getOutputs()
{
    return isMidiAvailable() ? infoOf (juce::MidiOutput::getAvailableDevices()) : juce::Array<MidiPortInfo>();
}

std::unique_ptr<MidiInputPort> SystemMidiPorts::openInput (const juce::String& identifier, MidiPortCallback& callback)
{
    if (!isMidiAvailable() || identifier.isEmpty())
        return {};

    // The port is made before opening because it is the callback object JUCE is given.
    auto port = std::make_unique<SystemInputPort> (callback);
    if (!port->open (identifier))
        return {};
    return port;
}

std::unique_ptr<MidiOutputPort> SystemMidiPorts::openOutput (const juce::String& identifier)
{
    if (!isMidiAvailable() || identifier.isEmpty())
        return {};

    // Opened before wrapping, so a SystemOutputPort never holds a null output.
    auto output = juce::MidiOutput::openDevice (identifier);
    if (output == nullptr)
        return {};
    return std::make_unique<SystemOutputPort> (std::move (output));
}
