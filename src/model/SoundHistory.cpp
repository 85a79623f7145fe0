/*
 * Turns the model's changes of patch parameters into undo steps a musician recognises, kept in a
 * juce::UndoManager. Changes between stepBegan and stepEnded form one transaction. Changes outside
 * any step join one knob turn while the same controller keeps changing less than knobPauseMs
 * apart, and closeTurn names that turn once it ends. ParameterChange and CompareSwitch replay old
 * or new values through the model, and the applying flag keeps those replays from being recorded
 * again. The shown array mirrors the model, so each change's previous value is known when it
 * arrives.
 */
#include "model/SoundHistory.h"

namespace
{
// A patch load is 32 changes; 200 such steps are kept at the least, and the
// oldest go when more than that many units are held.
constexpr int unitsToKeep = SoundHistory::minimumSteps * PatchParameters::count;

juce::String describe (int controller, int before, int after)
{
    return SynthParameterMap::describeChange (controller, before, after);
}
} // namespace

// One parameter from one value to another. The first perform only records:
// the change has already happened.
class SoundHistory::ParameterChange final : public juce::UndoableAction
{
public:
    ParameterChange (SoundHistory& h, int c, int b, int a)
        : history (h)
        , controller (c)
        , before (b)
        , after (a)
    {
    }

    // UndoManager::perform calls this at once, when the model already holds the new value, so the
    // first call only marks the action as recorded. Later calls come from redo and send the value
    // again.
    bool perform() override
    {
        if (recorded)
            apply (after);
        recorded = true;
        return true;
    }

    bool undo() override
    {
        apply (before);
        return true;
    }

    int getSizeInUnits() override { return 1; }

    // The UndoManager offers each new action of the current transaction to the last one. Two
    // changes of one controller merge into one that keeps the first before and the latest after,
    // so 52->55 then 55->60 becomes 52->60. The merged action counts as recorded so that a redo
    // sends its value.
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        auto* change = dynamic_cast<ParameterChange*> (next);
        if (change == nullptr || change->controller != controller)
            return nullptr;
        auto* merged = new ParameterChange (history, controller, before, change->after);
        merged->recorded = true;
        return merged;
    }

private:
    void apply (int value)
    {
        // The mirror is set before the model so it already holds the value. The listener callback
        // that follows runs under applying and records nothing.
        history.shown[(size_t)controller] = value;
        history.model.set (controller, value, &history);
    }

    SoundHistory& history;
    const int controller, before, after;
    bool recorded = false;
};

// COMPARE switched: undone by switching back.
class SoundHistory::CompareSwitch final : public juce::UndoableAction
{
public:
    CompareSwitch (SoundHistory& h, bool o)
        : history (h)
        , on (o)
    {
    }

    bool perform() override
    {
        if (recorded)
            history.model.setCompareMode (on, &history);
        recorded = true;
        return true;
    }

    bool undo() override
    {
        // The opposite of the recorded switch, sent through the model like any other change.
        history.model.setCompareMode (!on, &history);
        return true;
    }

    int getSizeInUnits() override { return 1; }

private:
    SoundHistory& history;
    const bool on;
    bool recorded = false;
};

//==============================================================================
SoundHistory::SoundHistory (SynthModel& m)
    : model (m)
    , undoManager (unitsToKeep, minimumSteps)
{
    // The mirror is seeded before listening so the first reported change has a true before value.
    for (int controller = 0; controller < SynthParameterMap::controllerCount; ++controller)
        shown[(size_t)controller] = model.get (controller);
    model.addListener (*this);
}

SoundHistory::~SoundHistory() { model.removeListener (*this); }

// While a transfer holds the sound, the history is hidden so undo cannot change the sound under
// it.
bool SoundHistory::canUndo() const { return !blocked && undoManager.canUndo(); }

bool SoundHistory::canRedo() const { return !blocked && undoManager.canRedo(); }

juce::String SoundHistory::getUndoDescription() const
{
    if (!canUndo())
        return {};
    // A knob still turning is named when it is asked for, not at every message.
    if (lastController >= 0)
        return describe (lastController, turnFirstBefore, turnLastAfter);
    return undoManager.getUndoDescription();
}

juce::String SoundHistory::getRedoDescription() const { return canRedo() ? undoManager.getRedoDescription() : ""; }

bool SoundHistory::undo()
{
    if (!canUndo())
        return false;
    // Naming and closing the turn first stops a later change of the same knob from joining the
    // transaction that is about to move. The ScopedValueSetter keeps the model's callbacks during
    // the undo from being recorded.
    closeTurn();
    const juce::ScopedValueSetter<bool> applyingNow (applying, true);
    const bool done = undoManager.undo();
    changed();
    return done;
}

bool SoundHistory::redo()
{
    if (!canRedo())
        return false;
    closeTurn();
    const juce::ScopedValueSetter<bool> applyingNow (applying, true);
    const bool done = undoManager.redo();
    changed();
    return done;
}

void SoundHistory::setBlocked (bool shouldBeBlocked, const juce::String& stepName)
{
    if (blocked == shouldBeBlocked)
        return;
    closeTurn();
    blocked = shouldBeBlocked;
    if (blocked)
    {
        // The callback keeps updating shown during the hold, so on release the difference from
        // this snapshot is what the hold did.
        beforeHold = shown;
    }
    else
    {
        // What the hold did to the sound (a bank sent through it, the selection given back) is one step.
        bool begun = false;
        for (int position = 0; position < PatchParameters::count; ++position)
        {
            const int controller = PatchParameters::patchParameterList[(size_t)position];
            const int before = beforeHold[(size_t)controller], after = shown[(size_t)controller];
            if (before == after)
                continue;
            // The transaction begins only at the first difference, so a hold that changed nothing
            // leaves no step.
            if (!begun)
                undoManager.beginNewTransaction (stepName.isNotEmpty() ? stepName : juce::String ("EDIT"));
            begun = true;
            // Each action's first perform only records, because the model already holds the after
            // value.
            undoManager.perform (new ParameterChange (*this, controller, before, after));
        }
    }
    changed();
}

void SoundHistory::startHere()
{
    closeTurn();
    undoManager.clearUndoHistory();
    for (int controller = 0; controller < SynthParameterMap::controllerCount; ++controller)
        shown[(size_t)controller] = model.get (controller);
    changed();
}

void SoundHistory::changed()
{
    if (onChange)
        onChange();
}

//==============================================================================
void SoundHistory::stepBegan (const juce::String& name)
{
    if (applying)
        return;
    // An open knob turn is closed so it cannot absorb the step's changes. The transaction itself
    // waits for the step's first change.
    closeTurn();
    inStep = true;
    stepName = name;
    stepHasChanges = false;
    stepIsCompare = false;
    stepSingleParameter = true;
    stepFirstController = -1;
}

void SoundHistory::stepEnded()
{
    if (applying || !inStep)
        return;
    const bool switchedCompare = stepIsCompare;
    inStep = false;
    stepIsCompare = false;
    // Changes inside a step do not notify one by one, so the step's end does it once.
    if (stepHasChanges || switchedCompare)
        changed();
}

void SoundHistory::compareModeChanged (bool on)
{
    if (applying || blocked)
        return;
    closeTurn();
    undoManager.beginNewTransaction (on ? "COMPARE ON" : "COMPARE OFF");
    undoManager.perform (new CompareSwitch (*this, on));
    // The values COMPARE sends are the other sound, not a change of either.
    stepIsCompare = inStep;
    if (!inStep)
        changed();
}

void SoundHistory::parameterChanged (int controller, int value)
{
    // shown follows the model even when nothing is recorded: during replays, holds, COMPARE,
    // changes of controllers outside the patch and repeated values.
    const int before = shown[(size_t)controller];
    shown[(size_t)controller] = value;
    if (applying || blocked || stepIsCompare || PatchParameters::positionOf (controller) < 0 || before == value)
        return;
    record (controller, before, value);
}

void SoundHistory::record (int controller, int before, int after)
{
    if (inStep)
    {
        if (!stepHasChanges)
        {
            undoManager.beginNewTransaction (stepName);
            stepFirstController = controller;
            stepFirstBefore = before;
        }
        // The step stays single only while every change has the first change's controller.
        stepSingleParameter = stepSingleParameter && controller == stepFirstController;
        stepLastAfter = after;
        stepHasChanges = true;
        undoManager.perform (new ParameterChange (*this, controller, before, after));

        // A gesture is named by what it changed.
        if (stepName.isEmpty())
            undoManager.setCurrentTransactionName (stepSingleParameter
                                                       ? describe (stepFirstController, stepFirstBefore, stepLastAfter)
                                                       : juce::String ("EDIT"));
        return;
    }

    // A knob turned: the same parameter again soon after is the same step.
    const auto now = clock();
    // Unsigned subtraction survives the counter wrapping. With lastTime 5000, a change at 5800
    // joins the turn, while one at 6000 starts a new one, since 1000 is not below 1000. canUndo
    // fails after a cleared history, and a new transaction then begins.
    const bool sameTurn = controller == lastController && now - lastTime < knobPauseMs && undoManager.canUndo();
    if (!sameTurn)
    {
        closeTurn();
        // Begun without a name; closeTurn names it.
        undoManager.beginNewTransaction();
        turnFirstBefore = before;
    }
    undoManager.perform (new ParameterChange (*this, controller, before, after));
    turnLastAfter = after;
    lastController = controller;
    lastTime = now;
    // Each change of a turn notifies, so the shown undo name follows the knob.
    changed();
}

void SoundHistory::closeTurn()
{
    if (lastController < 0)
        return;
    // This names the current transaction, which is the turn's own, because every path that begins
    // another transaction calls closeTurn first.
    undoManager.setCurrentTransactionName (describe (lastController, turnFirstBefore, turnLastAfter));
    lastController = -1;
}
