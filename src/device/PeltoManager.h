#pragma once

#include "device/BankReceiver.h"
#include "device/DeviceEvents.h"
#include "device/FirmwareService.h"
#include "device/IncomingMidiQueue.h"
#include "device/MidiDevice.h"
#include "device/MidiPorts.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

// The device link: watches the MIDI ports, pairs each input with the output of
// the same device into a MidiDevice record, identifies Pelto synths, mirrors
// each synth's sound in its DeviceState, hands incoming messages to the tabs
// and is the one path by which anything is sent to a device.
//
// Devices are addressed by their index in the record list; indices change when
// records go, and the tabs are told through devicesRenumbered.
//
// Threads: port threads only queue what they receive (see MidiDevice). Every
// record is read and changed on the message thread alone: the queue is drained
// there, in arrival order, so handling a message never overlaps a change of the
// record list.
//
// A synth keeps its identity (its paired port names) when the list is rebuilt;
// the window binds its tabs to that identity, not to the index.
class PeltoManager final : public juce::Timer, private juce::AsyncUpdater, public FirmwareService::Listener
{
public:
    // Reports go to events; firmware (may be null: no updates) is lent ports for
    // transfers. Both must outlive the manager.
    PeltoManager (MidiPortSystem& ports, DeviceEvents& events, FirmwareService* firmware);
    ~PeltoManager() override;

    // The 500 ms tick: port scan, handshakes, firmware version reports.
    void timerCallback() override;

    //==============================================================================
    // Message thread.

    // The one send path: records patch parameters in the device's state and puts
    // the device's channel into channel messages.
    void sendToDevice (int deviceIndex, const juce::MidiMessage& message);

    // Sends the "INIT" sound and shows it on the device's tab.
    void sendInitPatch (int deviceIndex);

    // Shows and sends the current (or, with alternate, the alternate) values.
    void restoreDeviceValues (int deviceIndex, bool alternate);

    // A sound loaded from the library (already sent): it becomes both the current
    // and the alternate values, the sound COMPARE goes back to.
    void storeLoadedSound (int deviceIndex, const DeviceState::Values& values);

    // Shows the stored values on the tab without sending anything.
    void refreshTabFromState (int deviceIndex);
    void showAlternateValues (int deviceIndex);

    // A channel outside 1..16 is logged and ignored.
    void setDeviceChannel (int deviceIndex, int channel);

    // Update mode: the update wizard owns the devices; no handshakes are sent.
    void enterUpdateMode();
    // Handshakes resume; the ports are rebuilt and every synth identified anew by the next scan.
    void leaveUpdateMode();
    bool isInUpdateMode() const { return updateMode; }
    bool isInHandshakeRetryMode() const { return handshakeRetryMode; }

    // Whether the updater reached its server at its last try (false without an updater).
    bool isFirmwareServerReachable() const;

    // The latest synth firmware version the updater read ("" until one was read).
    juce::String getLatestFirmwareVersion() const;

    // True when the latest synth firmware is newer than the given device version. Any thread.
    bool isFirmwareUpdateAvailable (const juce::String& deviceVersion) const;

    // Asks the updater for the latest version; the answer comes through firmwareInfo.
    void requestFirmwareInfo (int deviceIndex, const juce::String& deviceVersion);

    // FirmwareService::Listener: the updater's results. After a transfer the
    // records are rebuilt and the rebooting device is asked again and again until it answers.
    void firmwareInfo (int deviceIndex, const juce::String& deviceVersion, const juce::String& latestVersion,
                       bool updateAvailable) override;
    void updateProgress (int percent) override;
    void firmwareTransferFinished() override;

    // Lends the device's output port to the updater and starts the transfer.
    void startFirmwareUpdate (int model, int deviceIndex);

    juce::StringArray getInputPortNames() const;
    int countPeltoDevices() const;

    // Deletes every record (closing its ports); every device is identified anew.
    void clearDevices();

    // While a receiver is set, the device's patch dumps and names go to it and
    // leave its current sound alone; nullptr ends. It ends by itself when the
    // device's record goes.
    void setBankReceiver (int deviceIndex, BankReceiver* receiver);

    // While a device compares, its edits land in its alternate values.
    void setCompareMode (int deviceIndex, bool on);
    bool isInCompareMode (int deviceIndex) const;

    // The index of the synth with that identity once it has answered its
    // handshake, or -1 (gone, or being identified again).
    int findIdentifiedDevice (const juce::String& identity) const;
    bool hasDeviceWithIdentity (const juce::String& identity) const;

    //==============================================================================
    // Read access for the pages and tests.
    int getNumDevices() const { return (int)devices.size(); }
    const MidiDevice* getDevice (int deviceIndex) const;
    const DeviceState* getDeviceState (int deviceIndex) const;
    int getIdentifiedCount() const { return identifiedCount; }
    juce::Array<int> getIdentifiedOrder() const { return identifiedOrder; }

    // Handles every message queued so far, now (message thread). The program
    // leaves this to the message loop; tests and benchmarks call it directly.
    void handlePendingMessages() { handleUpdateNowIfNeeded(); }
    size_t getQueuedMessageCount() const { return incoming.size(); }
    size_t getQueueHighWaterMark() const { return incoming.getHighWaterMark(); }

    // Messages that arrived for a record that was gone by the time they were handled.
    int getDroppedMessageCount() const { return droppedMessages; }

    //==============================================================================
    // Port naming and pairing rules.

    // Makes every name unique in list order: a name contained in c names
    // accepted before it gets " (c)"; an empty name becomes "<error>".
    static juce::StringArray makeNamesUnique (const juce::StringArray& names);

    // The output name paired with an input name (" In " becomes " Out "), and back.
    static juce::String outputNameFor (const juce::String& inputName);
    static juce::String inputNameFor (const juce::String& outputName);

private:
    friend class MidiDevice;

    enum class PortKind
    {
        inputs,
        outputs
    };

    // Any thread: called by a record for each message its input port delivers.
    void queueIncoming (juce::uint64 serial, const juce::MidiMessage& message);
    void handleAsyncUpdate() override;

    void handleIncomingMidiMessage (int deviceIndex, const juce::MidiMessage& message);
    void handleDeviceSysEx (int deviceIndex, const juce::MidiMessage& message);
    void handleHandshakeReply (int deviceIndex, const juce::MidiMessage& message);
    void handlePatchDump (int deviceIndex, const juce::MidiMessage& message);
    void handlePatchName (int deviceIndex, const juce::MidiMessage& message);
    void handleChannelMessage (int deviceIndex, const juce::MidiMessage& message);
    void passThroughForeignMessage (const juce::MidiMessage& message);

    void scanPorts();
    juce::StringArray getPortNames (PortKind kind);
    bool listHasChanged (const juce::StringArray& names, PortKind kind) const;
    void checkUnplugged (const juce::StringArray& ins, const juce::StringArray& outs, PortKind kind);
    void openDevice (MidiDevice& device, PortKind kind, int portIndex);
    int indexOf (const MidiDevice& device) const;
    void closeDevice (int deviceIndex);
    void removeDevice (int deviceIndex);
    MidiDevice& addDevice (const juce::String& inputName, const juce::String& outputName);
    juce::Array<int> getNonForeignIndices() const;

    void sendHandshake (int deviceIndex);
    void sendDeviceDataRequest (int deviceIndex);
    void reportFirmwareVersions();
    void showValues (int deviceIndex, bool alternate);
    int findDevice (juce::uint64 serial) const;

    void logPortList (const juce::StringArray& names, PortKind kind) const;
    void logDeviceList() const;

    MidiPortSystem& ports;
    DeviceEvents& events;
    FirmwareService* const firmware;
    std::vector<std::unique_ptr<MidiDevice>> devices;
    juce::Array<int> identifiedOrder;
    int identifiedCount = 0;
    bool handshakeRequested = false;
    bool versionReportPending = false;
    bool updateMode = false;
    bool handshakeRetryMode = false;

    // Measures the delays of the tick (handshake retries and version reports).
    int tickCounter = 0;

    IncomingMidiQueue incoming;
    std::vector<IncomingMidiQueue::Entry> batch;
    // The names as the port system listed them in the current scan, and whether a
    // port opened by position turned out to be another one (the next scan rebuilds).
    juce::StringArray scannedInputNames, scannedOutputNames;
    bool portListMoved = false;

    juce::uint64 nextSerial = 1;
    int droppedMessages = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoManager)
};
