#pragma once

#include "gui/ui/PeltoStateButton.h"

// A round pad with a ring and a caption. Only its inner circle reacts to the mouse, so
// pads laid out in a grid do not steal clicks from each other at their corners.
class PeltoTouchPad final : public PeltoStateButton
{
public:
    PeltoTouchPad();

    void setColours (juce::Colour ringAndText, juce::Colour fill, juce::Colour pressedText);
    juce::Colour getRingColour() const noexcept { return ringColour; }
    juce::Colour getFillColour() const noexcept { return fillColour; }
    juce::Colour getPressedTextColour() const noexcept { return pressedTextColour; }

    void setCaption (const juce::String& text);
    juce::String getCaption() const { return caption.getText(); }

    bool hitTest (int x, int y) override;
    void resized() override;

private:
    void paintInState (juce::Graphics& g, int state) override;

    juce::Colour ringColour { PeltoColours::text };
    juce::Colour fillColour { PeltoColours::text.withAlpha ((juce::uint8)0x10) };
    juce::Colour pressedTextColour { PeltoColours::panel };
    juce::Label caption;
    juce::Path hitPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoTouchPad)
};
