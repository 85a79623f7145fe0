#pragma once

#include "model/SoundMaker.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LocalPatchManager;

// The SOUND callout of the PRESET page: MUTATE by an amount, AGAIN, RANDOM,
// with the seed each used in the status (type one in SEED to repeat a
// mutate), and BLEND between two library patches with a slider the synth
// follows while it moves. The actions themselves are the synth's sound maker's.
class SoundMakerPanel final : public juce::Component, private juce::Timer
{
public:
    struct Place
    {
        int bank = 0, patch = 0;
    };

    SoundMakerPanel (SoundMaker& maker, LocalPatchManager& library, Place a, Place b);
    ~SoundMakerPanel() override;

    juce::Slider& getAmountSlider() { return amount; }
    juce::TextEditor& getSeedEditor() { return seed; }
    juce::TextButton& getMutateButton() { return mutateButton; }
    juce::TextButton& getAgainButton() { return againButton; }
    juce::TextButton& getRandomButton() { return randomButton; }
    juce::Slider& getBlendSlider() { return blend; }
    juce::String getStatus() const { return status.getText(); }

    // The patches BLEND goes between.
    void setBlendEnds (Place a, Place b);
    Place getBlendA() const { return placeA; }
    Place getBlendB() const { return placeB; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    juce::uint32 seedToUse();
    void showStatus();
    void choosePlace (bool forA);
    void blendStarted();
    void blendMoved();
    void blendEnded();
    juce::String nameOf (Place place) const;

    SoundMaker& maker;
    LocalPatchManager& library;
    Place placeA, placeB;

    juce::Label title { {}, "SOUND" }, amountCaption { {}, "AMOUNT" }, seedCaption { {}, "SEED" }, status;
    juce::Slider amount { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    juce::TextEditor seed;
    juce::TextButton mutateButton { "MUTATE" }, againButton { "AGAIN" }, randomButton { "RANDOM" };
    juce::Label blendCaption { {}, "BLEND" };
    juce::TextButton aButton, bButton;
    juce::Slider blend { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundMakerPanel)
};
