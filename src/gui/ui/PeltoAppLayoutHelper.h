#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Measures the first display once and tells every page whether to use the
// one-page-at-a-time layout of small screens.
class PeltoAppLayoutHelper final : public juce::DeletedAtShutdown
{
public:
    ~PeltoAppLayoutHelper() override;

    static PeltoAppLayoutHelper* getInstance();
    static void deleteInstance();

    // Tests have no display: they give the size the helper would have measured
    // at the desktop's own scale; like a real display it shrinks by the global
    // scale factor. Takes effect for the next instance created.
    static void setDisplaySizeForTesting (std::optional<juce::Rectangle<int>> area);

    // Without a display JUCE crashes on the first window or dialog; callers check first.
    static bool hasDisplay();

    // The one-page-at-a-time layouts are for an area (in logical pixels) this small.
    static bool isSmallArea (juce::Rectangle<int> area) { return area.getWidth() <= 500 || area.getHeight() <= 500; }

    bool isSmallScreen() const { return smallScreen; }
    bool isLandscape() const { return landscape; }
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }

private:
    explicit PeltoAppLayoutHelper (juce::Rectangle<int> displayArea);

    int screenWidth = 0;
    int screenHeight = 0;
    bool landscape = false;
    bool smallScreen = false;

    JUCE_DECLARE_NON_COPYABLE (PeltoAppLayoutHelper)
};
