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

juce::MidiMessage synthSysEx (Bytes commandAndPayload)
{
    Bytes bytes { 0xF0, 0x00, 0x2B, 0x45, 0x64 };
    bytes.insert (bytes.end(), commandAndPayload.begin(), commandAndPayload.end());
    bytes.push_back (0xF7);
    return fromBytes (bytes);
}

// How many messages each slot was handed, for the slots that got any.
std::map<Slot, int> deliveries (TabFixture& f)
{
    std::map<Slot, int> counts;
    for (int s = 0; s < PeltoSynthSection::slotCount; ++s)
        if (const auto n = (int)f.page ((Slot)s).received.size(); n > 0)
            counts[(Slot)s] = n;
    return counts;
}

struct TabRouting : TabFixture
{
};
} // namespace

//==============================================================================
// From the device.

struct IncomingCase
{
    const char* what;
    Bytes message;
    int byteCount;
    std::map<Slot, int> expected;
};

TEST_F (TabRouting, EachIncomingMessageReachesThePagesThatShowIt)
{
    const IncomingCase cases[] {
        { "CC 34 cutoff", { 0xB0, 34, 90 }, 3, { { FILTER, 1 }, { LIVE, 1 } } },
        { "CC 34 on channel 5", { 0xB4, 34, 90 }, 3, { { FILTER, 1 }, { LIVE, 1 } } },
        { "CC 16 wave", { 0xB0, 16, 50 }, 3, { { OSC, 1 }, { LIVE, 1 } } },
        { "CC 24 filter sustain", { 0xB0, 24, 1 }, 3, { { FEG, 1 }, { LIVE, 1 } } },
        { "CC 29 amp release", { 0xB0, 29, 1 }, 3, { { AEG, 1 }, { LIVE, 1 } } },
        { "CC 13 delay", { 0xB0, 13, 1 }, 3, { { FX, 1 }, { LIVE, 1 } } },
        { "CC 40 octave", { 0xB0, 40, 66 }, 3, { { KEYB, 1 }, { PRESET, 1 }, { LIVE, 1 } } },
        { "CC 86 sync", { 0xB0, 86, 80 }, 3, { { LFO, 1 }, { FX, 1 }, { LIVE, 1 } } },
        { "CC 42 wheel assignment", { 0xB0, 42, 16 }, 3, { { LIVE, 1 } } },
        { "CC 21 unused", { 0xB0, 21, 5 }, 3, { { LIVE, 1 } } },
        { "CC 100 above the mask", { 0xB0, 100, 5 }, 3, { { LIVE, 1 } } },
        { "CC 7 volume", { 0xB0, 7, 90 }, 3, { { LIVE, 1 } } },
        { "CC 7 volume 0", { 0xB0, 7, 0 }, 3, { { LIVE, 1 } } },
        { "Note On", { 0x90, 60, 100 }, 3, { { KEYB, 1 } } },
        { "Note On velocity 0", { 0x90, 60, 0 }, 3, { { KEYB, 1 } } },
        { "Note Off", { 0x80, 60, 64 }, 3, { { KEYB, 1 } } },
        { "pitch bend", { 0xE0, 0, 64 }, 3, { { LIVE, 1 } } },
        { "program change", { 0xC0, 3 }, 2, {} },
        { "aftertouch", { 0xD0, 3 }, 2, {} },
    };

    for (const auto& c : cases)
    {
        forgetReceived();
        tab->handleDeviceMessage (fromBytes (c.message), c.byteCount);
        EXPECT_EQ (deliveries (*this), c.expected) << c.what;
    }
}

TEST_F (TabRouting, PagesGetThreeBytesAndTheLivePageTheCountItWasGiven)
{
    tab->handleDeviceMessage (cc (34, 90), 7);
    EXPECT_EQ (page (FILTER).received, (std::vector<Received> { { { 0xB0, 34, 90 }, 3 } }));
    EXPECT_EQ (page (LIVE).received, (std::vector<Received> { { { 0xB0, 34, 90 }, 7 } }));
}

TEST_F (TabRouting, SystemExclusiveGoesToThePresetPageTheSettingsAndTheLivePage)
{
    struct Case
    {
        const char* what;
        juce::MidiMessage message;
        int byteCount;
        std::map<Slot, int> expected;
        std::vector<int> channels;
    };
    const Case cases[] {
        { "channel report", synthSysEx ({ 0x0A, 5 }), 6, { { PRESET, 1 }, { LIVE, 1 } }, { 5 } },
        { "handshake reply", synthSysEx ({ 0x01, 0x02 }), 8, { { PRESET, 1 } }, {} },
        { "patch name", synthSysEx ({ 0x03, 2, 'A', 'B' }), 7, { { PRESET, 1 }, { LIVE, 1 } }, {} },
        { "mode report", synthSysEx ({ 0x04, 1 }), 8, { { PRESET, 1 }, { LIVE, 1 } }, {} },
        // Bad input: too short to carry a command, or a channel report without its channel.
        { "empty SysEx", fromBytes ({ 0xF0, 0xF7 }), 2, { { PRESET, 1 }, { LIVE, 1 } }, {} },
        { "channel report cut short",
          fromBytes ({ 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x0A }),
          6,
          { { PRESET, 1 }, { LIVE, 1 } },
          {} },
    };

    for (const auto& c : cases)
    {
        forgetReceived();
        page (PeltoSynthSection::settingsSlot).channels.clear();
        tab->handleDeviceMessage (c.message, c.byteCount);
        EXPECT_EQ (deliveries (*this), c.expected) << c.what;
        EXPECT_EQ (page (PeltoSynthSection::settingsSlot).channels, c.channels) << c.what;
        for (auto slot : { PRESET, LIVE })
            for (const auto& r : page (slot).received)
                EXPECT_EQ (r.byteCount, c.byteCount) << c.what;
    }
}

TEST_F (TabRouting, VolumeFromTheDeviceMovesBothControlsAndZeroAsksForTheEditorsVolume)
{
    tab->handleDeviceMessage (cc (7, 90), 3);
    EXPECT_EQ (tab->getVolumeBox().getValue(), 90.0);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 90.0);
    EXPECT_TRUE (device.take().empty()) << "a received volume is not sent back";

    tab->handleDeviceMessage (cc (7, 0), 3);
    EXPECT_EQ (tab->getVolumeBox().getValue(), 90.0);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 90.0);
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 7, 90 }));
}

TEST_F (TabRouting, EmptySlotsArePassedOver)
{
    // As before the keyboard and live pages exist.
    PageList bare {};
    PeltoSynthSection tabWithGaps (manager.link, manager.library, 0, recordingPages (bare, { KEYB, LIVE }));

    tabWithGaps.handleDeviceMessage (fromBytes ({ 0x90, 60, 100 }), 3);
    tabWithGaps.handleDeviceMessage (cc (40, 66), 3);
    tabWithGaps.handleDeviceMessage (fromBytes ({ 0xE0, 0, 64 }), 3);
    tabWithGaps.sendFromPage (PageBits::keyb, fromBytes ({ 0x90, 60, 100 }));
    tabWithGaps.sendFromPage (PageBits::filter, cc (34, 5));

    EXPECT_EQ (bare[PRESET]->received.size(), 1u);
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 34, 5 })) << "a pad's note waits for the live keyboard";
}

//==============================================================================
// From a page.

struct OutgoingCase
{
    const char* what;
    int pageBit;
    Bytes message;
    Bytes toDevice;
    std::map<Slot, int> expected;
};

TEST_F (TabRouting, APageChangeReachesTheDeviceAndThePagesThatShowTheSameParameter)
{
    const OutgoingCase cases[] {
        // The sender is not handed its own change; the LIVE page sees every change.
        { "FILTER sends CC 34", PageBits::filter, { 0xB0, 34, 90 }, { 0xB0, 34, 90 }, { { LIVE, 1 } } },
        // From the LIVE page: echoed through the router, so FILTER follows and
        // LIVE hears it back once, from the router.
        { "LIVE sends CC 34", PageBits::live, { 0xB0, 34, 90 }, { 0xB0, 34, 90 }, { { FILTER, 1 }, { LIVE, 1 } } },
        // From the PRESET page (a patch being loaded).
        { "PRESET sends CC 34", PageBits::preset, { 0xB0, 34, 90 }, { 0xB0, 34, 90 }, { { FILTER, 1 }, { LIVE, 2 } } },
        // The sync code always reaches both of its pages.
        { "FX sends CC 86", PageBits::fx, { 0xB0, 86, 80 }, { 0xB0, 86, 80 }, { { LFO, 1 }, { FX, 1 }, { LIVE, 2 } } },
        { "LFO sends CC 86",
          PageBits::lfo,
          { 0xB0, 86, 50 },
          { 0xB0, 86, 50 },
          { { LFO, 1 }, { FX, 1 }, { LIVE, 2 } } },
        // The octave always reaches KEYB and PRESET.
        { "KEYB sends CC 40",
          PageBits::keyb,
          { 0xB0, 40, 88 },
          { 0xB0, 40, 88 },
          { { KEYB, 1 }, { PRESET, 1 }, { LIVE, 2 } } },
        { "PRESET sends CC 40",
          PageBits::preset,
          { 0xB0, 40, 88 },
          { 0xB0, 40, 88 },
          { { KEYB, 1 }, { PRESET, 1 }, { LIVE, 2 } } },
        { "LIVE sends CC 40",
          PageBits::live,
          { 0xB0, 40, 88 },
          { 0xB0, 40, 88 },
          { { KEYB, 2 }, { PRESET, 2 }, { LIVE, 2 } } },
        // A controller no page owns.
        { "LIVE sends CC 1", PageBits::live, { 0xB0, 1, 64 }, { 0xB0, 1, 64 }, { { LIVE, 1 } } },
        // Notes from anywhere but the pads light the pads and are sent.
        { "PRESET test pad", PageBits::preset, { 0x90, 60, 127 }, { 0x90, 60, 127 }, { { KEYB, 1 }, { LIVE, 1 } } },
        { "LIVE keyboard", PageBits::live, { 0x90, 62, 100 }, { 0x90, 62, 100 }, { { KEYB, 1 } } },
        // Everything else goes straight to the device.
        { "program change", PageBits::preset, { 0xC0, 5 }, { 0xC0, 5 }, { { LIVE, 1 } } },
        { "pitch bend", PageBits::live, { 0xE0, 0, 70 }, { 0xE0, 0, 70 }, {} },
        { "SysEx",
          PageBits::preset,
          { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x07, 0x03, 0xF7 },
          { 0xF0, 0x00, 0x2B, 0x45, 0x64, 0x07, 0x03, 0xF7 },
          { { LIVE, 1 } } },
    };

    for (const auto& c : cases)
    {
        forgetReceived();
        tab->sendFromPage (c.pageBit, fromBytes (c.message));
        EXPECT_EQ (device.take(), c.toDevice) << c.what;
        EXPECT_EQ (deliveries (*this), c.expected) << c.what;
    }
}

TEST_F (TabRouting, ThePadsPlayThroughTheLiveKeyboardAndAreNotSentByTheTab)
{
    tab->sendFromPage (PageBits::keyb, fromBytes ({ 0x90, 60, 127 }));
    tab->sendFromPage (PageBits::keyb, fromBytes ({ 0x80, 60, 127 }));

    EXPECT_TRUE (device.take().empty());
    EXPECT_EQ (page (LIVE).keyboardNotes, (std::vector<Bytes> { { 0x90, 60, 127 }, { 0x80, 60, 0 } }));
    EXPECT_TRUE (page (KEYB).received.empty());
    EXPECT_EQ (page (LIVE).received.size(), 2u);

    // The LIVE page's own copies of the pads (LIVE and KEYB bits) are not fed back into its keyboard.
    page (LIVE).keyboardNotes.clear();
    tab->sendFromPage (PageBits::keyb | PageBits::live, fromBytes ({ 0x90, 64, 127 }));
    EXPECT_TRUE (page (LIVE).keyboardNotes.empty());
    EXPECT_TRUE (device.take().empty());
}

TEST_F (TabRouting, EchoesCarryTheMessagesLengthOrThree)
{
    tab->sendFromPage (PageBits::live, cc (40, 22));
    // Router echo with the message's length, then the octave rule's echo with 3.
    EXPECT_EQ (page (KEYB).received, (std::vector<Received> { { { 0xB0, 40, 22 }, 3 }, { { 0xB0, 40, 22 }, 3 } }));

    tab->sendFromPage (PageBits::preset, fromBytes ({ 0xC0, 5 }));
    EXPECT_EQ (page (LIVE).received.back(), (Received { { 0xC0, 5 }, 2 }));
}

TEST_F (TabRouting, MovingEitherVolumeControlMovesTheOtherAndSendsVolumeOnly)
{
    tab->getVolumeBox().setValue (100, juce::sendNotificationSync);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 100.0);
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 7, 100 }));

    tab->getVolumeBar().setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (tab->getVolumeBox().getValue(), 20.0);
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 7, 20 }));

    EXPECT_EQ (deliveries (*this), (std::map<Slot, int> {})) << "the volume is not routed to pages";
}

TEST_F (TabRouting, TheVolumeStartsAt56)
{
    EXPECT_EQ (tab->getVolumeBox().getValue(), 56.0);
    EXPECT_EQ (tab->getVolumeBar().getValue(), 56.0);
    tab->handleDeviceMessage (cc (7, 0), 3);
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 7, 56 }));
}

//==============================================================================
// The device index and firmware information.

TEST_F (TabRouting, ANewDeviceIndexReachesEveryPageAndAddressesTheSends)
{
    tab->deviceIndex = 1;
    tab->setDeviceIndex (1);
    for (auto* p : pages)
        EXPECT_EQ (p->deviceIndex, 1);

    // Device 1 does not exist: nothing reaches device 0 any more.
    tab->sendFromPage (PageBits::filter, cc (34, 1));
    EXPECT_TRUE (device.take().empty());

    tab->setDeviceIndex (0);
    tab->sendFromPage (PageBits::filter, cc (34, 2));
    EXPECT_EQ (device.take(), (Bytes { 0xB0, 34, 2 }));
}

TEST_F (TabRouting, FirmwareInformationRaisesTheMarkerOnlyWhenAnUpdateIsAvailable)
{
    tab->deliverFirmwareInfo ("1.0", "1.2", false);
    EXPECT_FALSE (tab->getSetupButton().isMarkerShown());
    EXPECT_EQ (page (PeltoSynthSection::settingsSlot).firmware, "1.0 1.2 none");

    tab->deliverFirmwareInfo ("1.0", "1.2", true);
    EXPECT_TRUE (tab->getSetupButton().isMarkerShown());
    EXPECT_EQ (page (PeltoSynthSection::settingsSlot).firmware, "1.0 1.2 update");

    tab->deliverFirmwareInfo ("1.2", "1.2", false);
    EXPECT_TRUE (tab->getSetupButton().isMarkerShown()) << "the marker stays once raised";
}

//==============================================================================
// Buttons.

TEST_F (TabRouting, SetupOpensAndClosesTheSettingsPage)
{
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

TEST_F (TabRouting, LiveOpensTheLivePageAndItsEditorButtonClosesIt)
{
    auto& live = page (LIVE);
    EXPECT_FALSE (live.isVisible());

    tab->getLiveButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return live.isVisible(); }));
    EXPECT_EQ (tab->getIndexOfChildComponent (&live), tab->getNumChildComponents() - 1);

    tab->closeLivePage();
    EXPECT_FALSE (live.isVisible());
    EXPECT_LT (tab->getIndexOfChildComponent (&live), tab->getIndexOfChildComponent (&page (PRESET)));
}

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
