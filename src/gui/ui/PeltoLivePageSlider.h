#pragma once

#include "gui/ui/PeltoBoxSliderBase.h"

// A live-page knob that edits one of two values, switched by a mode: two arcs
// show both values, the one being edited in the text colour; a tinted dial
// picture and the edited value's name and number sit on top.
class PeltoLivePageSlider final : public PeltoBoxSliderBase
{
public:
    PeltoLivePageSlider (const juce::String& primaryName, const juce::String& secondaryName,
                         const juce::Image& primaryPicture, const juce::Image& secondaryPicture);

    static StateColours defaultColours();
    static inline const juce::Colour inactiveArcColour { 0x50FFFFFF };

    void setSecondaryMode (bool shouldEditSecondary);
    bool isSecondaryMode() const noexcept { return secondaryMode; }

    void setPrimaryValue (double value);
    void setSecondaryValue (double value);
    double getPrimaryValue() const noexcept { return primaryValue; }
    double getSecondaryValue() const noexcept { return secondaryValue; }

    void setPrimaryName (const juce::String& name);
    void setPrimaryPicture (const juce::Image& picture);

    void resized() override;

private:
    void refreshLabels() override;
    void paintContents (juce::Graphics&, juce::Colour textColour) override;

    void showEditedValue();

    juce::String primaryName, secondaryName;
    juce::Image primaryPicture, secondaryPicture;
    double primaryValue = 0.0, secondaryValue = 0.0;
    bool secondaryMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoLivePageSlider)
};
