#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// The seam between the device manager and the MIDI ports. The program runs on
// the system's ports; tests and demo mode run on virtual ports that can be
// plugged in and out while the program runs. Ports are found by name and list
// position, which is what stays stable across a replug.

class MidiInputPort;

// Called on the port's own delivery thread (the driver's thread for system
// ports). It must not block: copy the message and return.
class MidiPortCallback
{
public:
    virtual ~MidiPortCallback() = default;
    virtual void portMessageReceived (MidiInputPort& source, const juce::MidiMessage& message) = 0;
};

class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default; // closing waits for a callback in progress, like a driver
    virtual juce::String getName() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual juce::String getName() const = 0;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

class MidiPortSystem
{
public:
    virtual ~MidiPortSystem() = default;

    // Port names in the order the system reports them.
    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;

    // Opens the port at a list position; nullptr when it is gone or cannot be opened.
    virtual std::unique_ptr<MidiInputPort> openInput (int index, MidiPortCallback& callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (int index) = 0;
};
