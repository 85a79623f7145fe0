#pragma once

#include "model/SynthModel.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// Undo and redo of one synth's sound. Every change of a patch parameter is
// recorded, whoever made it (a page, the library, the synth's own panel), as
// steps a musician recognises: a drag from press to release, a knob turned on
// the synth (one parameter, nothing else between, less than a second apart),
// a patch loaded, an envelope preset. Undoing sends the old values to the
// synth and shows them on every page, through the model like any change.
//
// Message thread only.
class SoundHistory final : private SynthModel::Listener
{
public:
    static constexpr int minimumSteps = 200;
    static constexpr juce::uint32 knobPauseMs = 1000;

    explicit SoundHistory (SynthModel& model);
    ~SoundHistory() override;

    bool canUndo() const;
    bool canRedo() const;
    juce::String getUndoDescription() const; // "CUTOFF 52 -> 60", or "" when there is nothing
    juce::String getRedoDescription() const;

    // False (and nothing happens) when there is nothing to undo or redo, or while blocked.
    bool undo();
    bool redo();

    // While the sound is held by a transfer (a bank send or receive, a patch
    // write) undo and redo are refused like any other change of the sound, and
    // nothing is recorded: when the hold ends, whatever the sound became
    // meanwhile is one step, named stepName (none when nothing changed).
    void setBlocked (bool shouldBeBlocked, const juce::String& stepName = {});
    bool isBlocked() const { return blocked; }

    // The sound as it is now is where the history starts: nothing before it
    // can be undone (a synth's sound as it reported it when identified).
    void startHere();

    // Called whenever what can be undone or redone (or its name) changes.
    std::function<void()> onChange;

    // Tests give the time in milliseconds; the program leaves the system clock.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

    // What the history holds, in changes of one parameter: bounded however long the tab lives.
    int getStoredChanges() const { return undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }

private:
    class ParameterChange;
    class CompareSwitch;

    void parameterChanged (int controller, int value) override;
    void compareModeChanged (bool on) override;
    void stepBegan (const juce::String& name) override;
    void stepEnded() override;

    void record (int controller, int before, int after);
    void closeTurn(); // the knob turn in progress, if any, is named and ends
    void changed();
    juce::String describeSingleChange() const;

    SynthModel& model;
    juce::UndoManager undoManager;
    std::array<int, SynthParameterMap::controllerCount> shown {};      // what the model held, as last seen
    std::array<int, SynthParameterMap::controllerCount> beforeHold {}; // what it held when a hold began

    bool applying = false; // undo or redo is being carried out: nothing of it is recorded
    bool blocked = false;
    bool inStep = false;
    bool stepIsCompare = false;
    juce::String stepName; // empty: a gesture, named by what it changed
    bool stepHasChanges = false;
    int stepFirstController = -1, stepFirstBefore = 0, stepLastAfter = 0;
    bool stepSingleParameter = true;

    int lastController = -1; // the knob being turned: the last change outside a step, or -1
    int turnFirstBefore = 0, turnLastAfter = 0;
    juce::uint32 lastTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundHistory)
};
