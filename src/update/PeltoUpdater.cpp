/*
 * Runs firmware jobs on one worker thread. Requests from the message thread set flags or queue
 * reports under stateLock and wake the thread with notify. run takes one job at a time through
 * takeNextJob: a transfer first, then the startup check, then reports in arrival order. Results go
 * back through post, which queues a listener call under resultLock and triggers an async update,
 * so handleAsyncUpdate calls the listener on the message thread. A transfer downloads the file of
 * the latest version already fetched by the startup check or a report, and sends it on a borrowed
 * port that outputLock guards against forgetOutput.
 */
#include "update/PeltoUpdater.h"

#include "common/Endpoints.h"
#include "common/VersionNumber.h"
#include "console/ConsoleLog.h"
#include "update/FirmwareImage.h"
#include "update/TransferPacer.h"

namespace
{
const char* const synthVersionPath = "Synth/VERSION";
const char* const synthFirmwareBase = "Synth/peltosynth";

juce::String withTrailingSlash (const juce::String& url) { return url.endsWithChar ('/') ? url : url + "/"; }
} // namespace

PeltoUpdater::PeltoUpdater()
    : PeltoUpdater (Endpoints::firmwareBaseUrl(), defaultTempFolder())
{
}

PeltoUpdater::PeltoUpdater (const juce::String& base, const juce::File& temp, int networkTimeoutMs,
                            bool checkServerAtStart)
    : juce::Thread ("PeltoUpdateThread")
    , serverBase (withTrailingSlash (base))
    , tempFolder (temp)
    , fetcher (networkTimeoutMs)
    , runStartupCheck (checkServerAtStart)
{
    // The thread starts in the body, after every member is initialised. With checkServerAtStart,
    // the first job it takes is the startup check.
    startThread();
}

PeltoUpdater::~PeltoUpdater()
{
    signalThreadShouldExit();
    // The abort comes before notify and stopThread. stopThread(-1) waits with no time limit, so a
    // thread blocked in a network read would otherwise hold up destruction.
    fetcher.abort();
    notify();
    stopThread (-1);
    // Drops results not yet delivered, so no listener call is made through an updater that is
    // being destroyed.
    cancelPendingUpdate();
}

juce::File PeltoUpdater::defaultTempFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("PeltoApp")
        .getChildFile ("temp");
}

juce::String PeltoUpdater::firmwareUrlFor (const juce::String& base, const juce::String& version)
{
    return withTrailingSlash (base) + synthFirmwareBase + "_" + version + ".syx";
}

//==============================================================================
void PeltoUpdater::setListener (Listener* newListener)
{
    listener = newListener;
    // Clearing queued results here keeps answers meant for the old listener from reaching one set
    // later.
    if (listener == nullptr)
    {
        const juce::ScopedLock sl (resultLock);
        results.clear();
    }
}

void PeltoUpdater::post (std::function<void (Listener&)> result)
{
    {
        const juce::ScopedLock sl (resultLock);
        results.push_back (std::move (result));
    }
    triggerAsyncUpdate();
}

void PeltoUpdater::handleAsyncUpdate()
{
    std::deque<std::function<void (Listener&)>> ready;
    {
        const juce::ScopedLock sl (resultLock);
        // The queue is swapped out under the lock and the calls run outside it. The updater thread
        // can then keep posting while listener code runs.
        ready.swap (results);
    }
    for (auto& result : ready)
        if (listener != nullptr)
            result (*listener);
}

bool PeltoUpdater::isFirmwareUpdateAvailable (const juce::String& deviceVersion) const
{
    return PeltoProtocol::isUpdateAvailable (deviceVersion, getLatestFirmwareVersion());
}

//==============================================================================
void PeltoUpdater::requestFirmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion)
{
    {
        const juce::ScopedLock sl (stateLock);
        // Each request is queued on its own, duplicates included. Each reachable-server report
        // gets its own firmwareInfo answer.
        pendingReports.push_back ({ synthIdentity, deviceVersion });
    }
    notify();
}

void PeltoUpdater::startFirmwareUpdate (MidiOutputPort& port)
{
    {
        const juce::ScopedLock sl (outputLock);
        // The port is stored before runTransfer is set, so the thread never takes a transfer
        // without its port.
        output = &port;
    }
    {
        const juce::ScopedLock sl (stateLock);
        runTransfer = true;
    }
    notify();
}

void PeltoUpdater::forgetOutput (const MidiOutputPort& port)
{
    const juce::ScopedLock sl (outputLock);
    if (output == &port)
        output = nullptr;
}

juce::String PeltoUpdater::getLatestFirmwareVersion() const
{
    const juce::ScopedLock sl (stateLock);
    return latestSynthVersion;
}

bool PeltoUpdater::isServerReachable() const
{
    const juce::ScopedLock sl (stateLock);
    return serverReachable;
}

bool PeltoUpdater::isBusy() const
{
    {
        const juce::ScopedLock sl (resultLock);
        // Undelivered results count as busy, so a waiter sees idle only once the message thread
        // has taken them.
        if (!results.empty())
            return true;
    }
    const juce::ScopedLock sl (stateLock);
    // jobRunning stays true from the moment a job is taken until takeNextJob next finds nothing.
    // It covers the gap after a flag is cleared.
    return jobRunning || runTransfer || runStartupCheck || !pendingReports.empty();
}

//==============================================================================
// The thread stays alive between jobs: a request that arrives while another job
// runs is served right after it instead of waiting for some later start.
void PeltoUpdater::run()
{
    while (!threadShouldExit())
    {
        ReportRequest report;
        switch (takeNextJob (report))
        {
            case Job::transfer:
                transferFirmware();
                break;
            case Job::startupCheck:
                if (checkConnection())
                {
                    logToConsole ("[UPDATER] Getting latest Firmware Versions...");
                    fetchLatestVersions();
                }
                break;
            case Job::report:
                reportFirmwareInfo (report);
                break;
            case Job::none:
                // Sleeps until notify from a request or from the destructor. A notify sent while a
                // job runs leaves the thread's event signalled, so this wait returns at once and
                // the loop looks again.
                wait (-1);
                break;
        }
    }
}

PeltoUpdater::Job PeltoUpdater::takeNextJob (ReportRequest& report)
{
    const juce::ScopedLock sl (stateLock);
    // Set in the same locked step that clears a flag, so isBusy never sees every flag clear while
    // a job is about to start.
    jobRunning = true;

    if (runTransfer)
    {
        runTransfer = false;
        return Job::transfer;
    }
    if (runStartupCheck)
    {
        runStartupCheck = false;
        return Job::startupCheck;
    }
    if (!pendingReports.empty())
    {
        report = pendingReports.front();
        pendingReports.pop_front();
        return Job::report;
    }

    jobRunning = false;
    return Job::none;
}

bool PeltoUpdater::checkConnection()
{
    logToConsole ("[UPDATER] Checking connection to Kesto server...");
    // Only a 200 answer from serverBase counts as reachable. An abort makes the check fail.
    const bool reachable = fetcher.check (juce::URL (serverBase));

    if (reachable)
        logToConsole ("[UPDATER] Connection to Kesto server OK.");
    else if (!threadShouldExit())
        logToConsole ("[UPDATER] Unable to reach " + serverBase + ".");

    const juce::ScopedLock sl (stateLock);
    // serverReachable starts true, so isServerReachable reports true until the first check fails.
    serverReachable = reachable;
    return reachable;
}

void PeltoUpdater::fetchLatestVersions()
{
    const auto text = fetcher.fetchText (juce::URL (serverBase + synthVersionPath));
    // The version becomes part of a URL and a file name: anything but a plain
    // version number (an error page answered with 200, say) is refused here.
    const auto version = VersionNumber::fromVersionFile (text.value_or (juce::String()));
    const bool usable = version.isNotEmpty();
    {
        const juce::ScopedLock sl (stateLock);
        // A failed fetch clears the known version. A later transfer then stops in
        // downloadLatestFirmware instead of using an older version.
        latestSynthVersion = usable ? version : juce::String();
    }

    if (usable)
        logToConsole ("[UPDATER] Latest synth firmware version: " + version);
    else
        logToConsole ("[UPDATER] Get firmware version error!");
}

void PeltoUpdater::reportFirmwareInfo (const ReportRequest& request)
{
    // When the server can't be reached, no firmwareInfo is posted for this request.
    if (!checkConnection())
        return;

    // Read the server before taking the lock, so the UI never waits for the network.
    fetchLatestVersions();
    // latest and available both read the version this thread just stored. Only this thread writes
    // it, so the two agree.
    const auto latest = getLatestFirmwareVersion();
    const bool available = isFirmwareUpdateAvailable (request.deviceVersion);
    post ([request, latest, available] (Listener& l)
          { l.firmwareInfo (request.synthIdentity, request.deviceVersion, latest, available); });
}

//==============================================================================
void PeltoUpdater::transferFirmware()
{
    logToConsole ("[UPDATER] Getting latest firmware file...");
    downloadLatestFirmware();
    if (threadShouldExit())
        return;

    juce::File firmwareFile;
    {
        const juce::ScopedLock sl (stateLock);
        // downloadLatestFirmware sets this path even when the download fails, so an earlier
        // complete file of the same version is still used. When no version is known, the path is
        // left as it was.
        firmwareFile = synthFirmwareFile;
    }
    if (!firmwareFile.existsAsFile())
    {
        failTransfer ("[UPDATER] Error: Failed to open firmwareFile!");
        return;
    }

    juce::String problem;
    const auto image = FirmwareImage::load (firmwareFile, problem);
    if (!image.has_value())
    {
        failTransfer ("[UPDATER] Error: Invalid firmware file, " + problem + "!");
        return;
    }

    logToConsole ("[UPDATER] Got latest firmware file. Starting update...");

    // Progress counts raw bytes against the image total. For 1000 bytes in four 250-byte messages,
    // 25, 50, 75 and 100 are posted. A small message that doesn't raise the whole percent posts
    // nothing.
    juce::int64 bytesSent = 0;
    int lastPercent = 0;
    // The device takes no acknowledgement: a steady 5 ms between messages is its pace.
    TransferPacer pacer (messageIntervalSeconds);
    for (const auto& message : image->messages)
    {
        if (threadShouldExit())
            return;

        pacer.waitForNextSlot();
        if (!sendToBorrowedOutput (message))
        {
            failTransfer ("[UPDATER] Error: Midi Port dissapeared!");
            return;
        }

        bytesSent += message.getRawDataSize();
        const auto percent = (int)(bytesSent * 100 / image->totalBytes);
        if (percent > lastPercent)
        {
            post ([percent] (Listener& l) { l.updateProgress (percent); });
            lastPercent = percent;
        }
    }

    {
        const juce::ScopedLock sl (outputLock);
        // The port is let go after the last message, so the updater holds it no longer than the
        // transfer.
        output = nullptr;
    }
    logToConsole ("[UPDATER] Update Complete!");
    post ([] (Listener& l) { l.firmwareTransferFinished(); });
}

void PeltoUpdater::downloadLatestFirmware()
{
    const auto version = getLatestFirmwareVersion();
    // An empty version left by a failed fetch stops here, before synthFirmwareFile is touched.
    if (!VersionNumber::looksLikeVersion (version))
    {
        logToConsole ("[UPDATER] Error: No latest firmware version known!");
        return;
    }

    const auto url = firmwareUrlFor (serverBase, version);
    // The local name is the URL's last segment, such as peltosynth_1.2.3.syx, inside tempFolder.
    const auto target = tempFolder.getChildFile (url.fromLastOccurrenceOf ("/", false, false));
    {
        // A complete file of this version from an earlier download is still good
        // if this one fails: files only ever appear whole under their own name.
        const juce::ScopedLock sl (stateLock);
        synthFirmwareFile = target;
    }

    juce::String problem;
    // Failures are only logged here. transferFirmware learns the outcome by whether the file
    // exists.
    switch (fetcher.download (juce::URL (url), target, problem))
    {
        case WebFetcher::DownloadResult::done:
            break;
        case WebFetcher::DownloadResult::noAnswer:
            logToConsole ("Error creating input stream from URL!");
            break;
        case WebFetcher::DownloadResult::incomplete:
            logToConsole ("[UPDATER] Error: Firmware download incomplete!");
            break;
        case WebFetcher::DownloadResult::cannotWrite:
            logToConsole (problem);
            break;
    }
}

void PeltoUpdater::failTransfer (const juce::String& logLine)
{
    logToConsole (logLine);
    // A progress of -1 tells the listener that the transfer failed.
    post ([] (Listener& l) { l.updateProgress (-1); });
}

bool PeltoUpdater::sendToBorrowedOutput (const juce::MidiMessage& message)
{
    // Holding outputLock across the send is what lets forgetOutput wait for a send in progress.
    const juce::ScopedLock sl (outputLock);
    if (output == nullptr)
        return false;
    output->sendMessageNow (message);
    // The tap is called under the same lock, so once setTrafficTap returns, the previous tap is no
    // longer called.
    if (trafficTap != nullptr)
        trafficTap->midiTraffic (MidiTrafficTap::Direction::out, output->getName(), {}, message);
    return true;
}

void PeltoUpdater::setTrafficTap (MidiTrafficTap* tap)
{
    const juce::ScopedLock sl (outputLock);
    trafficTap = tap;
}
