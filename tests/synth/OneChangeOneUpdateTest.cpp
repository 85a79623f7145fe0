/*
 * Checks that one parameter change, wherever it starts, reaches the synth once, reaches the
 * model's listeners once, and refreshes each bound control once, with the control that made the
 * change left alone. The fixture builds a whole tab on a model whose link records what is sent and
 * whose listener counts what the model reports. Each case snapshots every page's shown counts,
 * runs the change, then compares the recorded Control Changes, the told counts and the per-page
 * differences against what the case declares. A second fixture repeats this through the device
 * link to a simulated synth.
 */
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"
#include "gui/synth/PeltoSynthOscSection.h"

#include "main/ContentTestSupport.h"
#include "synth/PageTestSupport.h"
#include "synth/SynthSectionTestSupport.h"

#include <functional>
#include <map>
#include <set>

using namespace tab_test;
using page_test::Sent;

// Whoever makes a change, the synth gets each message once and every control
// that shows the parameter is updated once: never its own change back, never
// an echo. Counted over a whole tab with the program's pages and a recording link.
namespace
{
using Slot = PeltoSynthSection::Slot;

// Counts what the model tells, per parameter.
class ToldCounter final : public SynthModel::Listener
{
public:
    // Only the controller number is counted and the value is ignored, so a parameter reported
    // twice ends up at 2.
    void parameterChanged (int controller, int) override { ++told[controller]; }
    std::map<int, int> told;
};

struct OneChangeOneUpdate : ::testing::Test
{
    // The look is installed before the tab is built so its pages are created under it, and the
    // link and listener are attached before any case runs.
    OneChangeOneUpdate()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        useScreen (Screen::normal);
        tab = std::make_unique<PeltoSynthSection> (manager.synth);
        tab->getModel().setLink (&wire);
        tab->getModel().addListener (counter);
        tab->setSize (1100, 700);
    }

    // Teardown runs in the reverse order of setup: the listener is removed while the model still
    // exists, and the tab is destroyed before the screen is forgotten, the folder is deleted and
    // the look is cleared.
    ~OneChangeOneUpdate() override
    {
        tab->getModel().removeListener (counter);
        tab = nullptr;
        forgetScreen();
        folder.deleteRecursively();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Returns the page held in a slot, cast by getPage to the type the caller asks for.
    template <typename PageType> PageType& page (Slot slot) { return *tab->getPage<PageType> (slot); }
    PeltoSynthLiveSection& live() { return page<PeltoSynthLiveSection> (PeltoSynthSection::liveSlot); }
    PeltoSynthPresetSection& preset() { return page<PeltoSynthPresetSection> (PeltoSynthSection::presetSlot); }

    // Every page's bindings, by name.
    std::map<std::string, const ParameterBindings*> shownBy()
    {
        // LIVE holds its own copies of the AEG and FEG pages, each with its own bindings, so they
        // are counted as separate pages.
        return {
            { "OSC", &page<PeltoSynthOscSection> (PeltoSynthSection::oscSlot).getBindings() },
            { "LFO", &page<PeltoSynthLfoSection> (PeltoSynthSection::lfoSlot).getBindings() },
            { "FILTER", &page<PeltoSynthFilterSection> (PeltoSynthSection::filterSlot).getBindings() },
            { "KEYB", &page<PeltoSynthKeybSection> (PeltoSynthSection::keybSlot).getBindings() },
            { "FEG", &page<PeltoSynthFegSection> (PeltoSynthSection::fegSlot).getBindings() },
            { "AEG", &page<PeltoSynthAegSection> (PeltoSynthSection::aegSlot).getBindings() },
            { "FX", &page<PeltoSynthFxSection> (PeltoSynthSection::fxSlot).getBindings() },
            { "LIVE", &live().getBindings() },
            { "LIVE's AEG", &live().getAegCopy().getBindings() },
            { "LIVE's FEG", &live().getFegCopy().getBindings() },
        };
    }

    using Shown = std::map<std::string, std::array<int, 128>>;

    // Records shownCount for all 128 controllers on every page; subtracting one snapshot from
    // another gives the number of control updates a change caused.
    Shown shownCounts()
    {
        Shown counts;
        for (const auto& [name, bindings] : shownBy())
            for (int c = 0; c < 128; ++c)
                counts[name][(size_t)c] = bindings->shownCount (c);
        return counts;
    }

    PeltoLookAndFeel look;
    // Members are built in declaration order, so the folder exists before the manager that uses
    // it, and the tab, declared last, is destroyed first.
    juce::File folder = makeScratchFolder();
    NoDeviceManager manager { folder };
    page_test::RecordingLink wire;
    ToldCounter counter;
    std::unique_ptr<PeltoSynthSection> tab;
};

// Every controller a whole patch carries; a duplicate in the list appears only once in the set.
std::set<int> patchControllers()
{
    return { PatchParameters::patchParameterList.begin(), PatchParameters::patchParameterList.end() };
}
} // namespace

TEST_F (OneChangeOneUpdate, EachChangeReachesTheSynthOnceAndEveryControlThatShowsItOnce)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::set<int> controllers;                // what the change sets
        bool sent;                                // whether it goes to the synth
        // An empty string matches none of the names from shownBy, so no page is excused.
        const char* originPage;                   // the page whose moved control is not told, if any
        std::vector<page_test::Sent> alsoSent {}; // what else reaches the synth, after the Control Changes
    };

    const std::vector<Case> cases {
        { "a Control Change from the synth",
          [&] { tab->getModel().set (SynthCC::filterCutoff, 90, SynthModel::fromSynth); },
          { SynthCC::filterCutoff },
          false,
          "" },
        { "a cutoff moved on FILTER",
          [&]
          {
              page<PeltoSynthFilterSection> (PeltoSynthSection::filterSlot)
                  .getCutoffSlider()
                  .setValue (33, juce::sendNotificationSync);
          },
          { SynthCC::filterCutoff },
          true,
          "FILTER" },
        { "the octave moved on KEYB",
          [&]
          {
              page<PeltoSynthKeybSection> (PeltoSynthSection::keybSlot)
                  .getOctaveSlider()
                  .setValue (88, juce::sendNotificationSync);
          },
          { SynthCC::octave },
          true,
          "KEYB" },
        { "the sync moved on FX",
          [&] { page_test::click (page<PeltoSynthFxSection> (PeltoSynthSection::fxSlot).getSyncButton()); },
          { SynthCC::sync },
          true,
          "FX" },
        { "an envelope preset on LIVE",
          [&]
          {
              // The toggle is set quietly and the handler is called directly, so it runs once and
              // synchronously instead of waiting for an asynchronous click.
              auto& button = live().getEnvelopePresetButton (2);
              button.setToggleState (true, juce::dontSendNotification);
              live().buttonClicked (&button);
          },
          { 22, 23, 24, 25, 26, 27, 28, 29, 32 },
          true,
          "" },
        { "a sound loaded from the library",
          [&] { preset().listItemSelected (2, "INIT", &preset().getUserList()); },
          patchControllers(),
          true,
          "",
          { page_test::Sent { tab_test::bytesOf (PeltoProtocol::soundChosen()) } } },
        { "COMPARE on",
          [&]
          {
              // The same quiet set followed by a direct call as the envelope preset case; COMPARE
              // off then reverses this.
              preset().getCompareButton().setToggleState (true, juce::dontSendNotification);
              preset().buttonClicked (&preset().getCompareButton());
          },
          patchControllers(), true, "" },
        { "COMPARE off",
          [&]
          {
              preset().getCompareButton().setToggleState (false, juce::dontSendNotification);
              preset().buttonClicked (&preset().getCompareButton());
          },
          patchControllers(), true, "" },
    };

    for (const auto& c : cases)
    {
        // Clears the messages and counts left by setup and by the previous case, so each case
        // measures only its own change.
        wire.takeAll();
        counter.told.clear();
        const auto before = shownCounts();

        c.change();

        std::map<int, int> sentCount;
        std::vector<page_test::Sent> others;
        // A three-byte message with status 0xB0 is a Control Change on channel nibble 0 and is
        // counted under its controller; any other message, such as soundChosen, must match
        // alsoSent exactly and in order.
        for (const auto& s : wire.takeAll())
            if (s.bytes.size() == 3 && s.bytes[0] == 0xB0)
                ++sentCount[s.bytes[1]];
            else
                others.push_back (s);
        EXPECT_EQ (others, c.alsoSent) << c.what;

        for (int controller = 0; controller < 128; ++controller)
        {
            const bool set = c.controllers.count (controller) > 0;
            // For the synth's cutoff case the controller is set but not sent, so 0 messages are
            // expected while the model still reports it once.
            EXPECT_EQ (sentCount[controller], set && c.sent ? 1 : 0) << c.what << ", CC " << controller;
            EXPECT_EQ (counter.told[controller], set ? 1 : 0) << c.what << ", CC " << controller;
        }

        const auto after = shownCounts();
        for (const auto& [name, bindings] : shownBy())
            for (int controller = 0; controller < 128; ++controller)
            {
                const int shown = after.at (name)[(size_t)controller] - before.at (name)[(size_t)controller];
                // A page must update once for each binding it has for a controller the case set;
                // on the origin page the moved control does not count, so one binding for cutoff
                // on FILTER means an expected 0 there.
                int expected = c.controllers.count (controller) > 0 ? bindings->bindingCount (controller) : 0;
                if (name == c.originPage && expected > 0)
                    --expected; // the moved control itself
                EXPECT_EQ (shown, expected) << c.what << ": " << name << ", CC " << controller;
            }
    }

    // The last cases are COMPARE on and off, so this checks that PRESET's octave value ends up
    // matching the model after them.
    EXPECT_EQ (preset().getOctaveValue(), tab->getModel().get (SynthCC::octave)) << "PRESET follows the octave";
}

TEST_F (OneChangeOneUpdate, TheOctavePadsOfPresetMoveKeybOnceAndSendOnce)
{
    // Setting 44 from the synth gives the pad a known starting point without sending anything; the
    // pad then moves it to 66.
    tab->getModel().set (SynthCC::octave, 44, SynthModel::fromSynth);
    wire.takeAll();
    counter.told.clear();
    const auto before = shownCounts();

    page_test::click (preset().getOctaveUpPad());

    // The pad sends exactly one message, the new octave, and it is not followed by a second one
    // from KEYB's slider updating.
    EXPECT_EQ (wire.takeAll(), (std::vector<Sent> { page_test::sentCC (SynthCC::octave, 66) }));
    EXPECT_EQ (counter.told[SynthCC::octave], 1);
    EXPECT_EQ (shownCounts()["KEYB"][SynthCC::octave] - before.at ("KEYB")[SynthCC::octave], 1);
    EXPECT_EQ (page<PeltoSynthKeybSection> (PeltoSynthSection::keybSlot).getOctaveSlider().getValue(), 66.0);
}

//==============================================================================
// The same through the device link and a simulated synth: what a page sends
// reaches the synth once, and nothing of it comes back as a second change.

namespace
{
struct OneChangeOneUpdateWithASynth : content_test::ContentFixture
{
};
} // namespace

TEST_F (OneChangeOneUpdateWithASynth, OctaveAndSyncFromAPageReachTheSynthOnceAndTheModelOnce)
{
    // The tab and its pages for synth 1 exist only once the synth has been identified, so the test
    // stops here if that never happens.
    auto& synth = addSynth (1);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& keyb = page<PeltoSynthKeybSection> (0, PeltoSynthSection::keybSlot);
    auto& fx = page<PeltoSynthFxSection> (0, PeltoSynthSection::fxSlot);
    ToldCounter counter;
    tab (0).getModel().addListener (counter);
    settle();
    synth.clearReceived();
    // KEYB's shown count before the move, to prove that its own slider is never told about its own
    // change.
    const int keybShown = keyb.getBindings().shownCount (SynthCC::octave);

    keyb.getOctaveSlider().setValue (88, juce::sendNotificationSync);
    fx.getSyncButton().setToggleState (true, juce::sendNotificationSync);
    settle();

    std::vector<tab_test::Bytes> received;
    for (const auto& m : synth.getReceived())
        received.push_back (tab_test::bytesOf (m));
    // The octave move and the sync toggle arrive in that order, each exactly once, the toggle as
    // the value 80.
    EXPECT_EQ (received, (std::vector<tab_test::Bytes> { { 0xB0, 40, 88 }, { 0xB0, 86, 80 } }));
    EXPECT_EQ (counter.told, (std::map<int, int> { { SynthCC::octave, 1 }, { SynthCC::sync, 1 } }));
    EXPECT_EQ (keyb.getBindings().shownCount (SynthCC::octave), keybShown) << "its own change never comes back";
    EXPECT_EQ (page<PeltoSynthPresetSection> (0, PeltoSynthSection::presetSlot).getOctaveValue(), 88);

    // A knob turned on the synth is shown and not sent back.
    synth.clearReceived();
    // A knob turned on the synth must be shown on FILTER and produce no outgoing message.
    synth.turnKnob (SynthCC::filterCutoff, 12);
    settle();
    EXPECT_EQ (page<PeltoSynthFilterSection> (0, PeltoSynthSection::filterSlot).getCutoffSlider().getValue(), 12.0);
    EXPECT_TRUE (synth.getReceived().empty());
    tab (0).getModel().removeListener (counter);
}
