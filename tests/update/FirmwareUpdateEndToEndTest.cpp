/*
 * Runs the whole firmware update against simulated parts. A local HTTP server holds the version
 * file and a built image, and virtual MIDI ports link the device manager to a synth simulator. The
 * test itself drives the steps the wizard would take. The first test follows a good transfer
 * through reboot and re-identification with the new version. The second makes the simulator vanish
 * partway through and expects an error report while the manager stays in its update mode. Each
 * test works in a scratch folder, which it deletes after the manager's scope has closed.
 */
#include "UpdateTestSupport.h"
#include "device/PeltoManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/SynthFirmware.h"
#include "sim/VirtualMidiPorts.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"
#include "update/PeltoUpdater.h"

#include <gtest/gtest.h>

#include <mutex>

using testing_support::LocalHttpServer;
using testing_support::pumpUntil;

namespace
{
// The device manager and an updater on the test server, with the reports this
// test looks at; the manager's 500 ms tick runs as in the program.
class UpdatingManager final : public DeviceEvents
{
public:
    // One firmwareInfo report, with the synth identity turned into the manager's device index at
    // the moment of the report.
    struct Info
    {
        int deviceIndex;
        juce::String deviceVersion, latestVersion;
        bool updateAvailable;
    };

    // link is handed the updater's address, so updater must be built first; the member order below
    // (updater, then link) gives that order, and link is destroyed before updater.
    UpdatingManager (MidiPortSystem& ports, const juce::String& serverUrl, const juce::File& folder)
        : updater (serverUrl, folder.getChildFile ("PeltoApp/temp"))
        , link (ports, *this, &updater)
    {
    }

    void devicesRenumbered (const juce::Array<int>&) override {}
    // Kept in an atomic so the wait lambdas can read it without the mutex; the first test waits
    // for it to rise past the value taken before the transfer.
    void deviceIdentified (const juce::Array<int>&, const juce::String&) override { ++identifications; }
    void deviceRemoved (int) override {}

    void firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                       const juce::String& latestVersion, bool updateAvailable) override
    {
        // infos and progressValues are only touched under this mutex, both here and in the readers
        // below.
        const std::lock_guard<std::mutex> guard (mutex);
        infos.push_back ({ link.findIdentifiedDevice (synthIdentity), deviceVersion, latestVersion, updateAvailable });
    }

    void updateProgress (int percent) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        progressValues.push_back (percent);
    }

    // True if any report so far paired this device version with a latest version of 1.3 and the
    // given flag, e.g. ("1.0", true) before the update and ("1.3", false) after it.
    bool reported (const juce::String& deviceVersion, bool updateAvailable)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        for (const auto& info : infos)
            if (info.deviceVersion == deviceVersion && info.latestVersion == "1.3" &&
                info.updateAvailable == updateAvailable)
                return true;
        return false;
    }

    // Returns a copy, so the caller can look at it after the lock is released.
    std::vector<int> progress()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return progressValues;
    }

    std::atomic<int> identifications { 0 };
    PeltoUpdater updater;
    PeltoManager link;

private:
    std::mutex mutex;
    std::vector<Info> infos;
    std::vector<int> progressValues;
};

} // namespace

TEST (FirmwareUpdateEndToEnd, ASynthInUpdateModeTakesTheImageRebootsAndIsIdentifiedWithTheNewVersion)
{
    LocalHttpServer server;
    ASSERT_TRUE (server.isRunning()) << "python3 could not start the test server";
    server.writeFile ("firmware/Synth/VERSION", "1.3\n");
    const auto image = SynthFirmware::build (1, 3);
    server.writeFile ("firmware/Synth/peltosynth_1.3.syx", image.getData(), image.getSize());

    const auto folder = update_tests::scratchFolder ("pelto-update-e2e");
    update_tests::LogCapture log;
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports);
    {
        // Scoped so the manager and its updater are destroyed before the scratch folder is
        // deleted.
        UpdatingManager manager (ports, server.url ("firmware/"), folder);

        // Identified with its old firmware; the settings page would offer the update.
        ASSERT_TRUE (pumpUntil ([&] { return manager.updater.getLatestFirmwareVersion() == "1.3"; }, 20000));
        ASSERT_TRUE (pumpUntil ([&] { return manager.reported ("1.0", true); }, 20000));

        // The wizard's part: update mode, the synth restarted in its update mode, its port chosen.
        manager.link.enterUpdateMode();
        // Only after the simulator switches does the updater port name appear among the manager's
        // inputs, which the next wait polls for.
        synth.enterUpdateMode();
        ASSERT_TRUE (
            pumpUntil ([&] { return manager.link.getInputPortNames().contains ("Pelto Synth Updater"); }, 20000));
        auto* updatePort = manager.link.findOutputToLend ("Pelto Synth Updater");
        ASSERT_NE (updatePort, nullptr);
        // Taken before the transfer, so the later wait is met only by an identification that
        // follows the reboot.
        const int identifiedBefore = manager.identifications;
        manager.updater.startFirmwareUpdate (*updatePort);

        // 100 is the last progress step of a completed transfer; if it never comes, the captured
        // log is printed.
        ASSERT_TRUE (pumpUntil ([&] { return !manager.progress().empty() && manager.progress().back() == 100; }, 30000))
            << log.lines().joinIntoString ("\n");
        EXPECT_TRUE (pumpUntil ([&] { return synth.getFirmwareVersion() == "1.3"; }, 20000))
            << synth.getUpdateProblem();

        // Rebooted under its normal ports, found again by the repeated handshakes.
        ASSERT_TRUE (pumpUntil ([&] { return manager.identifications > identifiedBefore; }, 30000))
            << log.lines().joinIntoString ("\n");
        ASSERT_TRUE (pumpUntil ([&] { return manager.reported ("1.3", false); }, 20000));
        EXPECT_FALSE (manager.link.isInUpdateMode());

        const auto progress = manager.progress();
        // Progress must never go backwards and must hold no -1, the value the second test waits
        // for as its error report.
        EXPECT_TRUE (std::is_sorted (progress.begin(), progress.end()));
        EXPECT_EQ (std::count (progress.begin(), progress.end(), -1), 0);
        EXPECT_TRUE (log.contains ("[UPDATER] Update Complete!"));
    }
    folder.deleteRecursively();
}

TEST (FirmwareUpdateEndToEnd, ASynthUnpluggedMidTransferEndsItWithAnError)
{
    LocalHttpServer server;
    ASSERT_TRUE (server.isRunning()) << "python3 could not start the test server";
    server.writeFile ("firmware/Synth/VERSION", "1.3\n");
    // Built with two extra arguments; the simulator below vanishes after 20 messages, and the test
    // expects that to happen partway through this image.
    const auto image = SynthFirmware::build (1, 3, 400, 64);
    server.writeFile ("firmware/Synth/peltosynth_1.3.syx", image.getData(), image.getSize());

    const auto folder = update_tests::scratchFolder ("pelto-update-e2e");
    update_tests::LogCapture log;
    VirtualMidiPorts ports;
    PeltoSynthSimulator synth (ports);
    {
        UpdatingManager manager (ports, server.url ("firmware/"), folder);
        ASSERT_TRUE (pumpUntil ([&] { return manager.updater.getLatestFirmwareVersion() == "1.3"; }, 20000));

        manager.link.enterUpdateMode();
        synth.enterUpdateMode();
        // The fault is set before the transfer starts, while the simulator is already in its
        // update mode.
        PeltoSynthSimulator::Misbehaviour faults;
        faults.disappearAfterMessages = 20;
        synth.setMisbehaviour (faults);
        ASSERT_TRUE (
            pumpUntil ([&] { return manager.link.getInputPortNames().contains ("Pelto Synth Updater"); }, 20000));
        auto* updatePort = manager.link.findOutputToLend ("Pelto Synth Updater");
        ASSERT_NE (updatePort, nullptr);
        manager.updater.startFirmwareUpdate (*updatePort);

        // -1 is the progress value that reports a failed transfer.
        ASSERT_TRUE (pumpUntil ([&] { return !manager.progress().empty() && manager.progress().back() == -1; }, 30000))
            << log.lines().joinIntoString ("\n");
        EXPECT_TRUE (log.contains ("[UPDATER] Error: Midi Port dissapeared!"));
        // The synth keeps its old version, and the manager is not taken out of update mode by the
        // failure.
        EXPECT_EQ (synth.getFirmwareVersion(), "1.0");
        EXPECT_TRUE (manager.link.isInUpdateMode()) << "the wizard decides what happens next";
    }
    folder.deleteRecursively();
}
