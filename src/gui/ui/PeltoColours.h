#pragma once

#include <juce_graphics/juce_graphics.h>

// The palette, in one place: widgets and pages use these names, never hex literals.
namespace PeltoColours
{
// The blue application palette.
inline const juce::Colour darkest { 0xFF001C2D }; // button face, hover face, title bands
inline const juce::Colour panel { 0xFF04283D };   // page, panel and slider background
inline const juce::Colour midBlue { 0xFF005586 }; // outlines and thumbs
inline const juce::Colour text { 0xFFFFFFFF };    // text and active face
inline const juce::Colour translucentBlue { 0x70005586 };
// A control whose value differs from the stored sound.
inline const juce::Colour difference { 0xFFFFA62B };

// The greys of the tab strip and the update wizard.
inline const juce::Colour greyDark { 0xFF1A1A1A };
inline const juce::Colour greyMid { 0xFF2A2A2A };
inline const juce::Colour greyLight { 0xFF505050 };
} // namespace PeltoColours

// The seven colours of box sliders and custom buttons, in the order setColours takes them.
struct StateColours final
{
    juce::Colour normalFill { PeltoColours::panel };
    juce::Colour hoverFill { PeltoColours::darkest };
    juce::Colour activeFill { PeltoColours::text };
    juce::Colour normalText { PeltoColours::text };
    juce::Colour hoverText { PeltoColours::text };
    juce::Colour activeText { PeltoColours::panel };
    juce::Colour outline { PeltoColours::midBlue };

    static StateColours from (juce::Colour normalFill, juce::Colour hoverFill, juce::Colour activeFill,
                              juce::Colour normalText, juce::Colour hoverText, juce::Colour activeText,
                              juce::Colour outline)
    {
        return { normalFill, hoverFill, activeFill, normalText, hoverText, activeText, outline };
    }
};
