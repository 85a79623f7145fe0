#pragma once

#include "gui/ui/PeltoStateButton.h"

// A box with a tinted picture and a caption under it. Without a caption the picture
// takes the middle of the box.
class PeltoImageTextButton final : public PeltoStateButton
{
public:
    PeltoImageTextButton (const juce::String& captionText, const juce::Image& picture);

    void setColours (const StateColours& newColours);
    const StateColours& getColours() const noexcept { return colours; }

    void setCaption (const juce::String& text);
    juce::String getCaption() const { return caption.getText(); }

    // Where the picture goes for the current caption and size.
    juce::Rectangle<int> getPictureArea() const;

    void resized() override;

private:
    void paintInState (juce::Graphics& g, int state) override;

    juce::Image picture;
    StateColours colours;
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoImageTextButton)
};
