#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Draws every picture the program embeds, at the pixel size the program expects.
// Pictures that the program tints (logo, buttons, wave icons, dial faces) are
// white shapes on transparency: only their alpha reaches the screen.
class PeltoArtwork final
{
public:
    struct Picture
    {
        juce::String fileName;
        juce::Image image;
    };

    explicit PeltoArtwork (juce::Typeface::Ptr displayTypeface);

    std::vector<Picture> drawAll() const;

    // The desktop's application icon at the hicolor sizes, for the install
    // rules (not embedded): icons/peltoapp-<size>.png.
    std::vector<Picture> drawDesktopIcons() const;
    static constexpr int desktopIconSizes[] = { 16, 24, 32, 48, 64, 128, 256, 512 };

private:
    juce::Font displayFont (float height) const;

    juce::Image logo (int size) const;
    juce::Image desktopIcon (int size) const;
    juce::Image keyboardStrip() const;
    juce::Image liveIcon() const;
    juce::Image setupIcon() const;
    juce::Image synthIcon() const;
    juce::Image editorIcon() const;

    juce::Image standardDial() const;
    juce::Image waveDial (bool secondOscillator) const;
    juce::Image spreadDial() const;
    juce::Image detuneDial() const;
    juce::Image lfoDial() const;
    juce::Image destinationDial() const;
    juce::Image mixDial() const;

    juce::Typeface::Ptr typeface;
};
