/*
 * Draws the slot ring in three layers: the big ring, then a filled socket at each LED position
 * that covers the ring's line there, then the LEDs themselves. Set bits are filled and clear bits
 * are outlined. The order matters because each background fill hides what was drawn beneath it.
 */
#include "gui/ui/PeltoSlotRing.h"

namespace PeltoSlotRing
{
std::array<juce::Point<float>, 4> ledCentres (juce::Point<float> c, float r)
{
    // y grows downward, so c.y - r is the top point.
    return { { { c.x, c.y - r }, { c.x + r, c.y }, { c.x, c.y + r }, { c.x - r, c.y } } };
}

namespace
{
juce::Rectangle<float> circle (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}
} // namespace

void draw (juce::Graphics& g, juce::Point<float> centre, int value, const Style& style)
{
    const auto ring = circle (centre, style.ringDiameter);
    g.setColour (style.background);
    g.fillEllipse (ring);
    g.setColour (style.foreground);
    g.drawEllipse (ring, style.lineThickness);

    const auto leds = ledCentres (centre, style.ringDiameter / 2.0f);
    for (const auto& led : leds)
    {
        const auto socket = circle (led, style.socketDiameter);
        g.setColour (style.background);
        g.fillEllipse (socket);
        g.setColour (style.foreground);
        g.drawEllipse (socket, style.lineThickness);
    }

    g.setColour (style.foreground);
    // Value 5 (0101) lights the top and bottom LEDs. Value 10 (1010) lights the right and left
    // ones. Bits above 3 are never read.
    for (int bit = 0; bit < 4; ++bit)
    {
        const auto led = circle (leds[(size_t)bit], style.ledDiameter);
        if (isLedLit (value, bit))
            g.fillEllipse (led);
        else
            g.drawEllipse (led, style.lineThickness);
    }
}
} // namespace PeltoSlotRing
