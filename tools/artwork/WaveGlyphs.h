#pragma once

#include <juce_graphics/juce_graphics.h>

// Waveform outlines shared by the wave buttons and the live page dial faces. Every
// glyph spans its box; the saw falls, so drawn upside down it rises.
namespace WaveGlyphs
{
enum class Shape
{
    sine,
    triangle,
    saw,
    square,
    noise
};

juce::Path make (Shape shape, juce::Rectangle<float> box);

// A pulse with the given share of the period high, 0 to 0.5, laid out like the
// pulse-width slider's own glyph so the two read as one family.
juce::Path pulse (float duty, juce::Rectangle<float> box);

juce::PathStrokeType strokeFor (Shape shape, float thickness);
} // namespace WaveGlyphs
