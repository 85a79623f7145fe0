/*
 * Connects two buttons to a SoundHistory. Clicks call undo or redo directly, while the history's
 * onChange only schedules an async update, so a burst of changes ends in a single refresh that
 * reads the enabled states and tooltips back from the history. The key handling is static and
 * takes the history as an argument, so a window can route shortcuts without holding this
 * component.
 */
#include "gui/synth/UndoRedoControls.h"

UndoRedoControls::UndoRedoControls (SoundHistory& historyToUse)
    : history (historyToUse)
{
    for (auto* button : { &undoButton, &redoButton })
    {
        // The LIVE page's computer keyboard keeps the focus while these are clicked.
        button->setMouseClickGrabsKeyboardFocus (false);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (*button);
    }
    undoButton.onClick = [this] { history.undo(); };
    redoButton.onClick = [this] { history.redo(); };
    // This only schedules the refresh. It runs later on the message thread, after the messages
    // already waiting, however many changes they bring.
    history.onChange = [this] { triggerAsyncUpdate(); };
    // Read once now so the buttons are right before the history first changes.
    refresh();
}

UndoRedoControls::~UndoRedoControls()
{
    // Cleared before cancelling, so a change arriving during teardown cannot schedule a new update
    // after the pending one is dropped.
    history.onChange = nullptr;
    cancelPendingUpdate();
}

namespace
{
const auto command = juce::ModifierKeys::commandModifier;
const auto shift = juce::ModifierKeys::shiftModifier;
} // namespace

bool UndoRedoControls::isUndoKey (const juce::KeyPress& key) { return key == juce::KeyPress ('z', command, 0); }

bool UndoRedoControls::isRedoKey (const juce::KeyPress& key)
{
    return key == juce::KeyPress ('z', command | shift, 0) || key == juce::KeyPress ('y', command, 0);
}

bool UndoRedoControls::handleKey (const juce::KeyPress& key, SoundHistory& history)
{
    // The keys act on the history itself: its state is current whatever the buttons show yet.
    if (isUndoKey (key))
    {
        history.undo();
        return true;
    }
    if (isRedoKey (key))
    {
        history.redo();
        return true;
    }
    return false;
}

void UndoRedoControls::refresh()
{
    const auto undoName = history.getUndoDescription();
    const auto redoName = history.getRedoDescription();
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    // An empty description leaves no tooltip at all rather than a bare "UNDO ".
    undoButton.setTooltip (undoName.isEmpty() ? juce::String() : "UNDO " + undoName);
    redoButton.setTooltip (redoName.isEmpty() ? juce::String() : "REDO " + redoName);
}

void UndoRedoControls::resized()
{
    auto area = getLocalBounds();
    // A square area counts as wide: 40x40 gives two 20x40 buttons side by side.
    if (getWidth() >= getHeight())
    {
        undoButton.setBounds (area.removeFromLeft (getWidth() / 2));
        redoButton.setBounds (area);
    }
    else
    {
        undoButton.setBounds (area.removeFromTop (getHeight() / 2));
        redoButton.setBounds (area);
    }
}
