#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A round indicator of a patch slot: four LEDs on a ring show the lowest four bits of
// ledValue. The owner writes ledValue and calls repaint.
class PeltoPresetLeds final : public juce::Component
{
public:
    PeltoPresetLeds() = default;

    int ledValue = 0;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Path hitPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoPresetLeds)
};
