#pragma once

#include "gui/ui/PeltoColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the box-shaped value controls share: a filled box whose fill and text
// colours follow the mouse (normal, hover, and active once the value moved
// under it), a caption and a value label on top, and click stepping: a click
// that did not move the value steps it down or up depending on where the
// mouse was released.
class PeltoBoxSliderBase : public juce::Slider, private juce::Slider::Listener
{
public:
    ~PeltoBoxSliderBase() override;

    // Children that never take clicks; pages set the caption's text.
    juce::Label titleLabel;
    juce::Label valueLabel;

    const StateColours& getStateColours() const noexcept { return colours; }
    bool isHovered() const noexcept { return hover; }
    bool isActive() const noexcept { return active; }

    // The fill and text colours that the box shows now.
    juce::Colour getCurrentFillColour() const;
    juce::Colour getCurrentTextColour() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

protected:
    explicit PeltoBoxSliderBase (StateColours defaults = {});

    void setStateColours (const StateColours& newColours);

    // Writes the slider's value into valueLabel. Whole numbers (nearly every
    // box) are written as such: a knob turned on the synth rewrites the label at
    // every message, and the text of a double is costly.
    void showValueInLabel();

    // Rebuilt by each class in resized(); empty regions never step.
    void setClickRegions (juce::Rectangle<int> decrement, juce::Rectangle<int> increment);

    // How far one click moves the value.
    virtual double getClickStep() const { return 1.0; }

    // Brings the labels up to date after the value changed.
    virtual void refreshLabels() = 0;

    // Whether the active colours show whatever the mouse does.
    virtual bool forcesActiveColours() const { return false; }

    // Drawn over the fill, under the outline.
    virtual void paintContents (juce::Graphics&, juce::Colour /*textColour*/) {}

    // Every label whose text follows the state colours.
    virtual juce::Array<juce::Label*> getColouredLabels() { return { &titleLabel, &valueLabel }; }

    void sliderValueChanged (juce::Slider*) override;

    static void setUpLabel (juce::Label& label);

private:
    bool showsActiveColours() const { return forcesActiveColours() || (hover && active); }

    StateColours colours;
    bool hover = false;
    bool active = false;
    juce::Rectangle<int> decrementRegion, incrementRegion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoBoxSliderBase)
};
