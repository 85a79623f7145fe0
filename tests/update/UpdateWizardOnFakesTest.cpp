/*
 * Drives one PeltoUpdateSection through its steps and checks what it shows and what it lends. Rig
 * builds the wizard on FakeDevices and FakeFirmware, and goToInstall walks steps 1 to 4 by clicks,
 * device counts and hand-fired ticks. The tests then play the transfer with setProgress,
 * deviceRebooted or more ticks, and read the caption, step, EXIT button and FakeFirmware::lent.
 * The fakes' fields are the script: count, names and outputGone steer the wizard, while lent and
 * calls record what it did.
 */
#include "synth/PageTestSupport.h"

#include "support/TestScreen.h"

#include "device/FirmwareService.h"
#include "device/UpdateModeControl.h"
#include "gui/update/PeltoUpdateSection.h"

// The update wizard alone: the devices it counts and the port it lends are a
// fake update-mode control, the updater a fake firmware service, and the
// wizard's ticks are fired by hand. What the transfer reports is played by the test.

namespace
{
// Its name equals the second entry of FakeDevices::names, the one picked at step 3, and any
// message sent through it fails the test.
struct FakeOutput final : MidiOutputPort
{
    juce::String getName() const override { return "Pelto Synth Update"; }
    void sendMessageNow (const juce::MidiMessage&) override { ADD_FAILURE() << "the wizard sends nothing itself"; }
};

struct FakeDevices final : UpdateModeControl
{
    void enterUpdateMode() override { calls.add ("enter"); }
    void leaveUpdateMode() override { calls.add ("leave"); }
    void leaveUpdateModeAfterTransfer() override { calls.add ("leave after transfer"); }
    int countPeltoDevices() const override { return count; }
    juce::StringArray getInputPortNames() const override { return names; }
    MidiOutputPort* findOutputToLend (const juce::String& name) override
    {
        // Any listed name, even Keys, gets the same fake output; outputGone makes the lookup fail
        // as if the chosen port had vanished after it was listed.
        return names.contains (name) && !outputGone ? &output : nullptr;
    }

    // Starts at 1 so the first press of the step 1 button finds a synth still plugged in.
    int count = 1;
    // Two names give the device list its two items at step 3, and index 1 is the Pelto port.
    juce::StringArray names { "Keys", "Pelto Synth Update" };
    bool outputGone = false;
    FakeOutput output;
    juce::StringArray calls;
};

struct FakeFirmware final : FirmwareService
{
    void setListener (Listener*) override {}
    void requestFirmwareInfo (const juce::String&, const juce::String&) override {}
    // Records every port lent, so a test can count lends and check that the pointer is the fake
    // output.
    void startFirmwareUpdate (MidiOutputPort& port) override { lent.push_back (&port); }
    void forgetOutput (const MidiOutputPort&) override {}
    juce::String getLatestFirmwareVersion() const override { return "1.3"; }
    bool isServerReachable() const override { return true; }
    bool isFirmwareUpdateAvailable (const juce::String&) const override { return true; }

    std::vector<MidiOutputPort*> lent;
};

// One wizard on its fakes, shown, with its ticks fired by hand.
struct Rig
{
    Rig()
    {
        wizard.setBounds (0, 0, 1100, 700);
        wizard.getTicker().setManual();
        wizard.setModelAndRefresh();
    }

    void fireTicks (int n)
    {
        for (int i = 0; i < n; ++i)
            wizard.getTicker().fire();
    }

    // Steps 1 to 4 as the user goes through them, up to INSTALL pressed.
    void goToInstall()
    {
        devices.count = 1;
        page_test::click (wizard.getNextButton1());
        ASSERT_EQ (wizard.getStep(), 1) << "a synth still plugged in keeps the wizard at step 1";
        // Unplugging, a count of 0, is what lets the same button move the wizard on to step 2.
        devices.count = 0;
        page_test::click (wizard.getNextButton1());
        ASSERT_EQ (wizard.getStep(), 2);

        devices.count = 1; // plugged back in its update mode
        // One tick more than detectionTicks, so the detection window has fully passed with the
        // synth back and the bar shows deviceFound.
        fireTicks (PeltoUpdateSection::detectionTicks + 1);
        EXPECT_EQ (wizard.getProgressBar().getMode(), PeltoUpdateProgressBar::deviceFound);
        page_test::click (wizard.getNextButton2());
        ASSERT_EQ (wizard.getStep(), 3);
        ASSERT_EQ (wizard.getDeviceList().getNumItems(), 2);

        // Choosing index 1 with a synchronous notification moves the wizard to step 4 at once,
        // with no click.
        wizard.getDeviceList().setSelectedItemIndex (1, juce::sendNotificationSync);
        ASSERT_EQ (wizard.getStep(), 4);
        EXPECT_EQ (wizard.instructionFor (4), "PLEASE CONFIRM YOU WANT TO INSTALL VERSION 1.3 ONTO Pelto Synth Update");
        page_test::click (wizard.getInstallButton());
    }

    FakeDevices devices;
    FakeFirmware firmware;
    int hidden = 0;
    // Declared after devices and firmware, which it is given, so those members are built first;
    // each call of the callback adds one to hidden.
    PeltoUpdateSection wizard { devices, &firmware, [this] { ++hidden; } };
};

struct WizardOnFakes : ::testing::Test
{
    WizardOnFakes() { testing_support::useScreen (testing_support::Screen::normal); }
    ~WizardOnFakes() override { testing_support::forgetScreen(); }
};
} // namespace

TEST_F (WizardOnFakes, InstallLendsTheChosenPortAndTheRebootEndsTheUpdate)
{
    Rig t;
    EXPECT_EQ (t.wizard.getCaption().getText(), "UPDATE SYNTH TO VERSION 1.3");
    t.goToInstall();
    // Exactly one lend, and of the very port FakeDevices handed out.
    ASSERT_EQ (t.firmware.lent, std::vector<MidiOutputPort*> { &t.devices.output });
    EXPECT_EQ (t.wizard.getCaption().getText(), "GETTING LATEST FIRMWARE. . .");
    EXPECT_FALSE (t.wizard.getExitButton().isEnabled());

    // At 100 the caption turns to waiting for reboot, yet isInstalling stays true until
    // deviceRebooted.
    for (int percent : { 3, 50, 100 })
        t.wizard.setProgress (percent);
    EXPECT_EQ (t.wizard.getCaption().getText(), "DONE! WAITING FOR REBOOT. . .");
    EXPECT_TRUE (t.wizard.isInstalling());
    EXPECT_TRUE (t.wizard.getExitButton().isEnabled());

    t.wizard.deviceRebooted();
    EXPECT_FALSE (t.wizard.isInstalling());
    EXPECT_EQ (t.wizard.getStep(), 1);
    EXPECT_TRUE (t.devices.calls.isEmpty()) << "the window gives the devices back when it takes the wizard away";
}

// Each way an update can go wrong ends in its error caption with EXIT usable,
// back at step 1, and nothing more lent to the updater.
TEST_F (WizardOnFakes, EachFailureEndsInItsCaptionWithExitEnabled)
{
    // One scripted failure: what to change before or after INSTALL, and the caption and lend count
    // it must end in.
    struct Case
    {
        const char* what;
        std::function<void (Rig&)> before; // before INSTALL
        std::function<void (Rig&)> after;  // after INSTALL
        const char* caption;
        // 0 when the port is gone before INSTALL, since findOutputToLend then returns null; 1 for
        // the failures after INSTALL.
        size_t lent;
    };
    const Case cases[] {
        { "the chosen port gone before INSTALL",
          [] (Rig& t) { t.devices.outputGone = true; },
          {},
          "ERROR! PELTO DISCONNECTED. PLEASE RESTART PROCESS",
          0 },
        { "the transfer failed",
          {},
          [] (Rig& t) { t.wizard.setProgress (-1); },
          "ERROR! PELTO DISCONNECTED. PLEASE RESTART PROCESS",
          1 },
        { "no reboot after the transfer",
          {},
          [] (Rig& t)
          {
              t.wizard.setProgress (100);
              // Past rebootTicks with no deviceRebooted call: the synth never comes back.
              t.fireTicks (PeltoUpdateSection::rebootTicks + 1);
          },
          "ERROR DURING UPDATE! PLEASE RESTART PROCESS",
          1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh Rig per case, so outputGone and the lend record of one case cannot leak into the
        // next.
        Rig t;
        if (c.before)
            c.before (t);
        t.goToInstall();
        if (c.after)
            c.after (t);

        EXPECT_EQ (t.wizard.getCaption().getText(), c.caption);
        EXPECT_EQ (t.firmware.lent.size(), c.lent);
        EXPECT_EQ (t.wizard.getStep(), 1);
        EXPECT_FALSE (t.wizard.isInstalling());
        EXPECT_TRUE (t.wizard.getExitButton().isEnabled());
    }
}
