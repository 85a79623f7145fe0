#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PeltoSynthSimulator;

// Demo mode's stand-in for the cables: one row per simulated synth with what
// a user does to real hardware, unplug it, plug it back, and plug it back in
// its update mode (as holding PAGE/PRESET while plugging in does), so that a
// firmware update can be walked through without a synth.
class DemoSynthPanel final : public juce::Component, private juce::Timer
{
public:
    // The synths stay the caller's and must outlive the panel.
    explicit DemoSynthPanel (const std::vector<std::unique_ptr<PeltoSynthSimulator>>& synths);
    ~DemoSynthPanel() override;

    // "PLUGGED IN", "UNPLUGGED" or "UPDATE MODE".
    static juce::String stateText (const PeltoSynthSimulator& synth);

    juce::TextButton& getUnplugButton (int row) { return rows[(size_t)row]->unplug; }
    juce::TextButton& getPlugInButton (int row) { return rows[(size_t)row]->plugIn; }
    juce::TextButton& getUpdateModeButton (int row) { return rows[(size_t)row]->updateMode; }
    juce::Label& getStateLabel (int row) { return rows[(size_t)row]->state; }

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

    void timerCallback() override;
    void refresh();

    juce::Label heading;
    std::vector<std::unique_ptr<Row>> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoSynthPanel)
};
