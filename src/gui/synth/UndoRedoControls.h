#pragma once

#include "model/SoundHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

// UNDO and REDO for one synth's sound: each button is enabled while there is a
// step to take and names it in its tooltip. The keys work wherever the focus
// is in the window: the window hands them to handleKey. A knob turned on the
// synth changes the step's name with every message; the buttons are read
// again once the messages waiting have been handled, not once each.
class UndoRedoControls final : public juce::Component, private juce::AsyncUpdater
{
public:
    explicit UndoRedoControls (SoundHistory& history);
    ~UndoRedoControls() override;

    // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac). True when the key was one of them.
    static bool handleKey (const juce::KeyPress& key, SoundHistory& history);
    static bool isUndoKey (const juce::KeyPress& key);
    static bool isRedoKey (const juce::KeyPress& key);

    // Side by side when wider than high, else one above the other.
    void resized() override;

    juce::TextButton& getUndoButton() { return undoButton; }
    juce::TextButton& getRedoButton() { return redoButton; }

    // Reads the history's state into the buttons now.
    void refresh();

private:
    void handleAsyncUpdate() override { refresh(); }

    SoundHistory& history;
    juce::TextButton undoButton { "UNDO" };
    juce::TextButton redoButton { "REDO" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoControls)
};
