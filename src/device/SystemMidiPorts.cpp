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

    bool open (const juce::String& identifier)
    {
        input = juce::MidiInput::openDevice (identifier, this);
        return input != nullptr;
    }

    juce::String getName() const override { return input->getName(); }
    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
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

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (auto& device : devices)
        names.add (device.name);
    return names;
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

juce::StringArray SystemMidiPorts::getInputNames()
{
    return isMidiAvailable() ? namesOf (juce::MidiInput::getAvailableDevices()) : juce::StringArray();
}

juce::StringArray SystemMidiPorts::getOutputNames()
{
    return isMidiAvailable() ? namesOf (juce::MidiOutput::getAvailableDevices()) : juce::StringArray();
}

std::unique_ptr<MidiInputPort> SystemMidiPorts::openInput (int index, MidiPortCallback& callback)
{
    if (!isMidiAvailable())
        return {};

    const auto devices = juce::MidiInput::getAvailableDevices();
    if (!juce::isPositiveAndBelow (index, devices.size()))
        return {};

    auto port = std::make_unique<SystemInputPort> (callback);
    if (!port->open (devices.getReference (index).identifier))
        return {};
    return port;
}

std::unique_ptr<MidiOutputPort> SystemMidiPorts::openOutput (int index)
{
    if (!isMidiAvailable())
        return {};

    const auto devices = juce::MidiOutput::getAvailableDevices();
    if (!juce::isPositiveAndBelow (index, devices.size()))
        return {};

    auto output = juce::MidiOutput::openDevice (devices.getReference (index).identifier);
    if (output == nullptr)
        return {};
    return std::make_unique<SystemOutputPort> (std::move (output));
}
