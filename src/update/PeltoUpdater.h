#pragma once

#include "device/MidiPorts.h"
#include "update/WebFetcher.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <deque>

// Learns the latest synth firmware version from the firmware server, downloads
// a firmware image (a file of System Exclusive messages) and plays it to a
// device in its update mode. Network, file and MIDI work all happen on the
// updater's own thread, "PeltoUpdateThread", which stays idle between jobs.
class PeltoUpdater final : private juce::Thread, private juce::AsyncUpdater
{
public:
    static constexpr int synthModel = 100;
    static constexpr double messageIntervalSeconds = 0.005;

    // What the updater needs from the device manager.
    class Owner
    {
    public:
        virtual ~Owner() = default;

        // Transfer progress, 1 to 100, each value at most once per transfer, or -1
        // when the transfer failed. Raised on the updater thread without any lock:
        // whoever touches components takes the MessageManagerLock itself.
        virtual void updateProgress (int percent) = 0;

        // The answer to requestFirmwareInfo. Raised on the updater thread while it
        // holds the MessageManagerLock.
        virtual void firmwareInfo (int deviceIndex, const juce::String& deviceVersion,
                                   const juce::String& latestVersion, bool updateAvailable) = 0;

        // Asked while the updater holds the MessageManagerLock, just before firmwareInfo.
        virtual bool isFirmwareUpdateAvailable (const juce::String& deviceVersion) = 0;

        // The whole firmware image has been sent and the device reboots. Called on the
        // message thread, after the last updateProgress (100). The owner rebuilds its
        // device records (clearDevices), leaves update mode and keeps sending handshakes
        // until the rebooted device answers (handshakeRetryMode).
        virtual void firmwareTransferFinished() = 0;
    };

    // Talks to Endpoints::firmwareBaseUrl () and downloads into defaultTempFolder ().
    explicit PeltoUpdater (Owner& owner);
    // The same with another server and download folder (tests, mirrors).
    PeltoUpdater (Owner& owner, const juce::String& serverBase, const juce::File& tempFolder,
                  int networkTimeoutMs = WebFetcher::defaultTimeoutMs);
    // Stops the thread, aborting a network read in progress; never waits for a server.
    ~PeltoUpdater() override;

    // Fetches the latest version and answers through Owner::firmwareInfo. Nothing is
    // answered when the server cannot be reached.
    void requestFirmwareInfo (int deviceIndex, const juce::String& deviceVersion);

    // Downloads the latest firmware and plays it to the port. The port stays the
    // caller's: it is only borrowed until the transfer ends or forgetOutput is called.
    void startFirmwareUpdate (int model, MidiOutputPort& output);

    // The owner calls this before it closes a port. Once it returns the updater
    // never touches that port again (a send in progress is waited for); a transfer
    // that still needs the port ends with progress -1.
    void forgetOutput (const MidiOutputPort& output);

    // The latest version read from the server ("" until one was read). Any thread.
    juce::String getLatestFirmwareVersion (int model) const;

    // Result of the last connection check.
    bool isServerReachable() const;

    // True while a job is waiting or running (tests wait for the thread to go idle).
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
        int deviceIndex = -1;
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

    Owner& owner;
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
    int model = synthModel;
    bool serverReachable = true;
    juce::String latestSynthVersion;
    juce::File synthFirmwareFile;

    // Held while sending on the borrowed port and while the owner revokes it, so a
    // port is never used after forgetOutput returns.
    juce::CriticalSection outputLock;
    MidiOutputPort* output = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoUpdater)
};
