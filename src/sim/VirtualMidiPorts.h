#pragma once

#include "device/MidiPorts.h"

#include <functional>
#include <memory>

// In-process MIDI ports that devices (simulated synths, test fixtures) plug in
// and out while the program runs. They behave like the system's ports where it
// matters for the program's correctness:
//
// - Port lists hold the plugged devices in plug order; a device plugged again
//   comes back at the end of the list, with the name it was given. Two devices
//   may share a name, never an identifier.
// - Identifiers are ALSA's "client-port": each plug is a client of its own, whose
//   one port (number 0) is both its input and its output. As with USB devices on
//   ALSA, a device plugged again is another client: its identifiers change.
// - Messages for the program's input ports are delivered on one delivery thread
//   shared by all inputs, in the order they were sent, and only to inputs that
//   are started. Messages already sent when a device is unplugged are still
//   delivered, as they are when a driver has queued them.
// - Each callback runs holding one lock that opening or destroying ANY port also
//   takes: destroying a port waits for a callback in progress, and a callback
//   that blocks on something a port owner holds deadlocks, exactly as on ALSA.
//   stop() only stops later callbacks (it does not wait), as on ALSA.
// - Sending on an output port of an unplugged device does nothing.
//
// Everything here is thread-safe: devices may be plugged, unplugged and send
// while the program opens, closes, sends and receives on other threads.
// Devices must be unplugged (or destroyed) before the VirtualMidiPorts they are
// plugged into; ports the program still holds then stay harmless dead ports.
class VirtualMidiPorts final : public MidiPortSystem
{
public:
    using PlugId = int; // 0 is never a plug

    // What a plugged device is given: every message the program sends on the
    // device's output port, called on the sending thread. It must not block and
    // must not unplug its own device.
    using Receiver = std::function<void (const juce::MidiMessage&)>;

    VirtualMidiPorts();
    ~VirtualMidiPorts() override;

    // Plugs a device: inputName appears in the program's input list (what the
    // device sends arrives there), outputName in its output list (what the
    // program sends there reaches the receiver). An empty name leaves that side
    // out. When plug() returns, both names are listed.
    PlugId plug (const juce::String& inputName, const juce::String& outputName, Receiver receiver = {});

    // Removes the device's names from the lists. When unplug() returns, its
    // receiver is not running and is never called again. Unknown ids are ignored.
    void unplug (PlugId plug);

    bool isPlugged (PlugId plug) const;

    // The device sends a message: it is queued for every input the program has
    // open on the device's input port. False when the device is not plugged or
    // has no input side (the message is then lost, as on a cable).
    bool sendToProgram (PlugId plug, const juce::MidiMessage& message);

    // Waits until every queued message has been delivered and no callback is
    // running; false on timeout. Never call it from a port callback.
    bool waitUntilDelivered (int timeoutMs = 5000);

    using MidiPortSystem::openInput;
    using MidiPortSystem::openOutput;

    juce::Array<MidiPortInfo> getInputs() override;
    juce::Array<MidiPortInfo> getOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, MidiPortCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

    // The first client number; ALSA numbers the clients of programs from 128.
    static constexpr int firstClient = 128;

    struct Core;

private:
    std::shared_ptr<Core> core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualMidiPorts)
};
