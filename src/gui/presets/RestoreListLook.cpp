/*
 * Shared pieces of the restore lists: a default question built on a modal OK/Cancel box, one call
 * that styles and adds the title, list and status line, and the drawing of one row.
 */
#include "gui/presets/RestoreListLook.h"

#include "gui/ui/PeltoColours.h"

namespace RestoreListLook
{
Ask askInDialog (const juce::String& dialogTitle)
{
    // dialogTitle is captured by value, so the returned Ask stays usable after this call returns.
    return [dialogTitle] (const juce::String& question, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::QuestionIcon, dialogTitle, question, "RESTORE", "CANCEL", nullptr,
            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result == 1); }));
    };
}

void setUp (juce::Component& owner, juce::Label& title, const juce::String& titleText, juce::ListBox& list,
            juce::Label& status)
{
    title.setText (titleText, juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, PeltoColours::text);
    owner.addAndMakeVisible (title);

    list.setColour (juce::ListBox::backgroundColourId, PeltoColours::panel);
    list.setRowHeight (22);
    owner.addAndMakeVisible (list);

    status.setColour (juce::Label::textColourId, PeltoColours::text);
    owner.addAndMakeVisible (status);
}

void paintRow (juce::Graphics& g, const juce::String& text, bool restorable, bool selected, int width, int height)
{
    g.fillAll (selected ? PeltoColours::text : PeltoColours::panel);
    // A row that cannot be restored keeps the difference colour even when selected; a selected
    // restorable row swaps the text and panel colours.
    g.setColour (!restorable ? PeltoColours::difference : (selected ? PeltoColours::panel : PeltoColours::text));
    g.setFont ((float)height * 0.6f);
    // The text is inset 6 px on each side, and the final true shortens text that is too long with
    // an ellipsis.
    g.drawText (text, 6, 0, width - 12, height, juce::Justification::centredLeft, true);
}
} // namespace RestoreListLook
