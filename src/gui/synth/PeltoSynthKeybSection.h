#pragma once

#include "model/SynthModel.h"
#include "gui/synth/ParameterBinding.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoTextSlider.h"
#include "gui/ui/PeltoTouchPad.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <bitset>
#include <functional>

// The "KEYB" page: octave, glide, spread and scale, and five pads that play
// the scale's notes from note 48 and light up while the synth plays them.
// The tab plays the pads' notes on the LIVE page's keyboard, which sends them.
class PeltoSynthKeybSection final : public juce::Component,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener,
                                    public juce::ComboBox::Listener,
                                    private SynthModel::Listener
{
public:
    static constexpr int padCount = 5;
    static constexpr int padRootNote = 48;
    static constexpr int padVelocity = 127;

    explicit PeltoSynthKeybSection (SynthModel& model);
    ~PeltoSynthKeybSection() override;

    // Where a pad's note goes; without it the page plays the note on the synth itself.
    std::function<void (int note, bool on)> onPadNote;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // The scale's intervals from the root, by scale index (KeyboardScale).
    static const std::array<int, padCount>& intervalsOf (int scale);

    juce::Label& getTitle() { return title; }
    juce::TextButton& getScaleButton() { return scaleButton; }
    PeltoTextSlider& getOctaveSlider() { return octave; }
    PeltoBoxSlider& getGlideSlider() { return glide; }
    PeltoTextSlider& getSpreadSlider() { return spread; }
    PeltoTouchPad& getPad (int i) { return pads[(size_t)i]; }
    juce::ComboBox& getScaleList() { return scaleList; }
    int getPadNote (int i) const { return padNotes[(size_t)i]; }
    int getScaleIndex() const { return scaleIndex; }
    int getLastOctaveValue() const { return lastOctaveValue; }
    const ParameterBindings& getBindings() const { return bindings; }

private:
    void showScale (int scale);
    void showPadLights();
    void applySpreadStyle();
    void playPad (int note, bool on);
    int padOf (const juce::Component* component) const;

    // SynthModel::Listener: the notes the synth plays light the pads.
    void noteChanged (int note, int velocity, bool on) override;

    SynthModel& model;

    juce::Label title;
    juce::TextButton scaleButton { "SCALE" };
    PeltoTextSlider octave;
    PeltoBoxSlider glide;
    PeltoTextSlider spread;
    std::array<PeltoTouchPad, padCount> pads;
    juce::ComboBox scaleList;

    std::array<int, padCount> padNotes {};
    // The note each pad's press sent, so its release ends that note even
    // after a scale change has given the pad another one; -1 while up.
    std::array<int, padCount> heldNotes { -1, -1, -1, -1, -1 };
    // The notes the synth is playing now, so pads light right after a
    // scale change too.
    std::bitset<128> soundingNotes;
    int scaleIndex = 0;
    int lastOctaveValue = 0;

    // After the controls, which they listen to.
    ParameterBindings bindings;
    ParameterBinding& scaleBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthKeybSection)
};
