/*
 * Shows the model's stored-to-edited differences as read-only text and keeps the text current by
 * listening to the model. The constructor registers as a listener and switches difference marking
 * on; the destructor undoes both in the reverse order. Each notification rebuilds the whole text
 * from getDifferences.
 */
#include "gui/presets/SoundChangesList.h"

#include "gui/ui/PeltoColours.h"

SoundChangesList::SoundChangesList (SynthModel& modelToShow)
    : model (modelToShow)
{
    title.setText ("CHANGES: STORED -> EDITED", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, PeltoColours::text);
    addAndMakeVisible (title);

    lines.setMultiLine (true);
    lines.setReadOnly (true);
    lines.setCaretVisible (false);
    lines.setScrollbarsShown (true);
    lines.setColour (juce::TextEditor::backgroundColourId, PeltoColours::panel);
    lines.setColour (juce::TextEditor::textColourId, PeltoColours::text);
    addAndMakeVisible (lines);

    model.addListener (*this);
    model.showDifferences (true);
    // The first refresh fills the text before any notification arrives.
    refresh();
    setSize (260, 220);
}

SoundChangesList::~SoundChangesList()
{
    model.showDifferences (false);
    model.removeListener (*this);
}

juce::StringArray SoundChangesList::getLines() const
{
    juce::StringArray result;
    for (const auto& difference : model.getDifferences())
        result.add (SynthParameterMap::describeChange (difference.controller, difference.stored, difference.edited));
    if (result.isEmpty())
        result.add ("NO CHANGES");
    return result;
}

void SoundChangesList::resized()
{
    auto area = getLocalBounds();
    title.setBounds (area.removeFromTop (24));
    lines.setBounds (area);
}

// The controller and value are ignored, since the whole list is rebuilt anyway.
void SoundChangesList::parameterChanged (int, int) { refresh(); }

void SoundChangesList::differencesChanged() { refresh(); }

void SoundChangesList::refresh()
{
    const auto text = getLines().joinIntoString ("\n");
    // The comparison leaves the editor untouched when nothing changed; false means the editor
    // sends no change message.
    if (lines.getText() != text)
        lines.setText (text, false);
}
