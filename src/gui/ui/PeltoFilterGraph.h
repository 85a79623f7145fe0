#pragma once

#include "gui/ui/GraphSliders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A filter response drawn from the page's cutoff, resonance and morph sliders. Dragging
// the peak sets cutoff and resonance; the wheel steps the morph (low-pass, band-pass at
// 63, high-pass). It stores no value of its own: it writes to the sliders with
// asynchronous notification, so the page's own listener sends the MIDI.
class PeltoFilterGraph final : public juce::Component, public juce::Slider::Listener
{
public:
    // A drag, press to release, moves several values as one gesture: the page
    // makes it one step of the sound's history.
    std::function<void()> onGestureStart, onGestureEnd;

    static constexpr int bandPassMorph = 63;
    static constexpr float handleTolerance = 16.0f;

    // Values of the last complete build, in component pixels.
    struct Geometry
    {
        float cutoffX = 0, peakY = 0, peakHalfWidth = 0, skirt = 0, level = 0;
    };

    PeltoFilterGraph();
    ~PeltoFilterGraph() override;

    void setCutoffSlider (juce::Slider* slider);
    void setResonanceSlider (juce::Slider* slider);
    void setMorphSlider (juce::Slider* slider);

    // Rebuilds the drawing from the sliders' current values (only when all three are
    // attached; otherwise the last complete build stays).
    void updateCurve();

    juce::Rectangle<float> getGraphArea() const noexcept { return area; }
    const Geometry& getGeometry() const noexcept { return geometry; }
    const juce::Path& getCurve() const noexcept { return curve; }
    const juce::Path& getFilledShape() const noexcept { return filledShape; }
    const juce::Path& getGuides() const noexcept { return guides; }
    bool isHandleHovered() const noexcept { return hovered; }
    bool isPressed() const noexcept { return pressed; }

    void sliderValueChanged (juce::Slider* slider) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using SliderRef = GraphSliders::Ref;

    void attach (SliderRef& member, juce::Slider* slider);
    void updateHover (juce::Point<float> position);
    void moveHandleTo (juce::Point<float> position);

    SliderRef cutoffSlider, resonanceSlider, morphSlider;
    juce::Rectangle<float> area;
    Geometry geometry;
    juce::Path curve, filledShape, guides, outerCircle, ringCircle, dotCircle;
    bool hovered = false, pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoFilterGraph)
};
