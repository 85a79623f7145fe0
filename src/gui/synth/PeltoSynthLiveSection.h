#pragma once

#include "gui/synth/ComputerKeyboardPlayer.h"
#include "gui/synth/ParameterBinding.h"
#include "gui/synth/PeltoSynthAegSection.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthSection.h"
#include "gui/synth/PresetSlotSelector.h"
#include "gui/ui/PeltoImageTextButton.h"
#include "gui/ui/PeltoLivePageSlider.h"
#include "gui/ui/PeltoPitchBendSlider.h"
#include "gui/ui/PeltoPresetLeds.h"
#include "gui/ui/PeltoTextSlider.h"
#include "gui/ui/PeltoViewport.h"
#include "gui/ui/RightClickKeepsValue.h"
#include "model/SynthModel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <functional>
#include <memory>

// The LIVE page: a performance screen over the editing pages. An on-screen
// keyboard (which the computer keyboard plays while it has focus), pitch bend
// and modulation wheel, eight knobs that each play one of two parameters, 16
// envelope presets beside copies of both envelope pages, and the selected
// patch slot with buttons that step it through the PRESET page.
class PeltoSynthLiveSection final : public juce::Component,
                                    public juce::Button::Listener,
                                    public juce::Slider::Listener,
                                    public juce::MidiKeyboardStateListener,
                                    public PresetSlotSelector::Listener,
                                    public PeltoSynthSection::LiveKeyboard,
                                    private SynthModel::Listener,
                                    private SynthModel::ReportListener
{
public:
    static constexpr int knobCount = SynthParameterMap::liveKnobCount;
    static constexpr int envelopePresetCount = 16;
    static constexpr int envelopeValueCount = 9;
    static constexpr int firstKeyShown = 48; // white key 28 lies at the left edge at first

    enum View
    {
        keyboardView,
        page1View,
        page2View,
        egPresetsView,
        viewCount
    };

    // Amplitude envelope then filter envelope, in the order of envelopeControllers.
    using EnvelopePreset = std::array<int, envelopeValueCount>;
    static const std::array<int, envelopeValueCount> envelopeControllers;
    static const std::array<EnvelopePreset, envelopePresetCount>& envelopePresets();

    // presets is the PRESET page, or nullptr while the tab has none: "+" and "-"
    // then do nothing and the LEDs stay where they are.
    PeltoSynthLiveSection (SynthModel& model, PresetSlotSelector* presets);
    ~PeltoSynthLiveSection() override;

    // Called by "EDITOR": the tab closes the page.
    std::function<void()> onEditor;

    // PresetSlotSelector::Listener
    void presetSlotChanged (int slot) override;

    // PeltoSynthSection::LiveKeyboard: notes fed here are played on the keyboard and so sent.
    juce::MidiKeyboardState& getKeyboardState() override { return keyboardState; }

    // MidiKeyboardStateListener
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The white keys that fill the view for each octave count.
    static int keyWidthFor (int viewWidth, int octaves);

    //==============================================================================
    View getView() const;
    int getOctavesShown() const;
    bool isOsc2WaveShown() const { return osc2WaveShown; }
    int getLiveChannel() const { return liveChannel; }

    juce::MidiKeyboardComponent& getKeyboard() { return keyboard; }
    PeltoViewport& getKeyboardViewport() { return keyboardViewport; }
    PeltoPitchBendSlider& getPitchBend() { return pitchBend; }
    juce::Slider& getModulationWheel() { return modulationWheel; }
    PeltoTextSlider& getDestination() { return destination; }
    PeltoPresetLeds& getLeds() { return leds; }
    juce::TextButton& getPlusButton() { return plus; }
    juce::TextButton& getMinusButton() { return minus; }
    juce::TextButton& getOctaveButton (int octaves) { return octaveButtons[(size_t)(3 - octaves)]; }
    juce::TextButton& getSustainButton() { return sustain; }
    juce::TextButton& getViewButton (View view) { return viewButtons[(size_t)view]; }
    PeltoLivePageSlider& getKnob (int i) { return *knobs[(size_t)i]; }
    juce::TextButton& getEnvelopePresetButton (int i) { return envelopePresetButtons[(size_t)i]; }
    PeltoSynthAegSection& getAegCopy() { return aegCopy; }
    PeltoSynthFegSection& getFegCopy() { return fegCopy; }
    PeltoImageTextButton& getEditorButton() { return editorButton; }
    juce::Label& getPitchBendCaption() { return pitchBendCaption; }
    juce::Label& getModulationCaption() { return modulationCaption; }
    juce::Label& getDestinationCaption() { return destinationCaption; }
    juce::Label& getPresetCaption() { return presetCaption; }
    juce::Label& getOctaveCaption() { return octaveCaption; }
    const ParameterBindings& getBindings() const { return bindings; }

private:
    // What is no parameter: the synth's page switch, and the bend.
    void modeReported (int mode) override;
    void pitchBendChanged (int value) override;

    SynthModel::Origin asOrigin() const { return this; }
    void bindParameters();
    void showView (View view);
    void showWaveOnKnob1 (bool osc2);
    void applyEnvelopePreset (int preset);
    void sizeKeyboard (int oldPosition);
    void layOutNormalLandscape (double W, double H);
    void layOutNormalPortrait (double W, double H);
    void layOutCompact (double W, double H);

    SynthModel& model;
    PresetSlotSelector* presets;

    // JUCE's keyboard shifts its keys on the mouse wheel; here the viewport
    // around it scrolls instead, so wheel events go up to it.
    class ScrolledKeyboard final : public juce::MidiKeyboardComponent
    {
    public:
        using juce::MidiKeyboardComponent::MidiKeyboardComponent;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
        {
            juce::Component::mouseWheelMove (e, wheel);
        }

        // JUCE's keyboard redraws held keys from a 20 Hz timer it starts at once;
        // a page out of sight draws nothing, so the timer runs only while it is visible.
        void setRedrawing (bool redraw)
        {
            // The timer is a private base of JUCE's keyboard: only a cast reaches it.
            auto& timer = (juce::Timer&)*this;
            if (!redraw)
                timer.stopTimer();
            else if (!timer.isTimerRunning())
                timer.startTimerHz (20);
        }
    };

    juce::MidiKeyboardState keyboardState;
    ScrolledKeyboard keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    PeltoViewport keyboardViewport;
    ComputerKeyboardPlayer computerKeys { keyboardState, 1 };

    juce::Label pitchBendCaption, modulationCaption, destinationCaption, presetCaption, octaveCaption;
    PeltoPitchBendSlider pitchBend;
    RightClickKeepsValue<juce::Slider> modulationWheel;
    PeltoTextSlider destination;
    PeltoPresetLeds leds;
    juce::TextButton plus { "+" }, minus { "-" };
    std::array<juce::TextButton, 3> octaveButtons; // "3", "2", "1"
    RightClickKeepsValue<juce::TextButton> sustain { "SUSTAIN" };
    std::array<juce::TextButton, viewCount> viewButtons;
    std::array<std::unique_ptr<PeltoLivePageSlider>, knobCount> knobs;
    std::array<juce::TextButton, envelopePresetCount> envelopePresetButtons;
    PeltoSynthAegSection aegCopy { model };
    PeltoSynthFegSection fegCopy { model };
    PeltoImageTextButton editorButton;

    bool osc2WaveShown = false;
    int osc1WaveValue = 0;
    int osc2WaveValue = 0;
    int liveChannel = 0; // kept as the synth reports it; messages are built on channel 1 all the same
    bool firstLayout = true;
    int keyWidth = 0; // of the last layout, to keep the same key at the left edge

    // After the controls, which they listen to.
    ParameterBindings bindings { model };
    std::array<ParameterBinding*, knobCount> primaryBindings {};
    std::array<ParameterBinding*, knobCount> secondaryBindings {};
    ParameterBinding* osc2WaveBinding = nullptr;
    ParameterBinding* modulationBinding = nullptr;
    ParameterBinding* destinationBinding = nullptr;
    ParameterBinding* sustainBinding = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthLiveSection)
};
