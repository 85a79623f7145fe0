#pragma once

#include "gui/ui/PeltoColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the program's own buttons. Each one paints itself completely from one of six
// states: toggle off or on, each normal, under the mouse or pressed. The reduction from
// JUCE's flags to that state lives here so every button agrees on it.
class PeltoStateButton : public juce::Button
{
public:
    enum State
    {
        offNormal = 0,
        offOver,
        offDown,
        onNormal,
        onOver,
        onDown
    };

    // A press wins over the mouse merely being over the button.
    static constexpr int stateIndex (bool toggleOn, bool mouseOver, bool buttonDown) noexcept
    {
        return (toggleOn ? onNormal : offNormal) + (buttonDown ? 2 : (mouseOver ? 1 : 0));
    }

    static constexpr bool isOn (int state) noexcept { return state >= onNormal; }

    // The state the button would paint in now.
    int getCurrentStateIndex() const noexcept { return stateIndex (getToggleState(), isOver(), isDown()); }

protected:
    explicit PeltoStateButton (const juce::String& buttonName)
        : juce::Button (buttonName)
    {
    }

    virtual void paintInState (juce::Graphics& g, int state) = 0;

    // Captions belong to the button's face: they never take clicks, so pressing on the
    // text presses the button, and they show the button's colours through themselves.
    static void setUpCaption (juce::Label& caption);

    void drawOutline (juce::Graphics& g, juce::Colour colour) const;

    // The face of the picture buttons: normal, hover, and one active look for a press
    // and for every toggled-on state.
    struct Face
    {
        juce::Colour fill, content;
    };
    static Face pictureFaceFor (const StateColours& colours, int state) noexcept;

private:
    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) final
    {
        paintInState (g, stateIndex (getToggleState(), mouseOver, buttonDown));
    }
};
