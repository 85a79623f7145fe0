#include "gui/presets/PeltoSynthPresetListSection.h"

#include "gui/ui/PeltoColours.h"

namespace
{
constexpr int radioGroup = 1;
constexpr float numberFontHeight = 15.0f;

bool isRow (int row) { return juce::isPositiveAndBelow (row, PeltoSynthPresetListSection::rowCount); }
} // namespace

PeltoSynthPresetListSection::PeltoSynthPresetListSection (Owner& ownerToUse)
    : owner (ownerToUse)
{
    for (int i = 0; i < rowCount; ++i)
    {
        auto& number = numberLabels[(size_t)i];
        number.setText (juce::String (i), juce::dontSendNotification);
        number.setFont (juce::Font (numberFontHeight));
        number.setColour (juce::Label::backgroundColourId, PeltoColours::darkest);
        number.setColour (juce::Label::outlineColourId, PeltoColours::midBlue);
        addAndMakeVisible (number);

        auto& button = buttons[(size_t)i];
        button.setButtonText ("USER " + juce::String (i));
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup);
        button.setColour (juce::TextButton::buttonColourId, PeltoColours::panel);
        button.addListener (this);
        addAndMakeVisible (button);
    }
}

PeltoSynthPresetListSection::~PeltoSynthPresetListSection()
{
    for (auto& button : buttons)
        button.removeListener (this);
}

void PeltoSynthPresetListSection::setItemText (int row, const juce::String& text)
{
    if (!isRow (row))
        return;
    buttons[(size_t)row].setButtonText (text);
    repaint();
}

juce::String PeltoSynthPresetListSection::getItemText (int row) const
{
    return isRow (row) ? buttons[(size_t)row].getButtonText() : juce::String();
}

void PeltoSynthPresetListSection::selectItem (int row)
{
    if (!isRow (row))
        return;
    buttons[(size_t)row].setToggleState (true, juce::dontSendNotification);
    repaint();
}

void PeltoSynthPresetListSection::deselectAll()
{
    for (auto& button : buttons)
        button.setToggleState (false, juce::dontSendNotification);
}

void PeltoSynthPresetListSection::setItemColour (int row, juce::Colour colour)
{
    if (isRow (row))
        buttons[(size_t)row].setColour (juce::TextButton::buttonColourId, colour);
}

int PeltoSynthPresetListSection::getSelectedRow() const
{
    for (int i = 0; i < rowCount; ++i)
        if (buttons[(size_t)i].getToggleState())
            return i;
    return -1;
}

void PeltoSynthPresetListSection::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < rowCount; ++i)
    {
        if (button != &buttons[(size_t)i])
            continue;
        // A click that leaves the button off (it cannot, in a radio group, but a
        // programmatic click can) tells nobody.
        if (button->getToggleState())
            owner.listItemSelected (i, button->getButtonText(), this);
        return;
    }
}

void PeltoSynthPresetListSection::paint (juce::Graphics& g) { g.fillAll (juce::Colours::transparentBlack); }

void PeltoSynthPresetListSection::resized()
{
    const int w = getWidth(), h = getHeight();
    const int r = (h / 32) * 2;
    const int c = w < h ? w / 6 : w / 8;
    for (int i = 0; i < rowCount; ++i)
    {
        numberLabels[(size_t)i].setBounds (0, i * r, c, r);
        buttons[(size_t)i].setBounds (c, i * r, w - c, r);
    }
}
