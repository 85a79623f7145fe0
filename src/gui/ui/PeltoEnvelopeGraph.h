#pragma once

#include "gui/ui/GraphSliders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An ADSR envelope drawn from four sliders that the page owns; dragging its handles moves
// those sliders (asynchronously notified, so the page's own listener sends the MIDI).
// It stores no value of its own. Attack, decay and release each own a quarter of the
// width; sustain always ends at three quarters.
class PeltoEnvelopeGraph final : public juce::Component, public juce::Slider::Listener
{
public:
    // A drag, press to release, moves several values as one gesture: the page
    // makes it one step of the sound's history.
    std::function<void()> onGestureStart, onGestureEnd;

    // Screen positions derived from the slider values and the graph area.
    struct Geometry
    {
        float attackX = 0, decayX = 0, sustainEndX = 0, releaseX = 0;
        float sustainY = 0, baseY = 0, peakY = 0;
    };

    // Which handles the pointer is on. The decay corner may be on together with decay,
    // and the peak together with attack.
    struct Handles
    {
        bool attack = false, decay = false, peak = false, sustainLevel = false, sustainEnd = false, decayCorner = false,
             release = false;

        bool any() const noexcept
        {
            return attack || decay || peak || sustainLevel || sustainEnd || decayCorner || release;
        }
        bool operator== (const Handles& o) const noexcept
        {
            return attack == o.attack && decay == o.decay && peak == o.peak && sustainLevel == o.sustainLevel &&
                   sustainEnd == o.sustainEnd && decayCorner == o.decayCorner && release == o.release;
        }
        bool operator!= (const Handles& o) const noexcept { return !operator== (o); }
    };

    static constexpr float handleTolerance = 16.0f;

    PeltoEnvelopeGraph();
    ~PeltoEnvelopeGraph() override;

    void setAttackSlider (juce::Slider* slider);
    void setDecaySlider (juce::Slider* slider);
    void setSustainSlider (juce::Slider* slider);
    void setReleaseSlider (juce::Slider* slider);

    // Inverted draws the zero level at the top (for envelopes that modulate downwards).
    void setInverted (bool shouldBeInverted);
    bool isInverted() const noexcept { return inverted; }

    // Rebuilds the curve from the sliders' current values; pages call it after changing
    // slider values without notification.
    void updateCurve();

    juce::Rectangle<float> getGraphArea() const noexcept { return area; }
    Geometry getGeometry() const;
    const juce::Path& getCurve() const noexcept { return curve; }
    const Handles& getHandles() const noexcept { return handles; }
    bool isPressed() const noexcept { return pressed; }

    void sliderValueChanged (juce::Slider* slider) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using SliderRef = GraphSliders::Ref;

    void attach (SliderRef& member, juce::Slider* slider);
    static constexpr auto proportionOf = GraphSliders::proportionOf;
    static constexpr auto setProportion = GraphSliders::setProportion;

    SliderRef attackSlider, decaySlider, sustainSlider, releaseSlider;
    juce::Rectangle<float> area;
    juce::Path curve;
    Geometry geometry;
    bool inverted = true;
    Handles handles;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoEnvelopeGraph)
};
