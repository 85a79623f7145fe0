#pragma once

#include "sim/DemoController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class PeltoSynthSimulator;

// Demo mode's stand-in for the cables: one row per simulated synth with what
// a user does to real hardware, unplug it, plug it back, and plug it back in
// its update mode (as holding PAGE/PRESET while plugging in does), so that a
// firmware update can be walked through without a synth. With a controller,
// the heading's line also holds its knobs and its encoder, to try MIDI learn with.
class DemoSynthPanel final : public juce::Component, private juce::Timer
{
public:
    // The synths and the controller stay the caller's and must outlive the panel.
    explicit DemoSynthPanel (const std::vector<std::unique_ptr<PeltoSynthSimulator>>& synths,
                             DemoController* controller = nullptr);
    ~DemoSynthPanel() override;

    // "PLUGGED IN", "UNPLUGGED" or "UPDATE MODE".
    static juce::String stateText (const PeltoSynthSimulator& synth);

    juce::TextButton& getUnplugButton (int row) { return rows[(size_t)row]->unplug; }
    juce::TextButton& getPlugInButton (int row) { return rows[(size_t)row]->plugIn; }
    juce::TextButton& getUpdateModeButton (int row) { return rows[(size_t)row]->updateMode; }
    juce::Label& getStateLabel (int row) { return rows[(size_t)row]->state; }

    // The controller's absolute knobs (0 to DemoController::encoderKnob - 1) and its encoder.
    juce::Slider& getControllerKnob (int knob) { return controllerRow->knobs[(size_t)knob]; }
    juce::TextButton& getEncoderButton (bool up) { return up ? controllerRow->encoderUp : controllerRow->encoderDown; }

    // True while a synth may change by itself and the panel looks at it again and again.
    bool isWatching() const { return isTimerRunning(); }

    // The size that shows every row.
    juce::Rectangle<int> getIdealSize() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Row
    {
        PeltoSynthSimulator* synth = nullptr;
        juce::Label name, state;
        juce::TextButton unplug { "UNPLUG" }, plugIn { "PLUG IN" }, updateMode { "PLUG IN (UPDATE MODE)" };
    };

    struct ControllerRow
    {
        juce::Label name;
        std::array<juce::Slider, DemoController::encoderKnob> knobs;
        std::array<juce::Label, DemoController::knobCount> captions;
        juce::TextButton encoderDown { "<" }, encoderUp { ">" };
    };

    void timerCallback() override;
    void refresh();
    void addControllerRow (DemoController& controller);

    juce::Label heading;
    std::vector<std::unique_ptr<Row>> rows;
    std::unique_ptr<ControllerRow> controllerRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoSynthPanel)
};
