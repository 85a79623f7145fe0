#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scrolling container of the live page's keyboard: JUCE's viewport under the
// program's own name, so its look can be targeted without touching other viewports.
class PeltoViewport final : public juce::Viewport
{
public:
    explicit PeltoViewport (const juce::String& componentName = juce::String())
        : juce::Viewport (componentName)
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoViewport)
};
