#pragma once

#include "device/FirmwareService.h"
#include "device/MidiPorts.h"
#include "device/PeltoProtocol.h"
#include "update/WebFetcher.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

// Learns the latest synth firmware version from the firmware server, downloads
// a firmware image (a file of System Exclusive messages) and plays it to a
// device in its update mode. Network, file and MIDI work all happen on the
// updater's own thread, "PeltoUpdateThread", which stays idle between jobs.
class PeltoUpdater final : public FirmwareService, private juce::Thread, private juce::AsyncUpdater
{
public:
    static constexpr double messageIntervalSeconds = 0.005;
    using Listener = FirmwareService::Listener; // not juce::Thread's

    // Talks to Endpoints::firmwareBaseUrl () and downloads into defaultTempFolder ().
    PeltoUpdater();
    // The same with another server and download folder (tests, mirrors).
    // checkServerAtStart false: the server is first asked by a request (a
    // command-line job that installs no firmware never asks it at all).
    PeltoUpdater (const juce::String& serverBase, const juce::File& tempFolder,
                  int networkTimeoutMs = WebFetcher::defaultTimeoutMs, bool checkServerAtStart = true);
    // Stops the thread, aborting a network read in progress; never waits for a server.
    ~PeltoUpdater() override;

    // FirmwareService. Results reach the listener on the message thread, so it
    // never needs the MessageManagerLock, and a listener that has gone is never called.
    void setListener (Listener* listener) override;
    void requestFirmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion) override;
    void startFirmwareUpdate (MidiOutputPort& output) override;

    // Once it returns the updater never touches that port again (a send in
    // progress is waited for); a transfer that still needs the port ends with progress -1.
    void forgetOutput (const MidiOutputPort& output) override;
    void setTrafficTap (MidiTrafficTap* tap) override;

    juce::String getLatestFirmwareVersion() const override;
    bool isFirmwareUpdateAvailable (const juce::String& deviceVersion) const override;

    bool isServerReachable() const override;

    // True while a job is waiting or running, or its results wait for the message
    // thread (tests wait for the updater to go idle).
    bool isBusy() const;

    // The application data folder + "/PeltoApp/temp/".
    static juce::File defaultTempFolder();

    // serverBase + "Synth/peltosynth_" + version + ".syx".
    static juce::String firmwareUrlFor (const juce::String& serverBase, const juce::String& version);

private:
    enum class Job
    {
        none,
        transfer,
        startupCheck,
        report
    };

    struct ReportRequest
    {
        juce::String synthIdentity;
        juce::String deviceVersion;
    };

    void run() override;
    void handleAsyncUpdate() override;

    Job takeNextJob (ReportRequest& report);
    bool checkConnection();
    void fetchLatestVersions();
    void reportFirmwareInfo (const ReportRequest& request);
    void transferFirmware();
    void downloadLatestFirmware();
    void failTransfer (const juce::String& logLine);
    bool sendToBorrowedOutput (const juce::MidiMessage& message);

    // Any thread: queues a call to the listener for the message thread.
    void post (std::function<void (Listener&)> result);

    // Message thread only.
    Listener* listener = nullptr;

    // Results waiting for the message thread, in the order they happened.
    mutable juce::CriticalSection resultLock;
    std::deque<std::function<void (Listener&)>> results;

    const juce::String serverBase;
    const juce::File tempFolder;
    WebFetcher fetcher;

    // Guards the requests, the versions and the paths below, which the message
    // thread reads and the updater thread writes.
    mutable juce::CriticalSection stateLock;
    bool runStartupCheck = true;
    bool runTransfer = false;
    std::deque<ReportRequest> pendingReports;
    bool jobRunning = false;
    bool serverReachable = true;
    juce::String latestSynthVersion;
    juce::File synthFirmwareFile;

    // Held while sending on the borrowed port and while the owner revokes it, so a
    // port is never used after forgetOutput returns.
    juce::CriticalSection outputLock;
    MidiTrafficTap* trafficTap = nullptr; // guarded by outputLock
    MidiOutputPort* output = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoUpdater)
};
