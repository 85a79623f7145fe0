#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The ring of four LEDs that shows a patch slot number in binary: bit 0 at the top, then
// clockwise. Only the lowest four bits are shown. Shared by the preset display and the
// stand-alone slot indicator, which differ only in sizes and colours.
namespace PeltoSlotRing
{
struct Style
{
    float ringDiameter;   // the big ring the LEDs sit on
    float socketDiameter; // the ring round each LED
    float ledDiameter;
    juce::Colour background; // hides what lies under the ring and the sockets
    juce::Colour foreground;
    float lineThickness = 1.5f;
};

// LED positions, in bit order: top, right, bottom, left.
std::array<juce::Point<float>, 4> ledCentres (juce::Point<float> centre, float ringRadius);

constexpr bool isLedLit (int value, int bit) noexcept { return ((value >> bit) & 1) != 0; }

void draw (juce::Graphics& g, juce::Point<float> centre, int value, const Style& style);
} // namespace PeltoSlotRing
