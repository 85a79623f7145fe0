/*
 * Tests PeltoUpdater against a local HTTP server. It covers the start-up check of the server and
 * version file, the per-device update reports, and the download, checking and playback of a
 * firmware image to a recording output port. The fixture serves version 1.3 and an image built by
 * firmwareImage. Tests wait for the updater to go idle before reading results, because the updater
 * works in the background and posts its reports back. Progress goes to a recording owner, where -1
 * marks failure and 100 completion, and downloads land in a scratch folder removed after each
 * test.
 */
#include "update/PeltoUpdater.h"
#include "UpdateTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"
#include "update/FirmwareImage.h"

#include <gtest/gtest.h>

using testing_support::LocalHttpServer;
using testing_support::pumpUntil;
using namespace update_tests;

namespace
{
const juce::String firmwarePath ("firmware/Synth/peltosynth_1.3.syx");

struct UpdaterFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning()) << "python3 could not start the test server";
        server.writeFile ("firmware/Synth/VERSION", "1.3\n");
        // The default image; the transfer test expects progress 33, 66, 100 from it, one step per
        // message, so the first argument is the message count.
        serveFirmware (firmwareImage (3, 100));
    }

    void TearDown() override { tempFolder.deleteRecursively(); }

    void serveFirmware (const juce::MemoryBlock& image)
    {
        server.writeFile (firmwarePath, image.getData(), image.getSize());
    }

    // An empty base means the local server's firmware/ folder; each updater reports to owner and
    // downloads into tempFolder.
    std::unique_ptr<PeltoUpdater> makeUpdater (const juce::String& base = {}, int timeoutMs = 3000)
    {
        auto updater =
            std::make_unique<PeltoUpdater> (base.isEmpty() ? server.url ("firmware/") : base, tempFolder, timeoutMs);
        updater->setListener (&owner);
        return updater;
    }

    // Pumps the message loop until the updater says it is not busy, for up to 20 s; tests read
    // results only after this.
    static bool waitUntilIdle (PeltoUpdater& updater)
    {
        return pumpUntil ([&] { return !updater.isBusy(); }, 20000);
    }

    // True when the lines appear in this order (other lines may come between).
    bool loggedInOrder (const juce::StringArray& expected)
    {
        // next points at the first expected line not yet seen; for expected {A, C} over the log A,
        // B, C it becomes 1 at A and 2 at C, so the result is true.
        int next = 0;
        for (const auto& line : log.lines())
            if (next < expected.size() && line == expected[next])
                ++next;
        return next == expected.size();
    }

    LogCapture log;
    LocalHttpServer server;
    RecordingOwner owner;
    RecordingOutputPort port;
    juce::File tempFolder = scratchFolder ("pelto-updater-test");
};

// Parses an image the test built itself, so the result is used without checking has_value.
std::vector<juce::MidiMessage> messagesOf (const juce::MemoryBlock& image)
{
    juce::String problem;
    return FirmwareImage::parse (image.getData(), image.getSize(), problem)->messages;
}

// Compares message counts first, then each message's size and raw bytes.
bool sameMessages (const std::vector<juce::MidiMessage>& a, const std::vector<juce::MidiMessage>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].getRawDataSize() != b[i].getRawDataSize() ||
            memcmp (a[i].getRawData(), b[i].getRawData(), (size_t)a[i].getRawDataSize()) != 0)
            return false;
    return true;
}
} // namespace

TEST_F (UpdaterFixture, StartupCheckLearnsTheLatestVersion)
{
    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));

    EXPECT_EQ (updater->getLatestFirmwareVersion(), "1.3");
    EXPECT_TRUE (updater->isServerReachable());
    EXPECT_TRUE (loggedInOrder (
        { "[UPDATER] Checking connection to Kesto server...", "[UPDATER] Connection to Kesto server OK.",
          "[UPDATER] Getting latest Firmware Versions...", "[UPDATER] Latest synth firmware version: 1.3" }))
        << log.lines().joinIntoString ("\n");
}

TEST_F (UpdaterFixture, StartupCheckWithoutServerLogsTheAddressAndLearnsNothing)
{
    // No server answers at this address: the check stops after the connection step, so the version
    // stays empty and the version step is never logged.
    auto updater = makeUpdater ("http://127.0.0.1:9/firmware/");
    ASSERT_TRUE (waitUntilIdle (*updater));

    EXPECT_TRUE (loggedInOrder ({ "[UPDATER] Checking connection to Kesto server...",
                                  "[UPDATER] Unable to reach http://127.0.0.1:9/firmware/." }));
    EXPECT_FALSE (log.contains ("[UPDATER] Getting latest Firmware Versions..."));
    EXPECT_FALSE (updater->isServerReachable());
    EXPECT_EQ (updater->getLatestFirmwareVersion(), "");
}

TEST_F (UpdaterFixture, OnlyAPlainVersionNumberIsTakenFromTheVersionFile)
{
    struct Case
    {
        const char* content;
        const char* behaviour;
        const char* expected; // "" : "[UPDATER] Get firmware version error!"
    };
    // Only a bare dotted number is taken, after trailing line breaks are trimmed ("2.10\n\n" gives
    // 2.10). Path pieces, a suffix, an HTTP error, HTML, an empty, cut or stalled answer all give
    // the error line and an empty version.
    const Case cases[] = {
        { "1.3\r\n", "", "1.3" }, { "2.10\n\n", "", "2.10" },  { "1.3\n", "404", "" },   { "1.3\n", "html", "" },
        { "1.3\n", "empty", "" }, { "1.3\n", "truncate", "" }, { "\n", "", "" },         { "../../1.3\n", "", "" },
        { "1.3/x\n", "", "" },    { "1.3 beta\n", "", "" },    { "1.3\n", "stall", "" }, { "1.3\n", "stall-body", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.content).quoted() + " " + c.behaviour);
        server.writeFile ("firmware/Synth/VERSION", c.content);
        server.setBehaviour ("firmware/Synth/VERSION", c.behaviour);

        // A fresh capture for each case, so the expected line must come from this case's updater.
        LogCapture caseLog;
        auto updater = makeUpdater();
        ASSERT_TRUE (waitUntilIdle (*updater));

        EXPECT_EQ (updater->getLatestFirmwareVersion(), c.expected);
        const juce::String expectedLine = juce::String (c.expected).isEmpty()
                                              ? "[UPDATER] Get firmware version error!"
                                              : "[UPDATER] Latest synth firmware version: " + juce::String (c.expected);
        EXPECT_TRUE (caseLog.contains (expectedLine)) << caseLog.lines().joinIntoString ("\n");
    }
}

TEST_F (UpdaterFixture, ReportsEachRequestedDeviceOnTheMessageThread)
{
    auto updater = makeUpdater();
    // Asked while the start-up check may still run: served right after it.
    updater->requestFirmwareInfo ("0", "1.2");
    updater->requestFirmwareInfo ("1", "1.3");
    updater->requestFirmwareInfo ("2", "1.10");
    updater->requestFirmwareInfo ("3", "1.2.9");
    ASSERT_TRUE (waitUntilIdle (*updater));

    const auto reports = owner.reports();
    ASSERT_EQ (reports.size(), 4u);
    // Each is compared with the latest 1.3 by parts: 1.2 and 1.2.9 are older, so an update is
    // offered; 1.3 is equal and 1.10 is newer, since 10 > 3, so none is offered.
    const std::pair<const char*, bool> expected[] = {
        { "1.2", true }, { "1.3", false }, { "1.10", false }, { "1.2.9", true }
    };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // The identity string passed to requestFirmwareInfo comes back as the device index.
        EXPECT_EQ (reports[(size_t)i].deviceIndex, i);
        EXPECT_EQ (reports[(size_t)i].deviceVersion, expected[i].first);
        EXPECT_EQ (reports[(size_t)i].latestVersion, "1.3");
        EXPECT_EQ (reports[(size_t)i].updateAvailable, expected[i].second);
        EXPECT_TRUE (reports[(size_t)i].onMessageThread);
    }
}

TEST_F (UpdaterFixture, NoReportWhenTheServerCannotBeReached)
{
    // With no server there is no report at all, not even one with an empty version.
    auto updater = makeUpdater ("http://127.0.0.1:9/firmware/");
    updater->requestFirmwareInfo ("0", "1.2");
    ASSERT_TRUE (waitUntilIdle (*updater));
    EXPECT_TRUE (owner.reports().empty());
}

TEST_F (UpdaterFixture, TransferPlaysTheImageUnchangedAndReportsEachStepOnce)
{
    const auto image = firmwareImage (3, 100);
    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));

    updater->startFirmwareUpdate (port);
    ASSERT_TRUE (pumpUntil ([&] { return owner.finishedCount == 1; }, 20000));

    EXPECT_TRUE (sameMessages (port.sent(), messagesOf (image)));
    // Three messages give progress in thirds, rounded down: 33, 66, then 100.
    EXPECT_EQ (owner.progress(), (std::vector<int> { 33, 66, 100 }));
    EXPECT_TRUE (owner.finishedOnMessageThread);
    EXPECT_TRUE (
        loggedInOrder ({ "[UPDATER] Getting latest firmware file...",
                         "[UPDATER] Got latest firmware file. Starting update...", "[UPDATER] Update Complete!" }));
    EXPECT_TRUE (server.requestedPaths().contains ("/" + firmwarePath));
    // The downloaded file stays in the temp folder under its versioned name.
    EXPECT_TRUE (tempFolder.getChildFile ("peltosynth_1.3.syx").existsAsFile());
}

TEST_F (UpdaterFixture, ARevokedPortIsNeverSentToAndTheTransferCanStartAgain)
{
    // 300 messages, so the transfer is still running when the port is revoked, after at least two
    // reports and more than five further messages.
    const auto image = firmwareImage (300, 10);
    serveFirmware (image);
    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));

    updater->startFirmwareUpdate (port);
    ASSERT_TRUE (pumpUntil ([&] { return owner.progress().size() >= 2; }, 20000));

    RecordingOutputPort otherPort;
    updater->forgetOutput (otherPort); // not the borrowed port: the transfer goes on
    const auto sentBefore = port.count();
    ASSERT_TRUE (pumpUntil ([&] { return port.count() > sentBefore + 5; }, 20000));

    // From here on the updater must not touch port, so the count taken right after this call must
    // be final.
    updater->forgetOutput (port);
    const auto sentAtRevoke = port.count();

    ASSERT_TRUE (pumpUntil ([&] { return !owner.progress().empty() && owner.progress().back() == -1; }, 20000));
    ASSERT_TRUE (waitUntilIdle (*updater));
    EXPECT_EQ (port.count(), sentAtRevoke) << "nothing is sent after forgetOutput returned";
    // Fewer than all 300 messages went out, so the revoke cut the transfer short instead of
    // arriving after it had ended.
    EXPECT_LT (sentAtRevoke, 300u);
    EXPECT_TRUE (log.contains ("[UPDATER] Error: Midi Port dissapeared!"));
    EXPECT_EQ (owner.finishedCount, 0);

    RecordingOutputPort secondPort;
    // After the error, the same updater takes a new port and plays the whole image.
    updater->startFirmwareUpdate (secondPort);
    ASSERT_TRUE (pumpUntil ([&] { return owner.finishedCount == 1; }, 20000));
    EXPECT_TRUE (sameMessages (secondPort.sent(), messagesOf (image)));
    EXPECT_EQ (owner.progress().back(), 100);
}

TEST_F (UpdaterFixture, ADamagedImageIsRefusedBeforeTheFirstByte)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock image;
        const char* behaviour;
    };
    // Three images damaged in place: one cut by a byte so it lacks its final 0xF7, one with 0x90
    // written inside a message, and one whose first byte is not 0xF0.
    auto withoutLastByte = firmwareImage (3, 100);
    withoutLastByte.setSize (withoutLastByte.getSize() - 1);
    auto statusInside = firmwareImage (3, 100);
    statusInside[150] = (char)0x90;
    auto junkFirst = firmwareImage (3, 100);
    junkFirst[0] = 0x01;

    const Case cases[] = {
        { "ends without 0xF7", withoutLastByte, "" },       { "status byte inside a message", statusInside, "" },
        { "no 0xF0 at the start", junkFirst, "" },          { "empty body", firmwareImage (3, 100), "empty" },
        { "an HTML page", firmwareImage (3, 100), "html" },
    };

    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        serveFirmware (c.image);
        server.setBehaviour (firmwarePath, c.behaviour);
        // One owner collects progress across all cases, so only the reports after this mark are
        // compared, and they must be exactly one -1.
        const auto reportsBefore = owner.progress().size();
        LogCapture caseLog;

        updater->startFirmwareUpdate (port);
        ASSERT_TRUE (waitUntilIdle (*updater));

        const auto progress = owner.progress();
        EXPECT_EQ (std::vector<int> (progress.begin() + (long)reportsBefore, progress.end()), std::vector<int> { -1 });
        // port is shared by every case and must stay empty: the image is checked before anything
        // is sent.
        EXPECT_EQ (port.count(), 0u);
        EXPECT_TRUE (caseLog.containsStartingWith ("[UPDATER] Error: Invalid firmware file"))
            << caseLog.lines().joinIntoString ("\n");
        EXPECT_FALSE (caseLog.contains ("[UPDATER] Got latest firmware file. Starting update..."));
    }
    EXPECT_EQ (owner.finishedCount, 0);
}

TEST_F (UpdaterFixture, AFailedDownloadWithoutAnEarlierFileReportsAnError)
{
    server.setBehaviour (firmwarePath, "404");
    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));

    updater->startFirmwareUpdate (port);
    ASSERT_TRUE (waitUntilIdle (*updater));

    EXPECT_TRUE (
        loggedInOrder ({ "Error creating input stream from URL!", "[UPDATER] Error: Failed to open firmwareFile!" }));
    EXPECT_EQ (owner.progress(), std::vector<int> { -1 });
    EXPECT_EQ (port.count(), 0u);
    // A failed download with no earlier file leaves nothing in the folder.
    EXPECT_FALSE (tempFolder.getChildFile ("peltosynth_1.3.syx").exists());
}

TEST_F (UpdaterFixture, ACutShortDownloadKeepsAndPlaysTheEarlierCompleteFile)
{
    const auto earlier = firmwareImage (2, 50);
    // A complete image with the same versioned name is already in the temp folder before the
    // updater starts.
    tempFolder.getChildFile ("peltosynth_1.3.syx").replaceWithData (earlier.getData(), earlier.getSize());
    server.setBehaviour (firmwarePath, "truncate");
    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));

    updater->startFirmwareUpdate (port);
    ASSERT_TRUE (pumpUntil ([&] { return owner.finishedCount == 1; }, 20000));

    // The cut download is reported but not used: the earlier file is played, and it is the only
    // file left in the folder.
    EXPECT_TRUE (log.contains ("[UPDATER] Error: Firmware download incomplete!"));
    EXPECT_TRUE (sameMessages (port.sent(), messagesOf (earlier)));
    EXPECT_EQ (tempFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no partial file is left";
}

TEST_F (UpdaterFixture, NoVersionKnownMeansNoDownload)
{
    // With no latest version known there is no file name to ask for, so no .syx path is ever
    // requested and the update fails at once.
    server.setBehaviour ("firmware/Synth/VERSION", "404");
    auto updater = makeUpdater();
    ASSERT_TRUE (waitUntilIdle (*updater));

    updater->startFirmwareUpdate (port);
    ASSERT_TRUE (waitUntilIdle (*updater));

    EXPECT_FALSE (server.requestedPaths().joinIntoString (" ").contains (".syx"));
    EXPECT_EQ (owner.progress(), std::vector<int> { -1 });
    EXPECT_EQ (port.count(), 0u);
}

TEST_F (UpdaterFixture, ASilentFirmwareServerIsGivenUpOnWithAnError)
{
    for (const auto* behaviour : { "stall", "stall-body" })
    {
        SCOPED_TRACE (behaviour);
        server.setBehaviour (firmwarePath, behaviour);
        LogCapture caseLog;
        RecordingOwner caseOwner;
        RecordingOutputPort casePort;
        // Built directly with a 1.5 s timeout so the silent server is given up on quickly; each
        // behaviour gets its own owner and port, so progress and counts stay separate.
        auto updater = std::make_unique<PeltoUpdater> (server.url ("firmware/"), tempFolder, 1500);
        updater->setListener (&caseOwner);
        ASSERT_TRUE (waitUntilIdle (*updater));

        updater->startFirmwareUpdate (casePort);
        ASSERT_TRUE (waitUntilIdle (*updater));

        EXPECT_EQ (caseOwner.progress(), std::vector<int> { -1 });
        EXPECT_EQ (casePort.count(), 0u);
        // No headers at all, or headers and then silence.
        EXPECT_TRUE (caseLog.contains ("Error creating input stream from URL!") ||
                     caseLog.contains ("[UPDATER] Error: Firmware download incomplete!"))
            << caseLog.lines().joinIntoString ("\n");
        EXPECT_TRUE (caseLog.contains ("[UPDATER] Error: Failed to open firmwareFile!"));
        EXPECT_EQ (tempFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "no partial file";

        // The next answer is a good one: the same updater installs it.
        server.setBehaviour (firmwarePath, "");
        updater->startFirmwareUpdate (casePort);
        ASSERT_TRUE (pumpUntil ([&] { return caseOwner.finishedCount == 1; }, 20000));
        EXPECT_EQ (caseOwner.progress().back(), 100);
        // Cleared so the next behaviour starts with an empty folder, as its no-partial-file check
        // expects.
        tempFolder.deleteRecursively();
    }
}

TEST_F (UpdaterFixture, StoppingDuringAStalledDownloadReturnsPromptly)
{
    for (const auto* behaviour : { "stall", "stall-body" })
    {
        SCOPED_TRACE (behaviour);
        server.setBehaviour (firmwarePath, behaviour);
        auto updater = makeUpdater ({}, 60000);
        ASSERT_TRUE (waitUntilIdle (*updater));

        const auto requestsBefore = server.requestedPaths().size();
        updater->startFirmwareUpdate (port);
        // Waits until the firmware request has reached the server, then a little longer, so the
        // reset below meets a download in progress.
        ASSERT_TRUE (pumpUntil ([&] { return server.requestedPaths().size() > requestsBefore; }, 20000));
        juce::Thread::sleep (200);

        const auto start = juce::Time::getMillisecondCounter();
        updater.reset();
        // The server stays silent for 30 s and the timeout is 60 s: only the abort ends it this soon.
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u);
        EXPECT_EQ (port.count(), 0u);
    }
}

TEST (PeltoUpdater, FirmwareAddressIsTheBaseFollowedByTheVersionedFileName)
{
    // A trailing slash on the base is optional: both forms give the base, then Synth/, then the
    // file name with the version in it.
    EXPECT_EQ (PeltoUpdater::firmwareUrlFor ("https://example.com/fw/", "1.3"),
               "https://example.com/fw/Synth/peltosynth_1.3.syx");
    EXPECT_EQ (PeltoUpdater::firmwareUrlFor ("https://example.com/fw", "2.10"),
               "https://example.com/fw/Synth/peltosynth_2.10.syx");
}

TEST (PeltoUpdater, DefaultDownloadFolderIsTheApplicationDataTempFolder)
{
    const auto expected =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName() + "/PeltoApp/temp";
    EXPECT_EQ (PeltoUpdater::defaultTempFolder().getFullPathName(), expected);
}
