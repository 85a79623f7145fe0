/*
 * Drives FirmwareUpdateSequence with a fake device link and a fake firmware service, checking its
 * stages from waiting for an update port, through transfer and reboot, to finished or failed. The
 * sequence polls the fake's port list on its own timer, so the tests change that list and pump the
 * message loop until the stage moves. Progress and identification reports are fed in directly.
 * Each failure path must end with the devices out of update mode, the failure text set and no port
 * still lent.
 */
#include "update/FirmwareUpdateSequence.h"
#include "UpdateTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using testing_support::pumpUntil;
using update_tests::RecordingOutputPort;

namespace
{
// The device link as the sequence sees it: port names the test changes, one output to lend.
class FakeDevices final : public UpdateModeControl
{
public:
    void enterUpdateMode() override { inUpdateMode = true; }
    // Only this way out of update mode is counted; the good path must leave through
    // leaveUpdateModeAfterTransfer, which the first test checks by expecting givenBack to stay 0.
    void leaveUpdateMode() override
    {
        inUpdateMode = false;
        ++givenBack;
    }
    void leaveUpdateModeAfterTransfer() override { inUpdateMode = false; }
    int countPeltoDevices() const override { return 0; }
    juce::StringArray getInputPortNames() const override { return ports; }
    // Lends the one recorded output, but only while the asked-for name is in the current port
    // list.
    MidiOutputPort* findOutputToLend (const juce::String& name) override
    {
        return ports.contains (name) ? &output : nullptr;
    }

    juce::StringArray ports;
    RecordingOutputPort output;
    bool inUpdateMode = false;
    int givenBack = 0;
};

class FakeFirmware final : public FirmwareService
{
public:
    void setListener (Listener*) override {}
    void requestFirmwareInfo (const juce::String&, const juce::String&) override {}
    // lent records the port the sequence handed over; forgetOutput clears it only for that same
    // port, so the last check of the failure test shows whether the sequence took it back.
    void startFirmwareUpdate (MidiOutputPort& port) override { lent = &port; }
    void forgetOutput (const MidiOutputPort& port) override
    {
        if (lent == &port)
            lent = nullptr;
    }
    juce::String getLatestFirmwareVersion() const override { return "1.1"; }
    bool isServerReachable() const override { return true; }
    // Any version other than 1.1 counts as having an update.
    bool isFirmwareUpdateAvailable (const juce::String& version) const override { return version != "1.1"; }

    MidiOutputPort* lent = nullptr;
};

struct Sequence
{
    Sequence()
    {
        devices.ports = { "Pelto Synth In 1", "Pelto Synth In 2", "Keyboard" };
        // In 2 is the synth being updated; start also puts the devices into update mode, as the
        // first test checks.
        sequence.start ("Pelto Synth In 2");
    }

    FakeDevices devices;
    FakeFirmware firmware;
    FirmwareUpdateSequence sequence { devices, firmware, { 400, 400, 400, 400 } };
};

using Stage = FirmwareUpdateSequence::Stage;
} // namespace

TEST (FirmwareUpdateSequenceTest, FindsTheSynthInItsUpdateModeAndWaitsForItsReboot)
{
    Sequence s;
    EXPECT_TRUE (s.devices.inUpdateMode);
    EXPECT_EQ (s.sequence.getStage(), Stage::waitingForUpdatePort);

    // Still on its usual port: not yet in its update mode.
    testing_support::pumpFor (2 * FirmwareUpdateSequence::tickMs);
    EXPECT_EQ (s.firmware.lent, nullptr);

    // In 2 is gone and the updater name appears, so on a later tick the sequence lends the output
    // and starts the transfer.
    s.devices.ports = { "Pelto Synth In 1", "Keyboard", "Pelto Synth Updater" };
    ASSERT_TRUE (pumpUntil ([&] { return s.sequence.getStage() == Stage::transferring; }));
    EXPECT_EQ (s.firmware.lent, &s.devices.output);
    EXPECT_EQ (s.sequence.getUpdatePort(), "Pelto Synth Updater");

    // Reaching 100 is what moves the stage on to waitingForReboot.
    for (int percent : { 1, 50, 100 })
        s.sequence.transferProgress (percent);
    EXPECT_EQ (s.sequence.getStage(), Stage::waitingForReboot);

    // The other synth is identified anew after the transfer: that is not the reboot.
    s.sequence.synthIdentified ("Pelto Synth In 1");
    EXPECT_EQ (s.sequence.getStage(), Stage::waitingForReboot);
    s.sequence.synthIdentified ("Pelto Synth In 2");
    EXPECT_EQ (s.sequence.getStage(), Stage::finished);
    EXPECT_EQ (s.devices.givenBack, 0) << "the link leaves the update mode itself after a transfer";
}

TEST (FirmwareUpdateSequenceTest, ASynthBackInUpdateModeUnderItsUsualNameCountsOnceItWasGone)
{
    Sequence s;
    // In 2 must be missing for at least one poll; when it comes back under the same name, it is
    // taken as the update port.
    s.devices.ports = { "Pelto Synth In 1", "Keyboard" };
    testing_support::pumpFor (2 * FirmwareUpdateSequence::tickMs);
    s.devices.ports = { "Pelto Synth In 1", "Keyboard", "Pelto Synth In 2" };
    ASSERT_TRUE (pumpUntil ([&] { return s.sequence.getStage() == Stage::transferring; }));
    EXPECT_EQ (s.sequence.getUpdatePort(), "Pelto Synth In 2");
}

TEST (FirmwareUpdateSequenceTest, EachFailureGivesTheDevicesBackWithTheWizardsWords)
{
    struct Case
    {
        const char* name;
        std::function<void (Sequence&)> fault;
        const char* message;
    };
    // Brings a fresh sequence to the transfer stage with some progress reported, the shared start
    // of the faults that happen mid-transfer.
    const auto toTransfer = [] (Sequence& s)
    {
        s.devices.ports = { "Pelto Synth In 1", "Pelto Synth Updater" };
        ASSERT_TRUE (pumpUntil ([&] { return s.sequence.getStage() == Stage::transferring; }));
        s.sequence.transferProgress (10);
    };
    for (const auto& c :
         {
             Case { "unplugged mid-transfer",
                    [&] (Sequence& s)
                    {
                        toTransfer (s);
                        s.sequence.transferProgress (-1);
                    },
                    FirmwareUpdateSequence::disconnectedMessage },
             Case { "no reboot",
                    [&] (Sequence& s)
                    {
                        toTransfer (s);
                        s.sequence.transferProgress (100);
                        s.firmware.lent = nullptr; // the updater lets the port go at the end of a transfer
                    },
                    FirmwareUpdateSequence::noRebootMessage },
             Case { "never in its update mode", [] (Sequence&) {},
                    "NO PELTO DEVICE IN ITS UPDATE MODE WAS FOUND. PLEASE RESTART PROCESS" },
             Case { "stopped (Ctrl+C) mid-transfer",
                    [&] (Sequence& s)
                    {
                        toTransfer (s);
                        // The reason given to cancel shows up upper-cased in the failure text, so
                        // "Ctrl+C" becomes "CTRL+C".
                        s.sequence.cancel ("Ctrl+C");
                    },
                    "THE UPDATE WAS STOPPED: CTRL+C" },
         })
    {
        Sequence s;
        c.fault (s);
        // Waited for rather than checked at once, since some failures are only reached on a later
        // tick.
        ASSERT_TRUE (pumpUntil ([&] { return s.sequence.isOver(); })) << c.name;
        EXPECT_EQ (s.sequence.getStage(), Stage::failed) << c.name;
        EXPECT_EQ (s.sequence.getFailure(), juce::String (c.message)) << c.name;
        EXPECT_FALSE (s.devices.inUpdateMode) << c.name;
        EXPECT_EQ (s.firmware.lent, nullptr) << c.name << ": the port is never used after the update ended";
    }
}
