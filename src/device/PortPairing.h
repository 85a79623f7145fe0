#pragma once

#include "device/DeviceEvents.h"
#include "device/IncomingMidiQueue.h"
#include "device/MidiDevice.h"
#include "device/MidiPorts.h"

#include <memory>
#include <vector>

// The device records: watches the port lists, pairs each input with the
// output of the same device into a MidiDevice record, opens and closes the
// ports, and removes the records of unplugged devices. Message thread only.
//
// Ports are known by the system's identifiers; names are what people read.
// An input and an output belong together when the system says they are of the
// same device and their names match (" In " / " Out "); where it says nothing,
// by their names alone, as they are made unique in list order.
class PortPairing final
{
public:
    // What the rest of the link must hear of the records.
    class Listener
    {
    public:
        virtual ~Listener() = default;

        // A device with both ports open: it can be asked who it is.
        virtual void pairOpened() = 0;

        // Before a record's output is closed (someone may have borrowed it).
        virtual void outputClosing (const MidiOutputPort& output) = 0;

        // A record went; the records after it moved down one place.
        virtual void recordRemoved (int deviceIndex, bool wasSynth) = 0;

        // Every record went.
        virtual void recordsCleared() = 0;
    };

    // Messages the records' inputs receive go into queue; what they send is shown to the
    // tap trafficTap points at, if any. Everything given must outlive this.
    PortPairing (MidiPortSystem& ports, IncomingMidiQueue& queue, DeviceEvents& events, Listener& listener,
                 MidiTrafficTap* const* trafficTap = nullptr);
    ~PortPairing();

    // Step one of the tick: compares the port lists with the records and
    // rebuilds, adds or removes records where they changed.
    void scan();

    // Deletes every record, closing its ports; queued messages of the records are dropped.
    void clear();

    int getNumDevices() const { return (int)devices.size(); }
    MidiDevice* getDevice (int deviceIndex);
    const MidiDevice* getDevice (int deviceIndex) const;
    int findBySerial (juce::uint64 serial) const;
    juce::Array<int> getNonForeignIndices() const;
    juce::StringArray getInputPortNames() const;

    // A channel outside 1..16 is logged and ignored.
    void setChannel (int deviceIndex, int channel);

    // The index of the synth with that identity once it has answered its
    // handshake, or -1 (gone, or being identified again).
    int findIdentifiedDevice (const juce::String& identity) const;
    bool hasDeviceWithIdentity (const juce::String& identity) const;

    // Messages dropped because their record went before they were handled.
    int getDroppedMessageCount() const { return droppedMessages; }

    //==============================================================================
    // Naming and pairing rules.

    // Makes every name unique in list order: a name contained in c names
    // accepted before it gets " (c)"; an empty name becomes "<error>".
    static juce::StringArray makeNamesUnique (const juce::StringArray& names);

    // The output name paired with an input name (" In " becomes " Out "), and back.
    static juce::String outputNameFor (const juce::String& inputName);
    static juce::String inputNameFor (const juce::String& outputName);

    // For each input, the position of its output in outputs, or -1.
    static std::vector<int> pairPorts (const juce::Array<MidiPortInfo>& inputs,
                                       const juce::Array<MidiPortInfo>& outputs);

private:
    enum class PortKind
    {
        inputs,
        outputs
    };

    bool listHasChanged (const juce::Array<MidiPortInfo>& listed, PortKind kind) const;
    void checkUnplugged (const juce::Array<MidiPortInfo>& ins, const juce::Array<MidiPortInfo>& outs, PortKind kind);
    void openInput (MidiDevice& device, int portIndex, const MidiPortInfo& port);
    void openOutput (MidiDevice& device, int portIndex, const MidiPortInfo& port);
    MidiDevice* findDeviceAwaiting (const MidiPortInfo& output, const juce::String& uniqueName,
                                    const juce::Array<MidiPortInfo>& ins);
    int indexOf (const MidiDevice& device) const;
    void closeDevice (int deviceIndex);
    void removeDevice (int deviceIndex);
    MidiDevice& addDevice (const juce::String& inputName, const juce::String& outputName);

    void logPortList (const juce::StringArray& names, PortKind kind) const;
    void logDeviceList() const;

    MidiPortSystem& ports;
    IncomingMidiQueue& queue;
    DeviceEvents& events;
    Listener& listener;
    MidiTrafficTap* const* const trafficTap;
    std::vector<std::unique_ptr<MidiDevice>> devices;
    juce::uint64 nextSerial = 1;
    int droppedMessages = 0;
    bool clearedSinceScan = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortPairing)
};
