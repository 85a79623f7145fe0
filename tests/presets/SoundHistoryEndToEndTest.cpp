/*
 * Drives the whole window through a simulated synth to check sound history: each kind of edit
 * becomes one undo entry with the expected name, and undo or redo by key sends exactly the Control
 * Changes that restore the sound and brings the model and pages back with it. The
 * SoundHistoryInWindow fixture identifies one synth, waits for its name list, gives the history a
 * clock the tests move by hand, and clears what the synth has received so each test counts from
 * zero. The steps table lists each kind of edit with how to make it and how its entry is named.
 * Further tests cover an empty history, undo refused during a bank send, COMPARE marks and
 * restoring a library save.
 */
#include "main/ContentTestSupport.h"

#include "gui/presets/LibraryHistoryList.h"
#include "gui/presets/PeltoSynthPresetSection.h"
#include "gui/presets/SoundChangesList.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"
#include "gui/synth/PeltoSynthOscSection.h"
#include "model/SynthParameterMap.h"

#include <algorithm>
#include <set>

using namespace content_test;
using Slot = PeltoSynthSection::Slot;

namespace
{
using Sound = std::array<int, PatchParameters::count>;
using Bytes = std::vector<int>;

const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress redoKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress otherRedoKey ('y', juce::ModifierKeys::commandModifier, 0);

// Copies the raw bytes of a message so that messages can be compared and ordered by value.
Bytes bytesOf (const juce::MidiMessage& m) { return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()); }

// The Control Changes that take a synth from one sound to the other, on channel 1, in no order.
std::multiset<Bytes> changesBetween (const Sound& from, const Sound& to)
{
    // A multiset makes the comparison ignore send order but still count repeats, so a controller
    // sent twice fails against one expected change.
    std::multiset<Bytes> changes;
    // Each differing position gives {0xB0, controller, new value}, 0xB0 being Control Change on
    // channel 1; for example, if only position 2 differs and to[2] is 40, the result is the single
    // entry {0xB0, patchParameterList[2], 40}.
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] != to[i])
            changes.insert ({ 0xB0, PatchParameters::patchParameterList[i], to[i] });
    return changes;
}

std::multiset<Bytes> controlChangesIn (const std::vector<juce::MidiMessage>& messages)
{
    std::multiset<Bytes> changes;
    // Only controller messages count, so other messages the synth received are left out of the
    // comparison.
    for (const auto& m : messages)
        if (m.isController())
            changes.insert (bytesOf (m));
    return changes;
}

struct SoundHistoryInWindow : ContentFixture
{
    SoundHistoryInWindow()
    {
        synth = &addSynth (1);
        // Identification and the complete name list come first, before any test looks at the
        // preset page.
        EXPECT_TRUE (tickUntilIdentified (1));
        EXPECT_TRUE (settleUntil ([&] { return preset().isNameListComplete(); }));
        // Leaves the preset display turned on whatever state it started in, clicking it only when
        // it is off.
        if (!preset().getPresetDisplay().getToggleState())
            click (preset().getPresetDisplay());
        // Steps of the table are seconds apart, as a user's would be.
        history().clock = [this] { return now; };
        settle();
        // Clearing after the last settle makes every test start with an empty received log; the
        // empty-history test relies on a count of zero.
        synth->clearReceived();
    }

    PeltoSynthPresetSection& preset() { return page<PeltoSynthPresetSection> (0, Slot::presetSlot); }
    SoundHistory& history() { return tab (0).getHistory(); }
    SynthModel& model() { return tab (0).getModel(); }

    // A key pressed with no control focused: the window hands it to the content.
    void press (const juce::KeyPress& key)
    {
        // Hands the key straight to the content component rather than to a focused control, then
        // settles so the resulting MIDI has reached the synth before the test reads it.
        content->keyPressed (key);
        settle();
    }

    void click (juce::Button& button) { clickAndSettle (button); }

    // What the pages that bind the sound mark now, across the tab.
    std::set<int> markedControllers()
    {
        // Unions the marked controllers of the seven pages that bind parameters; the set turns a
        // controller marked on more than one page into one entry.
        std::set<int> marked;
        auto collect = [&] (const ParameterBindings& bindings)
        {
            for (int controller : bindings.markedControllers())
                marked.insert (controller);
        };
        collect (page<PeltoSynthOscSection> (0, Slot::oscSlot).getBindings());
        collect (page<PeltoSynthLfoSection> (0, Slot::lfoSlot).getBindings());
        collect (page<PeltoSynthFilterSection> (0, Slot::filterSlot).getBindings());
        collect (page<PeltoSynthKeybSection> (0, Slot::keybSlot).getBindings());
        collect (page<PeltoSynthFegSection> (0, Slot::fegSlot).getBindings());
        collect (page<PeltoSynthAegSection> (0, Slot::aegSlot).getBindings());
        collect (page<PeltoSynthFxSection> (0, Slot::fxSlot).getBindings());
        return marked;
    }

    void loadUserPatch (int slot)
    {
        // Selects the user slot as a click in the USER list would, naming it from bank 0 of the
        // patch library, then settles so the load has reached the synth.
        preset().listItemSelected (slot, patchLibrary->getPatchName (0, slot), &preset().getUserList());
        settle();
    }

    PeltoSynthSimulator* synth = nullptr;
    // Read by the history's clock; tests advance it by hand so entries fall seconds apart or, as
    // in the knob step, within one second.
    juce::uint32 now = 100000;
};

// Pairs a description with the action that makes one edit and, optionally, a function giving the
// expected undo name.
struct Step
{
    const char* what;
    std::function<void (SoundHistoryInWindow&)> make;
    // The undo button's name for the step; empty: "<parameter> <before> -> <after>" of the one changed parameter.
    std::function<juce::String (SoundHistoryInWindow&)> expectedName;
};

PeltoSynthAegSection& aeg (SoundHistoryInWindow& t) { return t.page<PeltoSynthAegSection> (0, Slot::aegSlot); }
PeltoSynthFilterSection& filter (SoundHistoryInWindow& t)
{
    return t.page<PeltoSynthFilterSection> (0, Slot::filterSlot);
}

const Step steps[] {
    { "a box on the FILTER page",
      [] (SoundHistoryInWindow& t) {
          // Moves the cutoff 9 above its current value with a synchronous notification, so
          // listeners see the change before the call returns.
          filter (t).getCutoffSlider().setValue (filter (t).getCutoffSlider().getValue() + 9,
                                                 juce::sendNotificationSync);
      },
      {} },
    { "a knob turned on the synth, three moves less than a second apart",
      [] (SoundHistoryInWindow& t)
      {
          // Three moves 300 ms apart on the clock; the test expects one entry, since undo must
          // return to the value before the first move and the derived name must come from exactly
          // one changed parameter.
          for (int value : { 70, 74, 79 })
          {
              t.synth->turnKnob (SynthCC::filterResonance, value);
              t.settle();
              t.now += 300;
          }
      },
      {} },
    { "a drag on the AEG graph, which moves two values",
      [] (SoundHistoryInWindow& t)
      {
          auto& page = aeg (t);
          // The test expects the two slider moves inside one graph gesture to form a single entry
          // named EDIT.
          page.getGraph().onGestureStart();
          page.getAttackSlider().setValue (page.getAttackSlider().getValue() + 11, juce::sendNotificationSync);
          page.getDecaySlider().setValue (page.getDecaySlider().getValue() + 7, juce::sendNotificationSync);
          page.getGraph().onGestureEnd();
          t.settle();
      },
      [] (SoundHistoryInWindow&) { return juce::String ("EDIT"); } },
    { "INIT", [] (SoundHistoryInWindow& t) { t.click (t.preset().getInitButton()); },
      [] (SoundHistoryInWindow&) { return juce::String ("INIT"); } },
    { "a patch loaded from the USER list", [] (SoundHistoryInWindow& t) { t.loadUserPatch (3); },
      [] (SoundHistoryInWindow& t)
      { return "LOAD " + t.patchLibrary->getBankName (0) + " / " + t.patchLibrary->getPatchName (0, 3); } },
    { "an EG preset on the LIVE page",
      [] (SoundHistoryInWindow& t)
      { t.click (t.page<PeltoSynthLiveSection> (0, Slot::liveSlot).getEnvelopePresetButton (3)); },
      [] (SoundHistoryInWindow&) { return juce::String ("EG PRESET 4"); } },
};
} // namespace

// Every kind of step is undone and redone with one key each: the synth gets
// the old values back byte for byte, and the pages show them.
TEST_F (SoundHistoryInWindow, EachStepIsUndoneAndRedoneOnTheSynthAndThePages)
{
    // A sound that differs from INIT everywhere a step touches.
    loadUserPatch (1);
    // Puts five seconds between the loaded patch and the first step; each later step is kept as
    // far apart from the one before.
    now += 5000;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const Sound before = synth->getSound();
        step.make (*this);
        settle(); // the buttons are read again once the waiting messages are handled
        now += 5000;
        const Sound after = synth->getSound();
        // Every step must change the synth's sound; otherwise undo would have nothing to restore
        // and the checks below would prove nothing.
        ASSERT_NE (before, after) << "the step changed nothing";

        juce::String expectedName;
        if (step.expectedName)
            expectedName = step.expectedName (*this);
        else
        {
            const auto changed = changesBetween (before, after);
            ASSERT_EQ (changed.size(), 1u);
            // Byte 1 of the single change is its controller number, used to read the before and
            // after values at that controller's position in the sound.
            const int controller = (*changed.begin())[1];
            expectedName =
                SynthParameterMap::describeChange (controller, before[(size_t)PatchParameters::positionOf (controller)],
                                                   after[(size_t)PatchParameters::positionOf (controller)]);
        }
        EXPECT_EQ (history().getUndoDescription(), expectedName);
        // The undo button's tooltip is the entry name with "UNDO " in front.
        EXPECT_EQ (tab (0).getUndoRedoControls().getUndoButton().getTooltip(), "UNDO " + expectedName);

        synth->clearReceived();
        press (undoKey);
        EXPECT_EQ (synth->getSound(), before);
        // The synth must receive exactly the changes from after back to before, no more and no
        // fewer, not merely end up with the old sound.
        EXPECT_EQ (controlChangesIn (synth->getReceived()), changesBetween (after, before));
        EXPECT_EQ (model().getPatch(), before);
        // Two page controls are read back to show the pages follow the undo: the cutoff slider on
        // FILTER and the attack slider on AEG.
        EXPECT_EQ (filter (*this).getCutoffSlider().getValue(),
                   before[(size_t)PatchParameters::positionOf (SynthCC::filterCutoff)]);
        EXPECT_EQ (aeg (*this).getAttackSlider().getValue(),
                   before[(size_t)PatchParameters::positionOf (SynthCC::aegAttack)]);

        synth->clearReceived();
        // Descriptions starting with 'a' redo with command+shift+Z and the rest with command+Y; in
        // this table only INIT starts otherwise, so both redo keys are exercised.
        press (step.what[0] == 'a' ? redoKey : otherRedoKey);
        EXPECT_EQ (synth->getSound(), after);
        EXPECT_EQ (controlChangesIn (synth->getReceived()), changesBetween (before, after));
        now += 5000;
    }
}

TEST_F (SoundHistoryInWindow, ThereIsNothingToUndoAtFirstAndTheButtonsSaySo)
{
    auto& controls = tab (0).getUndoRedoControls();
    // Before any edit both buttons are disabled, and the undo key then sends nothing to the synth.
    EXPECT_FALSE (controls.getUndoButton().isEnabled());
    EXPECT_FALSE (controls.getRedoButton().isEnabled());
    press (undoKey);
    EXPECT_EQ (synth->getReceivedCount(), 0);
}

// While a bank send holds the sound, undo is refused like any other change of
// it; when the send ends it works again.
TEST_F (SoundHistoryInWindow, UndoIsRefusedWhileABankSendRuns)
{
    // One edit gives the history something to undo before the send starts.
    filter (*this).getCutoffSlider().setValue (99, juce::sendNotificationSync);
    settle();
    ASSERT_TRUE (history().canUndo());

    // A synth that never acknowledges keeps the send running until its time-out.
    PeltoSynthSimulator::Misbehaviour silent;
    // The synth leaves the first patch write from now unacknowledged, so the send keeps running
    // until its time-out.
    silent.dropAcknowledgement = 1;
    synth->setMisbehaviour (silent);
    // These three clicks start the bank send; the assertion after them makes sure it is running
    // before undo is tried.
    click (preset().getSaveMoveButton());
    click (preset().getBankSendButton());
    click (preset().getSaveButton());
    ASSERT_TRUE (preset().isTransferRunning());

    EXPECT_FALSE (history().canUndo());
    EXPECT_FALSE (tab (0).getUndoRedoControls().getUndoButton().isEnabled());
    // Reading the cutoff before the key lets the check show that undo sent nothing for it.
    const int cutoffBefore = synth->getControllerValue (SynthCC::filterCutoff);
    press (undoKey);
    EXPECT_EQ (synth->getControllerValue (SynthCC::filterCutoff), cutoffBefore);

    // With the misbehaviour cleared the send can end, and undo must then be offered again.
    synth->setMisbehaviour ({});
    ASSERT_TRUE (settleUntil ([&] { return !preset().isTransferRunning(); }, 8000));
    EXPECT_TRUE (history().canUndo());
}

// A patch loaded unchanged marks nothing; two parameters changed are exactly
// the two marked on every page while COMPARE is on, and listed on PRESET.
TEST_F (SoundHistoryInWindow, CompareMarksExactlyTheChangedParameters)
{
    // Loading patch 2 and turning COMPARE on at once shows that a patch loaded unchanged marks no
    // controller; COMPARE is then turned off before editing.
    loadUserPatch (2);
    click (preset().getCompareButton());
    ASSERT_TRUE (model().isComparing());
    EXPECT_TRUE (markedControllers().empty());
    click (preset().getCompareButton());

    auto& cutoff = filter (*this).getCutoffSlider();
    const int storedCutoff = (int)cutoff.getValue();
    // Adding 40 and wrapping at 128 keeps a valid 0..127 value that always differs from the stored
    // one; for example 100 becomes 12.
    cutoff.setValue ((storedCutoff + 40) % 128, juce::sendNotificationSync);
    auto& mix = page<PeltoSynthOscSection> (0, Slot::oscSlot).getMixSlider();
    const int storedMix = (int)mix.getValue();
    // The same for mix with 30: a stored 110 becomes 12.
    mix.setValue ((storedMix + 30) % 128, juce::sendNotificationSync);
    settle();
    EXPECT_TRUE (markedControllers().empty()) << "marks show only while comparing or asked for";

    click (preset().getCompareButton());
    ASSERT_TRUE (model().isComparing());
    EXPECT_EQ (markedControllers(), (std::set<int> { SynthCC::filterCutoff, SynthCC::oscMix }));
    // Turning COMPARE on is itself an undo entry, named COMPARE ON.
    EXPECT_EQ (tab (0).getUndoRedoControls().getUndoButton().getTooltip(), "UNDO COMPARE ON");

    // The changes list is built from the model and stays in scope to the end of the test, which
    // the last check relies on.
    SoundChangesList list (model());
    const auto lines = list.getLines();
    // On failure the joined lines show what was listed instead.
    EXPECT_EQ (lines.size(), 2) << lines.joinIntoString (" | ");
    EXPECT_TRUE (
        lines.contains (SynthParameterMap::describeChange (SynthCC::oscMix, storedMix, (storedMix + 30) % 128)));
    EXPECT_TRUE (lines.contains (
        SynthParameterMap::describeChange (SynthCC::filterCutoff, storedCutoff, (storedCutoff + 40) % 128)));

    click (preset().getCompareButton());
    EXPECT_FALSE (model().isComparing());
    EXPECT_EQ (markedControllers().size(), 2u) << "the open list of changes keeps the marks";
}

// A SAVE over a USER patch is listed and restored from the PRESET page: the
// library file comes back byte for byte, the list shows the old name again,
// and the restore is listed in its turn.
TEST_F (SoundHistoryInWindow, ASaveIsRestoredFromTheHistoryList)
{
    const auto libraryFile = patchLibrary->getFile();
    ASSERT_TRUE (libraryFile.existsAsFile());
    const auto bytesBefore = libraryFile.loadFileAsString();
    const auto oldName = patchLibrary->getPatchName (0, 5);

    // Overwrites user slot 5 with the values of slot 1 under a new name, directly in the library,
    // so the library history gets a SAVE entry.
    patchLibrary->storePatch (0, 5, patchLibrary->getPatchValues (0, 1), "SAVED OVER");
    ASSERT_EQ (patchLibrary->getPatchName (0, 5), "SAVED OVER");

    LibraryHistoryList list (*patchLibrary);
    // Answers every confirmation with yes at once, so the restore runs without waiting on a
    // dialog.
    list.ask = [] (const juce::String&, std::function<void (bool)> answer) { answer (true); };
    bool restoredShown = false;
    list.onRestored = [&] { restoredShown = true; };
    ASSERT_FALSE (list.getEntries().empty());
    EXPECT_TRUE (list.getEntries().front().change.startsWith ("SAVE"));

    // Row 0 is the newest entry, the SAVE just made; restoring it must put the file back byte for
    // byte and add a RESTORE entry at the front.
    ASSERT_TRUE (list.restoreRow (0));
    EXPECT_TRUE (restoredShown);
    EXPECT_EQ (libraryFile.loadFileAsString(), bytesBefore);
    EXPECT_EQ (patchLibrary->getPatchName (0, 5), oldName);
    ASSERT_GE (list.getEntries().size(), 2u);
    EXPECT_TRUE (list.getEntries().front().change.startsWith ("RESTORE"));
}
