#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// The seam between the device manager and the MIDI ports. The program runs on
// the system's ports; tests and demo mode run on virtual ports that can be
// plugged in and out while the program runs.
//
// A port is known by the system's identifier: two synths of the same model have
// the same port names, never the same identifiers. Names are for people (the
// console, the tab bar) and for pairing where the system says nothing better.

class MidiInputPort;

// One port as the system lists it.
struct MidiPortInfo
{
    juce::String name;
    juce::String identifier; // unique among the ports listed at one time
    // The physical device the port belongs to, where the system says so (the
    // ALSA client of a "client-port" identifier); empty where it does not.
    juce::String device;
};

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

    // The ports in the order the system reports them.
    virtual juce::Array<MidiPortInfo> getInputs() = 0;
    virtual juce::Array<MidiPortInfo> getOutputs() = 0;

    // Opens the port with that identifier; nullptr when it is gone or cannot be
    // opened. A port that went and came back under a new identifier is not found.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, MidiPortCallback& callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    //==============================================================================
    // By name and list position, for tools and tests that speak of what they see.
    juce::StringArray getInputNames() { return namesOf (getInputs()); }
    juce::StringArray getOutputNames() { return namesOf (getOutputs()); }
    std::unique_ptr<MidiInputPort> openInput (int index, MidiPortCallback& callback);
    std::unique_ptr<MidiOutputPort> openOutput (int index);

    static juce::StringArray namesOf (const juce::Array<MidiPortInfo>& ports);
};
