#pragma once

#include "device/DeviceEvents.h"
#include "device/DeviceSendPath.h"
#include "device/FirmwareService.h"
#include "device/IncomingMidiDispatcher.h"
#include "device/IncomingMidiQueue.h"
#include "device/MidiDevice.h"
#include "device/MidiPorts.h"
#include "device/MidiTrafficTap.h"
#include "device/PortPairing.h"
#include "device/SynthIdentification.h"
#include "device/UpdateModeControl.h"

#include <juce_events/juce_events.h>

// The device link: the records of the paired ports (PortPairing), the
// identification of synths (SynthIdentification), the handling of what they
// send (IncomingMidiDispatcher) into each synth's model, put together and
// driven by the 500 ms tick. It is the one path by which anything is sent to a device.
//
// Devices are addressed by their index in the record list; indices change when
// records go, and the events are told through devicesRenumbered. A synth keeps
// its identity (its ports' system identifiers) when the list is rebuilt; the
// program's object of each synth (a SynthEndpoint) is bound to that identity's
// record, never to an index, and what the synth sends goes straight to it.
//
// Threads: port threads only queue what they receive. Every record is read and
// changed on the message thread alone.
class PeltoManager final : public juce::Timer,
                           public DeviceSendPath,
                           public UpdateModeControl,
                           public FirmwareService::Listener,
                           private PortPairing::Listener
{
public:
    // Reports go to events; firmware (may be null: no updates) is lent ports for
    // transfers. Both must outlive the manager.
    PeltoManager (MidiPortSystem& ports, DeviceEvents& events, FirmwareService* firmware);
    ~PeltoManager() override;

    // The 500 ms tick: port scan, handshakes, firmware version reports.
    void timerCallback() override;

    // The firmware service the manager was given (may be null).
    FirmwareService* getFirmwareService() const { return firmware; }

    //==============================================================================
    // Message thread.

    // The one send path: puts the synth's channel into channel messages.
    void sendToDevice (int deviceIndex, const juce::MidiMessage& message) override;

    // Every message sent or received from now on is shown to tap (null: to nobody).
    void setTrafficTap (MidiTrafficTap* tap)
    {
        trafficTap = tap;
        dispatcher.setTrafficTap (tap);
        if (firmware != nullptr)
            firmware->setTrafficTap (tap);
    }

    // What the synth at deviceIndex sends of its sound and of itself goes to
    // synth from now on, and that of no other record (-1: of none). A record
    // forgets a synth that goes.
    void bindSynth (SynthEndpoint& synth, int deviceIndex);

    // A controller's Control Changes are offered to listener (MIDI learn) before they are passed through.
    void setForeignControlListener (ForeignControlListener* listener)
    {
        dispatcher.setForeignControlListener (listener);
    }

    // A channel outside 1..16 is logged and ignored.
    void setDeviceChannel (int deviceIndex, int channel) { pairing.setChannel (deviceIndex, channel); }

    // UpdateModeControl: while the update wizard owns the devices no handshakes are sent.
    void enterUpdateMode() override { identification.enterUpdateMode(); }
    void leaveUpdateMode() override;
    void leaveUpdateModeAfterTransfer() override { firmwareTransferFinished(); }
    int countPeltoDevices() const override { return identification.countPeltoDevices(); }
    juce::StringArray getInputPortNames() const override { return pairing.getInputPortNames(); }
    MidiOutputPort* findOutputToLend (const juce::String& inputPortName) override;

    bool isInUpdateMode() const { return identification.isInUpdateMode(); }
    bool isInHandshakeRetryMode() const { return identification.isInHandshakeRetryMode(); }

    // FirmwareService::Listener: the updater's results. After a transfer the
    // records are rebuilt and the rebooting device is asked again and again until it answers.
    void firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                       const juce::String& latestVersion, bool updateAvailable) override;
    void updateProgress (int percent) override;
    void firmwareTransferFinished() override;

    // Deletes every record (closing its ports); every device is identified anew.
    void clearDevices() { pairing.clear(); }

    bool hasDevice (int deviceIndex) const { return getDevice (deviceIndex) != nullptr; }

    // The index of the synth with that identity once it has answered its
    // handshake, or -1 (gone, or being identified again).
    int findIdentifiedDevice (const juce::String& identity) const { return pairing.findIdentifiedDevice (identity); }
    bool hasDeviceWithIdentity (const juce::String& identity) const { return pairing.hasDeviceWithIdentity (identity); }

    //==============================================================================
    // Read access for the pages and tests.
    int getNumDevices() const { return pairing.getNumDevices(); }
    const MidiDevice* getDevice (int deviceIndex) const { return pairing.getDevice (deviceIndex); }
    MidiDevice* getDevice (int deviceIndex) { return pairing.getDevice (deviceIndex); }
    const DeviceState* getDeviceState (int deviceIndex) const;
    int getIdentifiedCount() const { return identification.getIdentifiedCount(); }
    juce::Array<int> getIdentifiedOrder() const { return identification.getIdentifiedOrder(); }

    // Handles every message queued so far, now (message thread). The program
    // leaves this to the message loop; tests and benchmarks call it directly.
    void handlePendingMessages() { dispatcher.handlePendingMessages(); }
    size_t getQueuedMessageCount() const { return incoming.size(); }
    size_t getQueueHighWaterMark() const { return incoming.getHighWaterMark(); }

    // Messages that arrived for a record that was gone by the time they were handled.
    int getDroppedMessageCount() const
    {
        return pairing.getDroppedMessageCount() + dispatcher.getDroppedMessageCount();
    }

    //==============================================================================
    // Port naming and pairing rules: see PortPairing.
    static juce::StringArray makeNamesUnique (const juce::StringArray& names)
    {
        return PortPairing::makeNamesUnique (names);
    }
    static juce::String outputNameFor (const juce::String& inputName) { return PortPairing::outputNameFor (inputName); }
    static juce::String inputNameFor (const juce::String& outputName) { return PortPairing::inputNameFor (outputName); }

private:
    // PortPairing::Listener
    void pairOpened() override { identification.requestHandshakes(); }
    void outputClosing (const MidiOutputPort& output) override;
    void recordRemoved (int deviceIndex, bool wasSynth) override
    {
        identification.recordRemoved (deviceIndex, wasSynth);
    }
    void recordsCleared() override { identification.recordsCleared(); }

    DeviceEvents& events;
    FirmwareService* const firmware;
    MidiTrafficTap* trafficTap = nullptr;

    // Declared in the order they need each other; the port threads reach only the queue.
    IncomingMidiQueue incoming;
    PortPairing pairing;
    SynthIdentification identification;
    IncomingMidiDispatcher dispatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoManager)
};
