#pragma once

#include "gui/ui/PeltoStateButton.h"

#include <array>

// The large preset display: patch number on top, patch name below, and between them a
// ring of four LEDs showing the slot number. A lead line points left in bank mode
// (choosing a bank) and right otherwise; move mode inverts the lit face.
class PeltoPresetButton final : public PeltoStateButton
{
public:
    enum ColourIndex
    {
        normalFill = 0,
        hoverFill,
        onFill,
        onFillMoving,
        normalText,
        hoverText,
        onText,
        onTextMoving,
        outline,
        numColours
    };

    explicit PeltoPresetButton (const juce::String& nameText);

    void setSlotAndName (int number, const juce::String& name);
    void setBankName (const juce::String& text);

    void setMoveMode (bool shouldMove);
    bool isMoveMode() const noexcept { return moveMode; }

    // Takes effect on the number text only with the next setSlotAndName or setBankName.
    void setBankMode (bool shouldShowBank);
    bool isBankMode() const noexcept { return bankMode; }

    int getPatchNumber() const noexcept { return patchNumber; }
    juce::String getNumberText() const { return numberLabel.getText(); }
    juce::String getNameText() const { return nameLabel.getText(); }
    juce::Colour getColour (ColourIndex index) const noexcept { return colours[(size_t)index]; }

    void resized() override;

private:
    void paintInState (juce::Graphics& g, int state) override;
    void rebuildNumberText();

    std::array<juce::Colour, numColours> colours;
    int patchNumber = 0;
    juce::String numberText;
    juce::String bankName { "BANK 1" };
    bool moveMode = false;
    bool bankMode = false;
    juce::Label nameLabel, numberLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoPresetButton)
};
