/*
 * Static helpers that give every caption and title the same setup. A title is a caption on the
 * darkest band that then takes its clicks back, so setUpTitle must call setUpCaption first.
 */
#include "gui/ui/PageLabels.h"

#include "gui/ui/PeltoColours.h"

void PageLabels::setUpCaption (juce::Label& label, const juce::String& text, std::optional<juce::Colour> band)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, PeltoColours::text);
    // Without a band, the label keeps whatever background and outline colours it already had.
    if (band)
    {
        label.setColour (juce::Label::backgroundColourId, *band);
        label.setColour (juce::Label::outlineColourId, PeltoColours::midBlue);
    }
    label.setInterceptsMouseClicks (false, false);
}

void PageLabels::setUpTitle (juce::Label& label, const juce::String& text, bool editable)
{
    setUpCaption (label, text, PeltoColours::darkest);
    label.setInterceptsMouseClicks (true, true);
    // Single-click editing stays off, and losing focus keeps the edited text rather than
    // discarding it.
    label.setEditable (false, editable, false);
}

void PageLabels::place (juce::Label& label, juce::Rectangle<int> bounds, float fontProportion)
{
    label.setBounds (bounds);
    // Example: a 40-pixel-high label at the default 0.5 gets a 20-pixel font.
    label.setFont (label.getFont().withHeight ((float)bounds.getHeight() * fontProportion));
}
