#pragma once

#include "console/LoggerComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The window's one content component. It owns the console and everything
// the user sees; device tabs are added as synths are identified.
class MainContentComponent final : public juce::Component
{
public:
    using LoggerComponent = ::LoggerComponent;

    MainContentComponent ();
    ~MainContentComponent () override;

    void paint (juce::Graphics& g) override;
    void resized () override;

    // The long press on the logo toggles the console; tests call this directly.
    void toggleConsole ();
    LoggerComponent& getConsole () { return console; }

    // Height of the tab strip for a given size (shared by paint and layout).
    static int stripHeightFor (int width, int height, bool smallScreen);

private:
    LoggerComponent console;
    juce::Label connectCaption;
    juce::Image logoImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
