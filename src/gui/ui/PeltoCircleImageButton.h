#pragma once

#include "gui/ui/PeltoColours.h"
#include "gui/ui/PeltoStateButton.h"

// A box with a ring and a small picture inside it (waveform and shape choices). The
// picture may be drawn upside down so one image serves a shape and its inverse.
class PeltoCircleImageButton final : public PeltoStateButton
{
public:
    explicit PeltoCircleImageButton (const juce::Image& picture);

    void setFlipped (bool shouldBeFlipped);
    bool isFlipped() const noexcept { return flipped; }

    const StateColours& getColours() const noexcept { return colours; }

    static constexpr float ringThickness = 2.0f;

    // A right-click opens the parameter's menu and leaves the value alone.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintInState (juce::Graphics& g, int state) override;
    void resized() override {}

    juce::Image picture;
    bool flipped = false;
    const StateColours colours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoCircleImageButton)
};
