#pragma once

#include "gui/synth/ParameterBinding.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoCircleImageButton.h"
#include "gui/ui/PeltoTextSlider.h"
#include "gui/ui/RightClickKeepsValue.h"
#include "model/SynthModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The "LFO" page: shape (each of four waves plain or inverted), destination,
// rate, depth and tempo sync. Sync shares its Control Change with the FX
// page's delay sync, so the page keeps the last delay-sync state it was shown.
class PeltoSynthLfoSection final : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    static constexpr int shapeCount = 4;
    static constexpr int destinationCount = 6;

    // The shape as last chosen or received: one of the waves (LfoWave), plain or inverted.
    struct ShapeState
    {
        int wave;
        bool inverted;
    };

    explicit PeltoSynthLfoSection (SynthModel& model);
    ~PeltoSynthLfoSection() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    PeltoCircleImageButton& getShapeButton (int wave) { return *shapeButtons[(size_t)wave]; }
    juce::TextButton& getInvertButton() { return invert; }
    PeltoTextSlider& getRateSlider() { return rate; }
    PeltoBoxSlider& getDepthSlider() { return depth; }
    juce::TextButton& getDestinationButton (int destination) { return *destinationButtons[(size_t)destination]; }
    juce::TextButton& getSyncButton() { return sync; }
    ShapeState getShapeState() const { return shapeState; }
    bool getDelaySyncFlag() const { return delaySyncFlag; }
    const ParameterBindings& getBindings() const { return bindings; }

private:
    void setInversion (bool inverted);
    void updateShapeImages();
    void applyRateStyle();
    void showShape (int value);
    void showSync (int value);

    juce::Label title;
    juce::Label shapeCaption;
    juce::Label destinationCaption;
    juce::Label syncCaption;

    std::array<std::unique_ptr<PeltoCircleImageButton>, shapeCount> shapeButtons;
    RightClickKeepsValue<juce::TextButton> invert { "INV" };
    PeltoTextSlider rate;
    PeltoBoxSlider depth;
    std::array<std::unique_ptr<RightClickKeepsValue<juce::TextButton>>, destinationCount> destinationButtons;
    RightClickKeepsValue<juce::TextButton> sync;

    ShapeState shapeState { 0, false };
    bool delaySyncFlag = false;

    // After the controls, which they listen to.
    ParameterBindings bindings;
    ParameterBinding& shapeBinding;
    ParameterBinding& destinationBinding;
    ParameterBinding& syncBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthLfoSection)
};
