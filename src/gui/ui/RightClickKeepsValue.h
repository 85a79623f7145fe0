#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A JUCE control (a button, a plain slider) whose value a right-click leaves
// alone: that click opens the menu of the parameter it shows (MIDI learn), and
// JUCE's own handling would toggle the button on the release or jump a bar
// slider to the click.
template <typename Control> class RightClickKeepsValue final : public Control
{
public:
    using Control::Control;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (!e.mods.isPopupMenu())
            Control::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (!e.mods.isPopupMenu())
            Control::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (!e.mods.isPopupMenu())
            Control::mouseUp (e);
    }
};
