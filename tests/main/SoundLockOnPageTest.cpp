/*
 * Checks the LOCK item that a control's parameter menu offers. Choosing it locks a patch
 * parameter, ticks the item and marks the control on its page, and a full MUTATE then leaves that
 * parameter alone. Choosing it again undoes all three. Controllers that are no part of a patch get
 * no LOCK item at all. The fixture starts the whole program with one simulated synth and keeps
 * whether it was identified, so that each test asserts that first. The helpers build the same menu
 * a right-click would and settle after each choice, so the marks are up to date when the checks
 * run.
 */
#include "main/ContentTestSupport.h"

#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/presets/SoundMakerPanel.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/ui/LockMark.h"

namespace
{
using Slot = PeltoSynthSection::Slot;
constexpr int cutoff = SynthCC::filterCutoff;

// The whole program on virtual ports with one simulated synth, identified and its sound reported.
struct SoundLockOnPage : content_test::ContentFixture
{
    SoundLockOnPage()
    {
        addSynth (1);
        // The result is stored, not asserted, so that each test reports a synth that never
        // identified as its own failure.
        identified = tickUntilIdentified (1);
        settle();
    }

    ConnectedSynth& synth() { return tab (0).getSynth(); }
    PeltoSynthFilterSection& filter() { return page<PeltoSynthFilterSection> (0, Slot::filterSlot); }

    // The parameter menu's LOCK item, as a right-click on the control offers it.
    std::optional<juce::PopupMenu::Item> lockItem (int controller)
    {
        const auto menu = content->makeParameterMenu (synth().getModel(), controller);
        // The second argument searches submenus too, so LOCK is found wherever the menu puts it.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == "LOCK")
                return it.getItem();
        return std::nullopt;
    }

    void chooseLock (int controller)
    {
        const auto item = lockItem (controller);
        ASSERT_TRUE (item.has_value());
        // A failed ASSERT here returns only from this helper, not from the test, so the action is
        // never called when it is null.
        ASSERT_TRUE (item->action != nullptr);
        item->action();
        settle();
    }

    bool identified = false;
};
} // namespace

TEST_F (SoundLockOnPage, LockFromTheMenuMarksTheControlAndKeepsItOutOfMutate)
{
    ASSERT_TRUE (identified);
    auto& locks = synth().getSoundMaker().getLocks();
    ASSERT_TRUE (lockItem (cutoff).has_value());
    EXPECT_FALSE (lockItem (cutoff)->isTicked);
    EXPECT_FALSE (LockMark::isOn (filter().getCutoffSlider()));

    chooseLock (cutoff);
    EXPECT_TRUE (locks.isLocked (cutoff));
    EXPECT_TRUE (lockItem (cutoff)->isTicked) << "the menu shows the lock";
    EXPECT_TRUE (LockMark::isOn (filter().getCutoffSlider())) << "the control carries the mark";
    EXPECT_EQ (filter().getBindings().lockMarkedControllers(), std::vector<int> { cutoff });

    // MUTATE from the PRESET page's SOUND callout, at full amount: everything else may move, the cutoff not.
    auto& preset = page<PeltoSynthPresetSection> (0, Slot::presetSlot);
    // Toggling the display on switches the page to the library view, which is the only view that
    // shows the SOUND button.
    preset.getPresetDisplay().setToggleState (true, juce::sendNotificationSync); // the library view
    EXPECT_TRUE (preset.getSoundButton().isVisible()) << "SOUND shows with the USER list";
    EXPECT_TRUE (preset.getLocalBounds().contains (preset.getSoundButton().getBounds()));
    EXPECT_FALSE (preset.getSoundButton().getBounds().intersects (preset.getFindButton().getBounds()));
    SoundMakerPanel panel (synth().getSoundMaker(), synth().getLibrary(), {}, { 0, 1 });
    panel.getAmountSlider().setValue (100);
    // A fixed seed, which both the status line and the undo description are expected to repeat.
    panel.getSeedEditor().setText ("4242");
    const auto before = synth().getModel().getPatch();
    panel.getMutateButton().onClick();
    settle();
    const auto after = synth().getModel().getPatch();
    // The patch is indexed by position, not by controller number, so the cutoff's controller is
    // mapped to its slot first.
    const auto at = (size_t)PatchParameters::positionOf (cutoff);
    EXPECT_EQ (after[at], before[at]);
    // Without this check, a mutate that changed nothing would also pass the cutoff check above.
    EXPECT_NE (after, before);
    EXPECT_EQ (panel.getStatus(), "MUTATE 100% SEED 4242") << "the seed in the status repeats the mutate";
    EXPECT_EQ (synth().getHistory().getUndoDescription(), "MUTATE 100% SEED 4242");

    chooseLock (cutoff);
    EXPECT_FALSE (locks.isLocked (cutoff)) << "chosen again, LOCK unlocks";
    EXPECT_FALSE (LockMark::isOn (filter().getCutoffSlider()));
    EXPECT_TRUE (filter().getBindings().lockMarkedControllers().empty());
}

TEST_F (SoundLockOnPage, OnlyPatchParametersOfferLock)
{
    ASSERT_TRUE (identified);
    // One patch parameter that does offer LOCK, so that the loop below can't pass just because no
    // controller offers it.
    EXPECT_TRUE (lockItem (SynthCC::aegRelease).has_value());
    // The live page's controls and the wheel are no part of a sound.
    for (int controller : { SynthCC::volume, SynthCC::modulationWheel, SynthCC::liveChannel })
        EXPECT_FALSE (lockItem (controller).has_value()) << controller;
}
