/*
 * Tests how PeltoSynthSection routes messages between the synth's model, its pages and the way out
 * to the device. TabRouting uses TabFixture: every slot holds a RecordingPage, and a RecordingLink
 * named wire records what the model sends. TabOnPort builds a manager with one device on a virtual
 * port, so the bytes the device receives can be checked. Each test clears what earlier steps left
 * in wire or the pages before it checks the effect of one step.
 */
#include "synth/SynthSectionTestSupport.h"

#include "support/MessagePump.h"

using namespace tab_test;
using Slot = PeltoSynthSection::Slot;

namespace
{
constexpr auto OSC = PeltoSynthSection::oscSlot;
constexpr auto LFO = PeltoSynthSection::lfoSlot;
constexpr auto FILTER = PeltoSynthSection::filterSlot;
constexpr auto KEYB = PeltoSynthSection::keybSlot;
constexpr auto FEG = PeltoSynthSection::fegSlot;
constexpr auto AEG = PeltoSynthSection::aegSlot;
constexpr auto FX = PeltoSynthSection::fxSlot;
constexpr auto PRESET = PeltoSynthSection::presetSlot;
constexpr auto LIVE = PeltoSynthSection::liveSlot;

using page_test::Sent;
using page_test::sentCC;

// page() dereferences the fixture's page list without a check, so these tests rely on TabFixture
// filling every slot.
struct TabRouting : TabFixture
{
    // Every page was told exactly this.
    void expectEveryPageTold (const std::vector<juce::String>& expected, const char* what)
    {
        // The loop covers every slot, the settings slot included, so a page that misses a report
        // or hears it twice fails on its own line.
        for (int s = 0; s < PeltoSynthSection::slotCount; ++s)
            EXPECT_EQ (page ((Slot)s).told, expected) << what << ", slot " << s;
    }
};

// The device manager with one device on a virtual port, for what the tab sends on its own way out.
struct TabOnPort : ::testing::Test
{
    // The device must be plugged before tick() so that the tick finds it and binds the synth.
    // take() then drops the handshake, leaving only the tab's own messages for the tests.
    TabOnPort()
    {
        useScreen (Screen::normal);
        plug = ports.plug ("Tab Test Synth", "Tab Test Synth", device.receiver());
        manager.tick(); // finds the device and sends it the handshake
        device.take();
        tab = std::make_unique<PeltoSynthSection> (manager.synth, recordingPages (pages));
    }

    // The body runs before any member is destroyed, so the tab and its pages go before the port is
    // unplugged and the screen is forgotten.
    ~TabOnPort() override
    {
        tab = nullptr;
        ports.unplug (plug);
        forgetScreen();
        folder.deleteRecursively();
    }

    // Members are built in this order: folder first, because the manager keeps its library there.
    // device comes before ports, so it outlives the ports that hold its receiver.
    juce::File folder = makeScratchFolder();
    DeviceEnd device;
    VirtualMidiPorts ports;
    OneDeviceManager manager { ports, folder };
    VirtualMidiPorts::PlugId plug = 0;
    PageList pages {};
    std::unique_ptr<PeltoSynthSection> tab;
};
} // namespace

//==============================================================================
// From the synth: the device link writes into the model with the synth as origin.

TEST_F (TabRouting, WhatTheSynthReportsReachesEveryPageOnceAndNothingGoesBack)
{
    // The first patch name makes the core ask for the whole name list. Filling all 16 slots
    // completes that exchange, and takeAll() discards it so the cases below start with an empty
    // wire.
    auto& model = tab->getModel();
    // The synth's first patch name asks for its name list (the synth's PRESET
    // state in the core does that, page or not): that exchange is not an echo.
    model.patchNameReceived (0, "FIRST");
    for (int slot = 0; slot < 16; ++slot)
        model.patchNameReceived (slot, "SLOT");
    wire.takeAll();
    struct Case
    {
        const char* what;
        std::function<void()> report;
        std::vector<juce::String> told;
    };
    // Each case gives one report with the synth as origin and the exact lines every page must
    // record. For example, set(34, 90) must reach each page as "cc 34 90".
    const Case cases[] {
        { "CC 34 cutoff", [&] { model.set (34, 90, SynthModel::fromSynth); }, { "cc 34 90" } },
        { "CC 40 octave", [&] { model.set (40, 66, SynthModel::fromSynth); }, { "cc 40 66" } },
        { "Note On", [&] { model.playNote (60, 100, true, SynthModel::fromSynth); }, { "note 60 100 on" } },
        { "pitch bend", [&] { model.setPitchBend (8192, SynthModel::fromSynth); }, { "bend 8192" } },
        { "mode report", [&] { model.modeReported (1); }, { "mode 1" } },
        { "channel report", [&] { model.setChannel (5); }, { "channel 5" } },
        { "channel 17", [&] { model.setChannel (17); }, {} },
        { "patch name", [&] { model.patchNameReceived (2, "AB"); }, { "name 2 AB" } },
    };

    for (const auto& c : cases)
    {
        // Clearing first leaves each page's told list with only this case's report.
        forgetTold();
        c.report();
        expectEveryPageTold (c.told, c.what);
        EXPECT_TRUE (wire.takeAll().empty()) << c.what << ": nothing from the synth goes back";
    }
    // The report of channel 17 told no page and left the channel at 5, the last one accepted.
    EXPECT_EQ (tab->getModel().getChannel(), 5);
    // The channel the synth had when the tab was made, then the one it reported.
    EXPECT_EQ (page (PeltoSynthSection::settingsSlot).channels, (std::vector<int> { 1, 5 }));
}

TEST_F (TabRouting, VolumeFromTheDeviceMovesBothControlsAndZeroAsksForTheEditorsVolume)
{
    tab->getModel().set (SynthCC::volume, 90, SynthModel::fromSynth);
    EXPECT_EQ (tab->getVolumeBox().getValue(), 90.0);
    EXPECT_EQ (tab->getVolumeBox().valueLabel.getText(), "90");
    EXPECT_EQ (tab->getVolumeBar().getValue(), 90.0);
    EXPECT_TRUE (wire.takeAll().empty()) << "a received volume is not sent back";

    // A volume of 0 from the device moves neither control. Instead the tab sends its own value,
    // 90, back as CC 7.
    tab->getModel().set (SynthCC::volume, 0, SynthModel::fromSynth);
    EXPECT_EQ (tab->getVolumeBox().getValue(), 90.0);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 90.0);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (7, 90) }));
}

// KEYB, LIVE and PRESET are left empty, so the factory returns an empty Page for them, and routing
// must pass over the gaps.
TEST_F (TabRouting, EmptySlotsArePassedOver)
{
    PageList bare {};
    PeltoSynthSection tabWithGaps (manager.synth, recordingPages (bare, { KEYB, LIVE, PRESET }));
    page_test::RecordingLink gapsWire;
    // This tab gets a link of its own, so its output is not mixed with the fixture's wire.
    tabWithGaps.getModel().setLink (&gapsWire);

    tabWithGaps.getModel().playNote (60, 100, true, SynthModel::fromSynth);
    tabWithGaps.getModel().set (40, 66, SynthModel::fromSynth);
    tabWithGaps.getModel().modeReported (1);
    // With no LIVE page, a pad press reaches no page and no link: FILTER's list has no note 60 127
    // and the wire holds only the CC.
    tabWithGaps.playOnLiveKeyboard (60, 127, true);
    tabWithGaps.getModel().set (34, 5, SynthModel::fromProgram);

    EXPECT_EQ (bare[FILTER]->told, (std::vector<juce::String> { "note 60 100 on", "cc 40 66", "mode 1", "cc 34 5" }));
    EXPECT_EQ (gapsWire.takeAll(), (std::vector<Sent> { sentCC (34, 5) }))
        << "a pad's note waits for the live keyboard";
}

//==============================================================================
// From the pages.

TEST_F (TabRouting, AChangeMadeByOnePageReachesTheSynthOnceAndEveryOtherPageOnce)
{
    // The FILTER page is the origin, so it is the only page not told, while the synth gets the
    // change once.
    tab->getModel().set (34, 90, page (FILTER).asOrigin());
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (34, 90) }));
    for (int s = 0; s < PeltoSynthSection::slotCount; ++s)
        EXPECT_EQ (page ((Slot)s).told,
                   s == FILTER ? std::vector<juce::String> {} : std::vector<juce::String> { "cc 34 90" })
            << "slot " << s;
}

TEST_F (TabRouting, ThePadsPlayThroughTheLiveKeyboardAndAreNotSentByTheTab)
{
    // The pads press keys on the LIVE page's keyboard state. Channel 1 gives status 0x90, and
    // velocity 127 maps back to 127. The release records 0x80 with velocity 0.
    tab->playOnLiveKeyboard (60, 127, true);
    tab->playOnLiveKeyboard (60, 127, false);

    EXPECT_TRUE (wire.takeAll().empty());
    EXPECT_EQ (page (LIVE).keyboardNotes, (std::vector<Bytes> { { 0x90, 60, 127 }, { 0x80, 60, 0 } }));
    // The recording LIVE page forwards nothing to the model, so no other page hears of the pad.
    EXPECT_TRUE (page (KEYB).told.empty()) << "the LIVE page sends them, and so the others hear of them";
}

TEST_F (TabRouting, MovingEitherVolumeControlMovesTheOtherAndSendsTheVolume)
{
    tab->getVolumeBox().setValue (100, juce::sendNotificationSync);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 100.0);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (7, 100) }));

    tab->getVolumeBar().setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (tab->getVolumeBox().getValue(), 20.0);
    EXPECT_EQ (tab->getVolumeBox().valueLabel.getText(), "20");
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (7, 20) }));
    EXPECT_EQ (tab->getModel().get (SynthCC::volume), 20);
}

// Before any volume arrives both controls show 56, and that is the value sent when the synth
// reports zero.
TEST_F (TabRouting, TheVolumeStartsAt56)
{
    EXPECT_EQ (tab->getVolumeBox().getValue(), 56.0);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 56.0);
    tab->getModel().set (SynthCC::volume, 0, SynthModel::fromSynth);
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { sentCC (7, 56) }));
}

//==============================================================================
// The device index and firmware information.

TEST_F (TabOnPort, WhatIsSentWhileTheSynthIsIdentifiedAgainReachesItOnceItIsBoundAgain)
{
    // While the synth is unbound, the two changes wait in the synth's object instead of reaching
    // the port.
    auto& synth = manager.synth;
    synth.unbind();
    tab->getModel().set (34, 3, SynthModel::fromProgram);
    tab->getModel().set (34, 4, SynthModel::fromProgram);
    ports.waitUntilDelivered();
    EXPECT_TRUE (device.take().empty()) << "nothing goes out while unbound";
    EXPECT_EQ (synth.getWaitingMessageCount(), 2u);

    // Binding again flushes them as two CC messages on channel 1, 0xB0, in the order they were
    // set.
    synth.bind (*manager.link.getDevice (0), 0);
    ports.waitUntilDelivered();
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 34, 3, 0xB0, 34, 4 })) << "in order, each once";

    tab->getModel().set (34, 2, SynthModel::fromProgram);
    ports.waitUntilDelivered();
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 34, 2 }));
}

// The settings page gets the versions as "device latest" followed by "update" or "none".
TEST_F (TabRouting, FirmwareInformationRaisesTheMarkerOnlyWhenAnUpdateIsAvailable)
{
    manager.synth.firmwareInfo ("1.0", "1.2", false);
    EXPECT_FALSE (tab->getSetupButton().isMarkerShown());
    EXPECT_EQ (page (PeltoSynthSection::settingsSlot).firmware, "1.0 1.2 none");

    manager.synth.firmwareInfo ("1.0", "1.2", true);
    EXPECT_TRUE (tab->getSetupButton().isMarkerShown());
    EXPECT_EQ (page (PeltoSynthSection::settingsSlot).firmware, "1.0 1.2 update");

    // The third report says no update, yet the marker stays up. The model still takes the new
    // device version.
    manager.synth.firmwareInfo ("1.2", "1.2", false);
    EXPECT_TRUE (tab->getSetupButton().isMarkerShown()) << "the marker stays once raised";
    EXPECT_EQ (tab->getModel().getFirmwareVersion(), "1.2");
}

//==============================================================================
// Buttons.

TEST_F (TabRouting, SetupOpensAndClosesTheSettingsPage)
{
    // Opening Settings raises it above the PRESET page and keeps the setup button above it.
    // Closing it puts both back below PRESET.
    auto& settings = page (PeltoSynthSection::settingsSlot);
    EXPECT_FALSE (settings.isVisible());

    tab->getSetupButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (settings.isVisible());
    EXPECT_GT (tab->getIndexOfChildComponent (&settings), tab->getIndexOfChildComponent (&page (PRESET)));
    EXPECT_GT (tab->getIndexOfChildComponent (&tab->getSetupButton()), tab->getIndexOfChildComponent (&settings));

    tab->getSetupButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (settings.isVisible());
    EXPECT_LT (tab->getIndexOfChildComponent (&settings), tab->getIndexOfChildComponent (&page (PRESET)));
    EXPECT_LT (tab->getIndexOfChildComponent (&tab->getSetupButton()), tab->getIndexOfChildComponent (&page (PRESET)));
}

// The Live button opens its page later, so messages are pumped until it shows. It then becomes the
// topmost child.
TEST_F (TabRouting, LiveOpensTheLivePageAndItsEditorButtonClosesIt)
{
    auto& live = page (LIVE);
    EXPECT_FALSE (live.isVisible());

    tab->getLiveButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return live.isVisible(); }));
    EXPECT_EQ (tab->getIndexOfChildComponent (&live), tab->getNumChildComponents() - 1);

    // closeLivePage hides the page at once and returns it below PRESET.
    tab->closeLivePage();
    EXPECT_FALSE (live.isVisible());
    EXPECT_LT (tab->getIndexOfChildComponent (&live), tab->getIndexOfChildComponent (&page (PRESET)));
}

// The indices must rise in this list's order. At the start only PRESET, of the three overlaying
// pages, is visible.
TEST_F (TabRouting, TheStackingOrderIsTheOrderOfCreation)
{
    auto at = [this] (juce::Component& c) { return tab->getIndexOfChildComponent (&c); };
    const std::vector<int> order { at (page (KEYB)),
                                   at (page (OSC)),
                                   at (page (LFO)),
                                   at (page (FILTER)),
                                   at (page (FEG)),
                                   at (page (AEG)),
                                   at (page (FX)),
                                   at (tab->getVolumeBar()),
                                   at (tab->getVolumeBox()),
                                   at (tab->getVolumeCaption()),
                                   at (tab->getLiveButton()),
                                   at (tab->getSetupButton()),
                                   at (page (PeltoSynthSection::settingsSlot)),
                                   at (tab->getPageButton (OSC)),
                                   at (tab->getPageButton (PRESET)),
                                   at (page (PRESET)),
                                   at (page (LIVE)) };
    EXPECT_TRUE (std::is_sorted (order.begin(), order.end()));
    EXPECT_FALSE (page (PeltoSynthSection::settingsSlot).isVisible());
    EXPECT_FALSE (page (LIVE).isVisible());
    EXPECT_TRUE (page (PRESET).isVisible());
}
