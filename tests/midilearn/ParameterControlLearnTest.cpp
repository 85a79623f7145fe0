/*
 * Drives the whole program against one simulated synth and a simulated controller on virtual
 * ports, and checks how parameter controls and MIDI learn meet. A fixture identifies the synth,
 * plugs the controller and lets the manager's scan find it; its accessors look up the synth tab's
 * pages again on every call. Table-driven tests hold each control as a pair of lookups, a
 * component and its page's bindings, so that a row's setup runs before the component is fetched.
 * Learning follows a fixed order: start learning for the synth's identity and a parameter, send
 * one teaching message, optionally set the mapping's mode, then send the values that move the
 * parameter.
 */
#include "main/ContentTestSupport.h"

#include "gui/app/DemoSynthPanel.h"
#include "gui/synth/PeltoSynthFegSection.h"
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/synth/PeltoSynthLiveSection.h"
#include "gui/synth/PeltoSynthOscSection.h"
#include "midilearn/MidiLearn.h"
#include "sim/DemoController.h"

namespace
{
using Mode = MidiLearnMapping::Mode;
using Slot = PeltoSynthSection::Slot;

// The whole program on virtual ports with one simulated synth and a
// simulated controller, every page of the synth's tab at hand.
struct ParameterControls : content_test::ContentFixture
{
    // The synth must be identified before the controller is plugged, and the manager's timer is
    // called by hand so the port scan runs now rather than on a real timer.
    ParameterControls()
    {
        addSynth (1);
        // Kept rather than asserted here so that each test can stop with ASSERT_TRUE as its first
        // step.
        identified = tickUntilIdentified (1);
        controller = ports.plug ("Knob Box", "");
        content->getManager().timerCallback(); // the scan finds the controller
        settle();
    }

    // Each accessor looks the section up anew in tab 0, so the lambdas in the tables below reach
    // whatever page is current when they run.
    PeltoSynthOscSection& osc() { return page<PeltoSynthOscSection> (0, Slot::oscSlot); }
    PeltoSynthLfoSection& lfo() { return page<PeltoSynthLfoSection> (0, Slot::lfoSlot); }
    PeltoSynthFilterSection& filter() { return page<PeltoSynthFilterSection> (0, Slot::filterSlot); }
    PeltoSynthKeybSection& keyb() { return page<PeltoSynthKeybSection> (0, Slot::keybSlot); }
    PeltoSynthFegSection& feg() { return page<PeltoSynthFegSection> (0, Slot::fegSlot); }
    PeltoSynthFxSection& fx() { return page<PeltoSynthFxSection> (0, Slot::fxSlot); }
    PeltoSynthLiveSection& live() { return page<PeltoSynthLiveSection> (0, Slot::liveSlot); }

    // The identity is the key, with a parameter number, under which MIDI learn stores and finds
    // mappings.
    juce::String identity() { return content->getTab (0)->getSynth().getIdentity(); }

    // Sends a channel 1 Control Change from the simulated controller's port, then settles so the
    // program has handled it before any check.
    void turn (int cc, int value)
    {
        ports.sendToProgram (controller, juce::MidiMessage::controllerEvent (1, cc, value));
        settle();
    }

    // Filled in by the constructor's plug; every turn sends from this port.
    VirtualMidiPorts::PlugId controller = 0;
    bool identified = false;
};

// A control and the bindings of the page it is on.
struct Control
{
    // Lookups rather than references: the component is fetched only when a row runs, after that
    // row's setup has changed the page.
    std::function<juce::Component&()> component;
    std::function<const ParameterBindings&()> bindings;
};
} // namespace

// Every control that stands for a parameter opens that parameter's menu on a
// right-click, through its page's bindings; a knob that turns one of two
// parameters opens the menu of the one it turns now.
TEST_F (ParameterControls, EveryParameterControlOpensTheMenuOfTheParameterItShows)
{
    // Without an identified synth there is no tab 0, and every page accessor below would fail.
    ASSERT_TRUE (identified);
    const auto oscPage = [this]() -> const ParameterBindings& { return osc().getBindings(); };
    const auto lfoPage = [this]() -> const ParameterBindings& { return lfo().getBindings(); };
    const auto keybPage = [this]() -> const ParameterBindings& { return keyb().getBindings(); };
    const auto livePage = [this]() -> const ParameterBindings& { return live().getBindings(); };

    // Rows run in order and share the program's state: the live knob is left in secondary mode and
    // the oscillator mix at 10 for the rows after them.
    const struct
    {
        const char* what;
        Control control;
        // Empty for most rows; when set it puts the page into the state the row names before its
        // component is looked up.
        std::function<void()> before;
        // The parameters whose menu the control opens; an empty list means the control stands for
        // no parameter and opens none.
        std::vector<int> parameters;
    } rows[] {
        { "a wave button of oscillator 1",
          { [this]() -> juce::Component& { return osc().getOsc1WaveButton (2); }, oscPage },
          {},
          { SynthCC::osc1Wave } },
        { "the pulse width dial on the pulse button",
          { [this]() -> juce::Component& { return osc().getPulseWidthSlider(); }, oscPage },
          {},
          { SynthCC::osc1Wave } },
        { "a wave button of oscillator 2",
          { [this]() -> juce::Component& { return osc().getOsc2WaveButton (4); }, oscPage },
          {},
          { SynthCC::osc2Wave } },
        { "a plain box",
          { [this]() -> juce::Component& { return osc().getFineSlider(); }, oscPage },
          {},
          { SynthCC::fineTune } },
        { "the detune slider",
          { [this]() -> juce::Component& { return osc().getDetuneSlider(); }, oscPage },
          {},
          { SynthCC::detune } },
        { "an LFO shape button",
          { [this]() -> juce::Component& { return lfo().getShapeButton (1); }, lfoPage },
          {},
          { SynthCC::lfoShape } },
        { "the LFO shape's INV switch",
          { [this]() -> juce::Component& { return lfo().getInvertButton(); }, lfoPage },
          {},
          { SynthCC::lfoShape } },
        { "an LFO destination button",
          { [this]() -> juce::Component& { return lfo().getDestinationButton (2); }, lfoPage },
          {},
          { SynthCC::lfoDestination } },
        { "the LFO sync switch",
          { [this]() -> juce::Component& { return lfo().getSyncButton(); }, lfoPage },
          {},
          { SynthCC::sync } },
        { "the LFO rate text slider",
          { [this]() -> juce::Component& { return lfo().getRateSlider(); }, lfoPage },
          {},
          { SynthCC::lfoRate } },
        { "a filter box under the graph",
          { [this]() -> juce::Component& { return filter().getCutoffSlider(); },
            [this]() -> const ParameterBindings& { return filter().getBindings(); } },
          {},
          { SynthCC::filterCutoff } },
        { "the filter envelope's INV switch",
          { [this]() -> juce::Component& { return *feg().getInvertButton(); },
            [this]() -> const ParameterBindings& { return feg().getBindings(); } },
          {},
          { SynthCC::fegInvert } },
        { "the delay sync switch",
          { [this]() -> juce::Component& { return fx().getSyncButton(); },
            [this]() -> const ParameterBindings& { return fx().getBindings(); } },
          {},
          { SynthCC::sync } },
        { "an FX bar of the small screen",
          { [this]() -> juce::Component& { return fx().getBar (0); },
            [this]() -> const ParameterBindings& { return fx().getBindings(); } },
          {},
          { SynthCC::distortion } },
        { "the scale list",
          { [this]() -> juce::Component& { return keyb().getScaleList(); }, keybPage },
          {},
          { SynthCC::scale } },
        { "the octave text slider",
          { [this]() -> juce::Component& { return keyb().getOctaveSlider(); }, keybPage },
          {},
          { SynthCC::octave } },
        { "the tab's volume bar",
          { [this]() -> juce::Component& { return tab (0).getVolumeBar(); },
            [this]() -> const ParameterBindings& { return tab (0).getBindings(); } },
          {},
          { SynthCC::volume } },
        { "a live knob on its first parameter",
          { [this]() -> juce::Component& { return live().getKnob (2); }, livePage },
          [this] { live().getKnob (2).setSecondaryMode (false); },
          { SynthCC::lfoRate } },
        { "the same knob on its second",
          { [this]() -> juce::Component& { return live().getKnob (2); }, livePage },
          [this] { live().getKnob (2).setSecondaryMode (true); },
          { SynthCC::lfoShape } },
        { "the live wave knob while the mix favours oscillator 2",
          { [this]() -> juce::Component& { return live().getKnob (0); }, livePage },
          [this] { tab (0).getModel().set (SynthCC::oscMix, 100, SynthModel::fromProgram); },
          { SynthCC::osc2Wave } },
        { "the live wave knob while it favours oscillator 1",
          { [this]() -> juce::Component& { return live().getKnob (0); }, livePage },
          [this] { tab (0).getModel().set (SynthCC::oscMix, 10, SynthModel::fromProgram); },
          { SynthCC::osc1Wave } },
        { "the modulation wheel",
          { [this]() -> juce::Component& { return live().getModulationWheel(); }, livePage },
          {},
          { SynthCC::modulationWheel } },
        { "the wheel's destination",
          { [this]() -> juce::Component& { return live().getDestination(); }, livePage },
          {},
          { SynthCC::modWheelAssign } },
        { "the sustain switch",
          { [this]() -> juce::Component& { return live().getSustainButton(); }, livePage },
          {},
          { SynthCC::sustainPedal } },
        { "not a parameter: the scale button",
          { [this]() -> juce::Component& { return keyb().getScaleButton(); }, keybPage },
          {},
          {} },
        { "not a parameter: the next preset",
          { [this]() -> juce::Component& { return live().getPlusButton(); }, livePage },
          {},
          {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Runs before the lookups so that, for example, the live knob at index 2 answers lfoRate
        // in its first mode and lfoShape in its second.
        if (row.before)
            row.before();
        // The bindings decide from the component alone; the knob at index 0 gives osc2Wave after
        // the mix is set to 100 and osc1Wave after it is set to 10.
        EXPECT_EQ (row.control.bindings().menuParametersOf (row.control.component()), row.parameters);
    }
}

// LEARN from the menu of a switch, of a row of choice buttons and of a plain
// slider, then a controller's knob: absolute values spread over the switch's
// two zones and the choices, relative steps move one choice a step; the synth
// gets the parameter's own value and the control shows it.
TEST_F (ParameterControls, ALearnedKnobMovesASwitchAChoiceAndASliderThroughTheirZones)
{
    ASSERT_TRUE (identified);
    const struct
    {
        const char* what;
        Control control;
        Mode mode;
        std::vector<int> knobValues;
        // The value the model and the simulated synth must hold afterwards, which is the
        // parameter's own value and not the knob's: a switch turned to 100 stores 127, a wave
        // choice turned to 40 stores 30.
        int synthValue;
        // Checked last, after the synth has the value, so the page has had its chance to redraw
        // the control.
        std::function<bool()> shown;
    } rows[] {
        { "switch: above the middle is on",
          { [this]() -> juce::Component& { return *feg().getInvertButton(); },
            [this]() -> const ParameterBindings& { return feg().getBindings(); } },
          Mode::absolute,
          { 100 },
          127,
          [this] { return feg().getInvertButton()->getToggleState(); } },
        { "switch: below it is off",
          { [this]() -> juce::Component& { return *feg().getInvertButton(); },
            [this]() -> const ParameterBindings& { return feg().getBindings(); } },
          Mode::absolute,
          { 100, 20 },
          0,
          [this] { return !feg().getInvertButton()->getToggleState(); } },
        { "choice buttons: the top of the travel is the last wave",
          { [this]() -> juce::Component& { return osc().getOsc2WaveButton (0); },
            [this]() -> const ParameterBindings& { return osc().getBindings(); } },
          Mode::absolute,
          { 127 },
          110,
          [this] { return osc().getOsc2WaveButton (Osc2Wave::noise).getToggleState(); } },
        { "choice buttons: a third of the way is the second of five",
          { [this]() -> juce::Component& { return osc().getOsc2WaveButton (0); },
            [this]() -> const ParameterBindings& { return osc().getBindings(); } },
          Mode::absolute,
          { 40 },
          30,
          [this] { return osc().getOsc2WaveButton (Osc2Wave::triangle).getToggleState(); } },
        { "choice buttons, relative: two steps up from the first destination, one back",
          { [this]() -> juce::Component& { return lfo().getDestinationButton (0); },
            [this]() -> const ParameterBindings& { return lfo().getBindings(); } },
          Mode::relativeBinaryOffset,
          { 0, 65, 65, 63 },
          30,
          [this] { return lfo().getDestinationButton (LfoDestination::frequency).getToggleState(); } },
        { "plain slider: the value itself",
          { [this]() -> juce::Component& { return filter().getResonanceSlider(); },
            [this]() -> const ParameterBindings& { return filter().getBindings(); } },
          Mode::absolute,
          { 93 },
          93,
          [this] { return filter().getResonanceSlider().getValue() == 93.0; } },
        { "plain slider, relative (two's complement)",
          { [this]() -> juce::Component& { return filter().getResonanceSlider(); },
            [this]() -> const ParameterBindings& { return filter().getBindings(); } },
          Mode::relativeTwosComplement,
          { 126 },
          91,
          [this] { return filter().getResonanceSlider().getValue() == 91.0; } },
    };

    auto& learn = content->getMidiLearn();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The learned parameter comes from the control's menu, as a right-click would offer it; a
        // control with no or several parameters would make the row meaningless, hence the size
        // assertion.
        const auto parameters = row.control.bindings().menuParametersOf (row.control.component());
        ASSERT_EQ (parameters.size(), 1u);
        const int parameter = parameters.front();

        // Learning waits for the next Control Change from any port, which turn sends on controller
        // number 30.
        learn.startLearning (identity(), parameter);
        turn (30, 0); // the knob that is learned: its first value only teaches
        ASSERT_NE (learn.findMapping (identity(), parameter), nullptr);
        // The mode is set after the teaching message, so that message is read in no mode at all.
        // In relative binary offset 64 is no move, 65 one step up and 63 one down; the leading 0
        // is the largest step down, which the row name reads as landing on the first destination
        // before 65, 65 and 63 end one step above it at 30. In two's complement 126 is two steps
        // down, so the resonance left at 93 by the row before ends at 91.
        learn.setMode (identity(), parameter, row.mode);
        for (const int value : row.knobValues)
            turn (30, value);

        // The model changes at once; the simulated synth only after its messages arrive, hence the
        // wait on the next line.
        EXPECT_EQ (tab (0).getModel().get (parameter), row.synthValue);
        EXPECT_TRUE (settleUntil ([&] { return synths[0]->getControllerValue (parameter) == row.synthValue; }));
        EXPECT_TRUE (row.shown());
        // Forgotten so the next row can learn the same parameter afresh; the switch and resonance
        // rows each learn one parameter twice.
        learn.forget (identity(), parameter);
    }
}

// Demo mode's controller: its port is no synth, so it gets no tab, and a turn
// of a knob on the demo panel reaches a learned parameter on the synth.
TEST_F (ParameterControls, TheDemoControllersKnobsDriveALearnedParameterOnTheSynth)
{
    ASSERT_TRUE (identified);
    // Plugs the demo controller on the same virtual ports; the panel drives both the simulated
    // synths and that controller.
    DemoController demoController (ports);
    DemoSynthPanel panel (synths, &demoController);
    content->getManager().timerCallback();
    settle();
    // After a second scan, still one tab: the demo port must not be identified as a synth.
    EXPECT_EQ (content->getNumTabs(), 1) << "the controller is not taken for a synth";

    auto& learn = content->getMidiLearn();
    learn.startLearning (identity(), SynthCC::filterCutoff);
    // Moving knob 1 teaches the pending learn; the mapping must then hold the demo controller's
    // port name and the controller number of its knob 1.
    panel.getControllerKnob (1).setValue (5, juce::sendNotificationSync);
    settle();
    // Learning ends only when the teaching message arrives, so waiting for it ensures the mapping
    // exists before it is looked up.
    ASSERT_TRUE (settleUntil ([&] { return !learn.isLearning(); }));
    const auto* mapping = learn.findMapping (identity(), SynthCC::filterCutoff);
    ASSERT_NE (mapping, nullptr);
    EXPECT_EQ (mapping->port, DemoController::portName);
    EXPECT_EQ (mapping->controller, DemoController::knobControllers[1]);

    // Now that the mapping exists, the knob's value reaches the synth unchanged and the filter
    // page's slider shows it.
    panel.getControllerKnob (1).setValue (99, juce::sendNotificationSync);
    EXPECT_TRUE (settleUntil ([&] { return synths[0]->getControllerValue (SynthCC::filterCutoff) == 99; }));
    EXPECT_EQ (filter().getCutoffSlider().getValue(), 99.0);

    // The encoder drives a choice one step a click once its mapping is relative.
    learn.startLearning (identity(), SynthCC::lfoDestination);
    // The first encoder click only teaches, as with the knob.
    clickAndSettle (panel.getEncoderButton (true));
    ASSERT_TRUE (settleUntil ([&] { return !learn.isLearning(); }));
    learn.setMode (identity(), SynthCC::lfoDestination, Mode::relativeBinaryOffset);
    // A known start after learning, set as if from the program: two one-step clicks must then take
    // the destination from 10 to 50, which the page shows on the cutoff button.
    tab (0).getModel().set (SynthCC::lfoDestination, 10, SynthModel::fromProgram);
    clickAndSettle (panel.getEncoderButton (true));
    clickAndSettle (panel.getEncoderButton (true));
    EXPECT_TRUE (settleUntil ([&] { return synths[0]->getControllerValue (SynthCC::lfoDestination) == 50; }));
    EXPECT_TRUE (lfo().getDestinationButton (LfoDestination::cutoff).getToggleState());
}
