#pragma once

#include "model/SynthModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the edited sound changed against the stored one, one line a parameter
// ("CUTOFF 52 -> 60": stored -> edited), kept up to date while it shows. While
// it lives the pages mark the controls that differ.
class SoundChangesList final : public juce::Component, private SynthModel::Listener
{
public:
    explicit SoundChangesList (SynthModel& model);
    ~SoundChangesList() override;

    // The lines shown now; "NO CHANGES" when the sounds are equal.
    juce::StringArray getLines() const;

    void resized() override;

private:
    void parameterChanged (int controller, int value) override;
    void differencesChanged() override;
    void refresh();

    SynthModel& model;
    juce::Label title;
    juce::TextEditor lines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundChangesList)
};
