#pragma once

#include "PeltoArtwork.h"

// One image that shows every picture the way the program shows it: tinted, at
// the sizes of its buttons and knobs, on the program's colours. The pictures
// themselves are white on transparency and cannot be judged on their own.
class ContactSheet final
{
public:
    ContactSheet (const std::vector<PeltoArtwork::Picture>& pictures, juce::Font labelFont);

    juce::Image draw() const;

private:
    juce::Image picture (const juce::String& fileName) const;

    void drawLogos (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawButtons (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawWaves (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawDials (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawKeyboard (juce::Graphics& g, juce::Rectangle<int> area) const;

    const std::vector<PeltoArtwork::Picture>& pictures;
    juce::Font font;
};
