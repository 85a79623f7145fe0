/*
 * Builds a real tab with only the six sound pages, all sharing the tab's model, with a recording
 * link on that model. It checks that values set from the synth reach every page without being
 * echoed back, that page edits go out as control changes, and that the LFO and FX sync buttons
 * share one controller. sent() drains the link into one byte run, so a sequence of messages
 * compares as a single list.
 */
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/synth/PeltoSynthOscSection.h"
#include "model/SynthParameterMap.h"
#include "synth/SynthSectionTestSupport.h"

#include "synth/PageTestSupport.h"

using namespace tab_test;
using Slot = PeltoSynthSection::Slot;
using Page = PeltoSynthSection::Page;

namespace
{
// The six sound pages in their slots of a real tab; the other slots stay empty.
Page soundPage (Slot slot, PeltoSynthSection& tab)
{
    // Called once for each slot while the tab is constructed.
    switch (slot)
    {
        case PeltoSynthSection::oscSlot:
            return Page::of (std::make_unique<PeltoSynthOscSection> (tab.getModel()));
        case PeltoSynthSection::lfoSlot:
            return Page::of (std::make_unique<PeltoSynthLfoSection> (tab.getModel()));
        case PeltoSynthSection::filterSlot:
            return Page::of (std::make_unique<PeltoSynthFilterSection> (tab.getModel()));
        case PeltoSynthSection::fegSlot:
            return Page::of (std::make_unique<PeltoSynthFegSection> (tab.getModel()));
        case PeltoSynthSection::aegSlot:
            return Page::of (std::make_unique<PeltoSynthAegSection> (tab.getModel()));
        case PeltoSynthSection::fxSlot:
            return Page::of (std::make_unique<PeltoSynthFxSection> (tab.getModel()));
        // Any other slot gets an empty Page, so it stays vacant.
        default:
            return {};
    }
}

struct SoundPagesInTab : ::testing::Test
{
    SoundPagesInTab()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        tab_test::useScreen (tab_test::Screen::normal);
        tab = std::make_unique<PeltoSynthSection> (manager.synth, soundPage);
        tab->getModel().setLink (&wire);
        tab->setSize (1092, 700);
    }

    ~SoundPagesInTab() override
    {
        tab = nullptr;
        forgetScreen();
        folder.deleteRecursively();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Dereferences getPage without a check, so it is used only for the six filled slots.
    template <typename PageType> PageType& page (Slot slot) { return *tab->getPage<PageType> (slot); }

    PeltoLookAndFeel look;
    // What the synth gets, as one run of bytes.
    Bytes sent()
    {
        Bytes all;
        // Messages are concatenated in the order they were sent.
        for (const auto& m : wire.takeAll())
            all.insert (all.end(), m.bytes.begin(), m.bytes.end());
        return all;
    }

    juce::File folder = makeScratchFolder();
    NoDeviceManager manager { folder };
    page_test::RecordingLink wire;
    std::unique_ptr<PeltoSynthSection> tab;
};
} // namespace

TEST_F (SoundPagesInTab, DeviceChangesReachThePagesAndAreNotSentBack)
{
    // fromSynth marks each value as coming from the device, so the pages update but nothing is
    // sent.
    tab->getModel().set (SynthCC::filterCutoff, 90, SynthModel::fromSynth);
    tab->getModel().set (SynthCC::lfoShape, 85, SynthModel::fromSynth);
    tab->getModel().set (SynthCC::sync, 80, SynthModel::fromSynth);
    tab->getModel().set (SynthCC::fegInvert, 127, SynthModel::fromSynth);

    EXPECT_EQ (page<PeltoSynthFilterSection> (PeltoSynthSection::filterSlot).getCutoffSlider().getValue(), 90.0);
    auto& lfo = page<PeltoSynthLfoSection> (PeltoSynthSection::lfoSlot);
    // Shape value 85 selects the saw button and also lights the LFO page's invert button.
    EXPECT_TRUE (lfo.getShapeButton (LfoWave::saw).getToggleState());
    EXPECT_TRUE (lfo.getInvertButton().getToggleState());
    EXPECT_TRUE (page<PeltoSynthFxSection> (PeltoSynthSection::fxSlot).getSyncButton().getToggleState());
    EXPECT_TRUE (page<PeltoSynthFegSection> (PeltoSynthSection::fegSlot).getGraph().isInverted());
    // fegInvert changes only the FEG graph; the AEG graph stays upright.
    EXPECT_FALSE (page<PeltoSynthAegSection> (PeltoSynthSection::aegSlot).getGraph().isInverted());
    EXPECT_TRUE (sent().empty());
}

TEST_F (SoundPagesInTab, EachSyncPressKeepsTheOtherPagesHalf)
{
    auto& lfo = page<PeltoSynthLfoSection> (PeltoSynthSection::lfoSlot);
    auto& fx = page<PeltoSynthFxSection> (PeltoSynthSection::fxSlot);

    page_test::click (fx.getSyncButton());
    // Controller 86 holds both pages' sync halves. FX alone gives 80, both give 110, and LFO alone
    // gives 50. Each click sends the whole value, keeping the other page's half.
    EXPECT_EQ (sent(), (Bytes { 0xB0, 86, 80 }));
    // The LFO page records FX's half in a flag without lighting its own button.
    EXPECT_TRUE (lfo.getDelaySyncFlag());
    EXPECT_FALSE (lfo.getSyncButton().getToggleState());

    page_test::click (lfo.getSyncButton());
    EXPECT_EQ (sent(), (Bytes { 0xB0, 86, 110 }));
    EXPECT_TRUE (fx.getLfoSyncFlag());
    EXPECT_TRUE (fx.getSyncButton().getToggleState());

    page_test::click (fx.getSyncButton());
    EXPECT_EQ (sent(), (Bytes { 0xB0, 86, 50 }));
    EXPECT_TRUE (lfo.getSyncButton().getToggleState());
    // With only the LFO half set, the LFO button reads AUTO and the FX button reads OFF.
    EXPECT_EQ (lfo.getSyncButton().getButtonText(), "AUTO");
    EXPECT_EQ (fx.getSyncButton().getButtonText(), "OFF");
}

TEST_F (SoundPagesInTab, PageEditsGoToTheSynth)
{
    page<PeltoSynthOscSection> (PeltoSynthSection::oscSlot).getFineSlider().setValue (50, juce::sendNotificationSync);
    page_test::click (*page<PeltoSynthFegSection> (PeltoSynthSection::fegSlot).getInvertButton());
    // Both edits leave in the order made, as control changes 31 and 32 on channel 1, each with
    // value 127.
    EXPECT_EQ (sent(), (Bytes { 0xB0, 31, 127, 0xB0, 32, 127 }));
}
