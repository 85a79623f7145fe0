#pragma once

#include "device/DeviceEvents.h"
#include "device/DeviceSendPath.h"
#include "device/FirmwareService.h"
#include "device/PortPairing.h"

// Finds out which records are Pelto synths: sends the handshake to every new
// pair of ports, takes the reply, asks for the device data and calls a synth
// complete at its first patch name. After a firmware transfer it asks again and
// again until the rebooted synth answers; firmware versions are reported to the
// window a few ticks after identification. While the update wizard owns the
// devices (update mode) nobody is asked anything. Message thread only.
class SynthIdentification final
{
public:
    // firmware may be null (no latest version known). Everything given must outlive this.
    SynthIdentification (PortPairing& records, DeviceEvents& events, DeviceSendPath& sender,
                         const FirmwareService* firmware);

    // The tick after the port scan: handshakes and version reports.
    void tick();

    // What the records report.
    void requestHandshakes() { handshakeRequested = true; }
    void recordRemoved (int deviceIndex, bool wasSynth);
    void recordsCleared();

    // A handshake message (command 0x01) with its code; true when it was taken
    // as the reply that identifies a synth.
    bool handshakeReceived (int deviceIndex, int code);

    // A patch name from a synth: the first after the device data request
    // completes its identification, and true is returned for it.
    bool patchNameReceived (int deviceIndex);

    void firmwareVersionReceived (int deviceIndex, const juce::String& version);

    void enterUpdateMode();
    void leaveUpdateMode() { updateMode = false; }
    // After a transfer: the rebooting synth is asked every few seconds until it answers.
    void awaitRebootedSynth();
    bool isInUpdateMode() const { return updateMode; }
    bool isInHandshakeRetryMode() const { return handshakeRetryMode; }

    // Outside update mode the identified synths; in it, 1 when a port of a synth
    // in its update mode is there (it answers no handshake), else 0.
    int countPeltoDevices() const;

    int getIdentifiedCount() const { return identifiedCount; }
    juce::Array<int> getIdentifiedOrder() const { return identifiedOrder; }

private:
    void sendHandshakes();
    void retryHandshakes();
    void reportFirmwareVersions();
    void reportFirmware (int deviceIndex, const juce::String& version);
    void sendHandshake (int deviceIndex);
    void sendDeviceDataRequest (int deviceIndex);

    PortPairing& records;
    DeviceEvents& events;
    DeviceSendPath& sender;
    const FirmwareService* const firmware;

    juce::Array<int> identifiedOrder;
    int identifiedCount = 0;
    bool handshakeRequested = false;
    bool versionReportPending = false;
    bool updateMode = false;
    bool handshakeRetryMode = false;

    // Measures the delays of the tick (handshake retries and version reports).
    int tickCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthIdentification)
};
