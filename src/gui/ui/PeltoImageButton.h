#pragma once

#include "gui/ui/PeltoStateButton.h"

// A box with a picture tinted in the state's colour. A "!" marker can be raised to draw
// attention to it (for example an available update); nothing lowers it again.
class PeltoImageButton final : public PeltoStateButton
{
public:
    explicit PeltoImageButton (const juce::Image& picture);

    void setColours (const StateColours& newColours);
    const StateColours& getColours() const noexcept { return colours; }

    void showMarker();
    bool isMarkerShown() const noexcept { return markerShown; }

private:
    void paintInState (juce::Graphics& g, int state) override;
    void resized() override {}

    juce::Image picture;
    StateColours colours;
    bool markerShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoImageButton)
};
