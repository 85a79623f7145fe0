#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the lists that bring something back (the library's history, the synth's
// backups) share: a title over a list of dated rows, a status line, a question
// before each restore, and rows that cannot be restored drawn in the
// difference colour.
namespace RestoreListLook
{
using Ask = std::function<void (const juce::String& question, std::function<void (bool)> answer)>;

// The default question: a dialog with RESTORE and CANCEL.
Ask askInDialog (const juce::String& dialogTitle);

// Styles and adds the title, the list and the status line to owner.
void setUp (juce::Component& owner, juce::Label& title, const juce::String& titleText, juce::ListBox& list,
            juce::Label& status);

void paintRow (juce::Graphics& g, const juce::String& text, bool restorable, bool selected, int width, int height);
} // namespace RestoreListLook
