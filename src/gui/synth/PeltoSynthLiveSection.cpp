/*
 * Drives the LIVE performance page: an on-screen keyboard in a scrolling viewport, pitch bend,
 * modulation wheel and its destination, eight knobs that each play one of two parameters, sixteen
 * envelope presets beside copies of both envelope pages, and preset stepping. Changes made here go
 * to the model with this page as their origin. Values from the model reach the controls through
 * the binding callbacks set up in bindParameters. Notes from the keyboard state, whatever fed
 * them, reach the model through handleNoteOn and handleNoteOff. The view buttons form a radio
 * group, and showView decides which controls are visible and whether the knobs play their second
 * parameter; resized picks one of three layouts, rescales the keyboard and applies the view again.
 */
#include "gui/synth/PeltoSynthLiveSection.h"
#include "gui/ui/PageLabels.h"

#include "BinaryData.h"
#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/TabGrid.h"
#include "model/SynthParameterMap.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

namespace
{
// Separate radio group ids keep the three sets of toggle buttons (views, octave counts, envelope
// presets) apart, so turning one on turns off only the others in its own set.
constexpr int viewRadioGroup = 2;
constexpr int octaveRadioGroup = 3;
constexpr int envelopePresetRadioGroup = 4;
// The slider runs from -8192 to 8191 and the model takes 0 to 16383, so slider 0 goes out as 8192
// and a received 8192 shows as 0.
constexpr int pitchBendCentre = 8192;
constexpr int whiteKeyCount = 75; // of the whole MIDI range
// The white key put at the left edge on the first layout; sizeKeyboard multiplies it by the key
// width, e.g. 28 × 40 px = 1120 px of scroll.
constexpr int firstWhiteKeyShown = 28;
// The keyboard plays on channel 1; the synth's own channel goes in on the way
// out, whatever CC 85 said.
constexpr int buildChannel = 1;

// Indexed by View, so the order must match the enum: keyboardView, page1View, page2View,
// egPresetsView.
constexpr const char* viewTexts[] { "KEYBOARD", "PAGE 1", "PAGE 2", "EG PRESETS" };
// Indexed like octaveButtons; getOctaveButton(n) maps n to index 3 - n, so button 0 shows "3" and
// button 2 shows "1".
constexpr int octaveCounts[] { 3, 2, 1 };

juce::Image picture (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

// Knob 1's primary picture: the second oscillator's wave dial when osc2 is true, else the first
// oscillator's.
juce::Image wavePicture (bool osc2)
{
    return osc2 ? picture (BinaryData::wave2dial_png, BinaryData::wave2dial_pngSize)
                : picture (BinaryData::wave1dial_png, BinaryData::wave1dial_pngSize);
}

// A square of side `side` around a centre, its edges rounded to whole pixels.
juce::Rectangle<int> squareAround (double centreX, double centreY, double side)
{
    // e.g. centre (700, 180) and side 100 give the square from (650, 130) to (750, 230).
    return Parts::area (centreX - side / 2, centreY - side / 2, centreX + side / 2, centreY + side / 2);
}
} // namespace

//==============================================================================
const std::array<int, PeltoSynthLiveSection::envelopeValueCount> PeltoSynthLiveSection::envelopeControllers {
    SynthCC::aegAttack, SynthCC::aegDecay,   SynthCC::aegSustain, SynthCC::aegRelease, SynthCC::fegAttack,
    SynthCC::fegDecay,  SynthCC::fegSustain, SynthCC::fegRelease, SynthCC::fegInvert
};

// Built on the first call as a function-local static; each row gives one value per controller in
// envelopeControllers, index for index.
const std::array<PeltoSynthLiveSection::EnvelopePreset, PeltoSynthLiveSection::envelopePresetCount>&
PeltoSynthLiveSection::envelopePresets()
{
    static const std::array<EnvelopePreset, envelopePresetCount> presets { {
        { 0, 0, 127, 1, 0, 0, 127, 127, 0 },
        { 73, 0, 127, 2, 127, 127, 0, 127, 0 },
        { 90, 0, 127, 3, 127, 0, 127, 127, 127 },
        { 0, 0, 127, 127, 127, 0, 127, 127, 0 },
        { 62, 0, 127, 62, 0, 0, 127, 127, 0 },
        { 0, 62, 0, 0, 0, 0, 127, 0, 0 },
        { 0, 0, 127, 6, 2, 0, 0, 4, 0 },
        { 0, 28, 100, 6, 0, 0, 127, 127, 0 },
        { 0, 12, 0, 1, 0, 0, 127, 127, 0 },
        { 0, 0, 127, 2, 6, 0, 127, 2, 127 },
        { 0, 0, 127, 127, 15, 0, 127, 15, 0 },
        { 0, 0, 127, 127, 0, 0, 127, 15, 0 },
        { 2, 0, 127, 0, 15, 0, 127, 0, 0 },
        { 15, 0, 127, 15, 0, 0, 127, 127, 0 },
        { 0, 0, 127, 15, 0, 0, 127, 127, 0 },
        { 15, 0, 127, 0, 0, 0, 127, 127, 0 },
    } };
    return presets;
}

// Example: an 840-px view with 3 octaves (21 white keys) gives 40-px keys, and 0 octaves is
// counted as 1.
int PeltoSynthLiveSection::keyWidthFor (int viewWidth, int octaves)
{
    // Never narrower than a pixel, so a page laid out at no size still has a keyboard to scroll.
    return juce::jmax (1, viewWidth / (7 * juce::jmax (1, octaves)));
}

//==============================================================================
PeltoSynthLiveSection::PeltoSynthLiveSection (SynthModel& modelToUse, PresetSlotSelector* presetPage)
    : model (modelToUse)
    , presets (presetPage)
    , editorButton ("EDITOR", picture (BinaryData::param_png, BinaryData::param_pngSize))
{
    // The page listens to the state, not the component, so notes from the mouse, the computer
    // keyboard and anything fed through getKeyboardState() all reach handleNoteOn and
    // handleNoteOff.
    keyboardState.addListener (this);

    // The whole MIDI range is built into the component and scrolling is left to the viewport, so
    // JUCE's own scroll buttons are hidden.
    keyboard.setAvailableRange (0, 127);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setBlackNoteLengthProportion (0.65f);
    keyboard.setMidiChannel (buildChannel);
    // The computer keyboard's "A" plays the key at the left edge of the first view;
    // the player, not JUCE's keyboard, takes the keys (one note per held key).
    keyboard.clearKeyMappings();
    // The base note is firstKeyShown, the key that sizeKeyboard puts at the left edge on the first
    // layout.
    computerKeys.setBaseNote (firstKeyShown);
    computerKeys.attachTo (keyboard, *this);
    keyboard.setWantsKeyboardFocus (true);
    keyboard.setMouseClickGrabsKeyboardFocus (true);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffffffff));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff001c2d));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff005586));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x50005586));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0x50001c2d));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xff001c2d));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0xff04283d));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (0xffffffff));
    keyboard.setRedrawing (false); // the page is made hidden
    // False: the viewport does not own the keyboard, which stays a member of this page.
    keyboardViewport.setViewedComponent (&keyboard, false);
    // Only the horizontal scroll bar is shown.
    keyboardViewport.setScrollBarsShown (false, true);
    addAndMakeVisible (keyboardViewport);

    PageLabels::setUpCaption (pitchBendCaption, "PITCHB");
    PageLabels::setUpCaption (modulationCaption, "MODW");
    PageLabels::setUpCaption (destinationCaption, "MW-DEST");
    PageLabels::setUpCaption (presetCaption, "PRESET");
    PageLabels::setUpCaption (octaveCaption, "OCT");
    for (auto* label : { &pitchBendCaption, &modulationCaption, &destinationCaption, &presetCaption, &octaveCaption })
        addAndMakeVisible (*label);

    // A centred range; sliderValueChanged adds pitchBendCentre on the way out.
    pitchBend.setRange (-8192, 8191, 1);
    pitchBend.setValue (0, juce::dontSendNotification);
    pitchBend.setComponentID ("MID");
    pitchBend.addListener (this);
    addAndMakeVisible (pitchBend);

    modulationWheel.setSliderStyle (juce::Slider::LinearBarVertical);
    modulationWheel.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    modulationWheel.setRange (0, 127, 1);
    modulationWheel.setValue (0, juce::dontSendNotification);
    modulationWheel.addListener (this);
    addAndMakeVisible (modulationWheel);

    destination.titleLabel.setText ("ASSIGN", juce::dontSendNotification);
    // Eight positions, 0 to 7; sliderValueChanged sends the position times 16, and incoming values
    // come back through Map::modWheelTargetIndex.
    destination.setRange (0, 7, 1);
    const auto destinations = Map::choiceNames (SynthCC::modWheelAssign);
    // The item texts are the parameter map's choice names for the mod-wheel assign controller.
    for (int i = 0; i < destinations.size(); ++i)
        destination.setItemText (i, destinations[i]);
    destination.setFontProportion (0.15f);
    destination.setValueAndLabel (0);
    destination.addListener (this);
    addAndMakeVisible (destination);

    const bool compact = TabGrid::isSmallScreen();
    for (size_t i = 0; i < octaveButtons.size(); ++i)
    {
        auto& button = octaveButtons[i];
        button.setButtonText (juce::String (octaveCounts[i]));
        button.setClickingTogglesState (true);
        button.setRadioGroupId (octaveRadioGroup);
    }
    // Small screens start with one octave shown and larger ones with three; getOctaveButton maps
    // the count to its button.
    getOctaveButton (compact ? 1 : 3).setToggleState (true, juce::dontSendNotification);

    sustain.setClickingTogglesState (true);

    for (size_t v = 0; v < viewButtons.size(); ++v)
    {
        viewButtons[v].setButtonText (viewTexts[v]);
        viewButtons[v].setClickingTogglesState (true);
        viewButtons[v].setRadioGroupId (viewRadioGroup);
    }
    // Page 1 is chosen without notification; the showView call at the end of the constructor
    // applies it.
    viewButtons[page1View].setToggleState (true, juce::dontSendNotification);

    const juce::Image standard = picture (BinaryData::standarddial_png, BinaryData::standarddial_pngSize);
    const juce::Image spreadDial = picture (BinaryData::spreaddial_png, BinaryData::spreaddial_pngSize);
    const juce::Image detuneDial = picture (BinaryData::detunedial_png, BinaryData::detunedial_pngSize);
    // One pair per knob, primary picture then secondary, in the order of Map::liveKnobs(); knob
    // 1's primary starts as the first oscillator's wave, matching osc2WaveShown being false.
    const std::array<std::pair<juce::Image, juce::Image>, knobCount> pictures { {
        { wavePicture (false), standard },
        { picture (BinaryData::mixdial_png, BinaryData::mixdial_pngSize), standard },
        { spreadDial, picture (BinaryData::lfodial_png, BinaryData::lfodial_pngSize) },
        { standard, picture (BinaryData::destdial_png, BinaryData::destdial_pngSize) },
        { detuneDial, detuneDial },
        { spreadDial, standard },
        { standard, standard },
        { standard, standard },
    } };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& knob = Map::liveKnobs()[i];
        knobs[i] = std::make_unique<PeltoLivePageSlider> (knob.primaryName, knob.secondaryName, pictures[i].first,
                                                          pictures[i].second);
        knobs[i]->setRange (0, 127, 1);
        knobs[i]->addListener (this);
        addAndMakeVisible (*knobs[i]);
    }
    addAndMakeVisible (leds); // where the four middle knobs meet, over them

    for (size_t i = 0; i < envelopePresetButtons.size(); ++i)
    {
        auto& button = envelopePresetButtons[i];
        button.setButtonText (juce::String ((int)i + 1));
        button.setClickingTogglesState (true);
        button.setRadioGroupId (envelopePresetRadioGroup);
        // Added hidden: only the EG PRESETS view shows them, through showView.
        addChildComponent (button);
    }
    addChildComponent (aegCopy);
    addChildComponent (fegCopy);

    std::vector<juce::Button*> buttons { &plus, &minus, &sustain, &editorButton };
    for (auto& b : octaveButtons)
        buttons.push_back (&b);
    for (auto& b : viewButtons)
        buttons.push_back (&b);
    for (auto* button : buttons)
        addAndMakeVisible (*button);
    // These buttons join the list only after the visible ones have been added, since they were
    // already added hidden, but they still need the focus rule and this listener.
    for (auto& b : envelopePresetButtons)
        buttons.push_back (&b);
    for (auto* button : buttons)
    {
        // Buttons leave the keyboard focus where it is, so the computer keyboard keeps playing.
        button->setMouseClickGrabsKeyboardFocus (false);
        button->addListener (this);
    }

    if (presets != nullptr)
        presets->addListener (this);

    // The bindings are made after the knobs exist, because their callbacks hold pointers to them.
    bindParameters();
    // The model listeners are added only once every control they may touch has been built.
    model.addListener (*this);
    model.addReportListener (*this);
    // Applies the starting view: the envelope presets and copies are hidden and the knobs play
    // their primary parameters.
    showView (page1View);
}

void PeltoSynthLiveSection::bindParameters()
{
    // Knob 1 plays the wave of the oscillator the mix favours; the other wave is kept for when the mix turns.
    primaryBindings[0] = &bindings.add (SynthCC::osc1Wave,
                                        [this] (int value)
                                        {
                                            // The value is kept whichever oscillator is shown, so
                                            // showWaveOnKnob1 can put it on the knob when the mix
                                            // turns.
                                            osc1WaveValue = value;
                                            if (!osc2WaveShown)
                                                knobs[0]->setPrimaryValue (value);
                                        });
    osc2WaveBinding = &bindings.add (SynthCC::osc2Wave,
                                     [this] (int value)
                                     {
                                         osc2WaveValue = value;
                                         if (osc2WaveShown)
                                             knobs[0]->setPrimaryValue (value);
                                     });
    // Above 63 the mix favours oscillator 2: 64 shows WAVE 2 on knob 1 and 63 shows WAVE 1; the
    // knob is changed only when the side changes.
    primaryBindings[1] = &bindings.add (SynthCC::oscMix,
                                        [this] (int value)
                                        {
                                            knobs[1]->setPrimaryValue (value);
                                            if ((value > 63) != osc2WaveShown)
                                                showWaveOnKnob1 (value > 63);
                                        });

    // The primaries of knobs 1 and 2 are bound above (wave and mix), so only from index 2 on is
    // the primary taken from the map; every knob's secondary is.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& knob = Map::liveKnobs()[i];
        auto* slider = knobs[i].get();
        if (i >= 2)
            primaryBindings[i] =
                &bindings.add (knob.primaryController, [slider] (int value) { slider->setPrimaryValue (value); });
        secondaryBindings[i] =
            &bindings.add (knob.secondaryController, [slider] (int value) { slider->setSecondaryValue (value); });
    }

    // Incoming values are turned into the 0 to 7 position by Map::modWheelTargetIndex.
    destinationBinding = &bindings.add (SynthCC::modWheelAssign, [this] (int value)
                                        { destination.setValueAndLabel (Map::modWheelTargetIndex (value)); });
    // The channel is only stored here; notes still go out through the model as built on channel 1.
    bindings.add (SynthCC::liveChannel, [this] (int value) { liveChannel = value; });
    // Shown only: the wheel's value reached the synth already (it is the synth's own, or the model sent it).
    modulationBinding = &bindings.add (SynthCC::modulationWheel, [this] (int value)
                                       { modulationWheel.setValue (value, juce::dontSendNotification); });
    // Any value above 0 shows the pedal down.
    sustainBinding = &bindings.add (SynthCC::sustainPedal, [this] (int value)
                                    { sustain.setToggleState (value > 0, juce::dontSendNotification); });

    // A knob's menu is that of the parameter it turns now.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto* slider = knobs[i].get();
        // Each predicate decides whether its binding's menu applies at that moment: the secondary
        // one while the knob is in secondary mode.
        secondaryBindings[i]->offersMenuOn (*slider, [slider] { return slider->isSecondaryMode(); });
        // Knob 1 is left out here because its primary is one of two bindings, which are handled
        // below.
        if (i > 0)
            primaryBindings[i]->offersMenuOn (*slider, [slider] { return !slider->isSecondaryMode(); });
    }
    auto* knob1 = knobs[0].get();
    // Knob 1's primary menu belongs to oscillator 1's wave or to oscillator 2's, depending on
    // which one the mix has shown.
    primaryBindings[0]->offersMenuOn (*knob1, [this, knob1] { return !knob1->isSecondaryMode() && !osc2WaveShown; });
    osc2WaveBinding->offersMenuOn (*knob1, [this, knob1] { return !knob1->isSecondaryMode() && osc2WaveShown; });
    modulationBinding->offersMenuOn (modulationWheel);
    destinationBinding->offersMenuOn (destination);
    sustainBinding->offersMenuOn (sustain);
}

PeltoSynthLiveSection::~PeltoSynthLiveSection()
{
    // Whatever is still held on the keyboard (a key, a pad, the computer keyboard) ends on the synth.
    keyboardState.allNotesOff (0);
    // Removed only after allNotesOff, so its note-offs still pass through handleNoteOff to the
    // model.
    keyboardState.removeListener (this);
    model.removeReportListener (*this);
    model.removeListener (*this);
    if (presets != nullptr)
        presets->removeListener (this);
}

//==============================================================================
void PeltoSynthLiveSection::handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity)
{
    // Velocity arrives as 0 to 1 and goes out as a 0 to 127 byte; the channel argument is ignored,
    // and the model gets the note and velocity with this page as origin.
    model.playNote (note, juce::MidiMessage::floatValueToMidiByte (velocity), true, asOrigin());
}

void PeltoSynthLiveSection::handleNoteOff (juce::MidiKeyboardState*, int, int note, float velocity)
{
    model.playNote (note, juce::MidiMessage::floatValueToMidiByte (velocity), false, asOrigin());
    keyboard.repaint();
}

void PeltoSynthLiveSection::presetSlotChanged (int slot)
{
    // The LEDs show the slot that the PRESET page reports.
    leds.ledValue = slot;
    leds.repaint();
}

//==============================================================================
void PeltoSynthLiveSection::modeReported (int mode)
{
    // Mode 0 chooses page 1 and mode 1 chooses page 2, with notification so that buttonClicked
    // runs showView; any other mode is ignored.
    if (mode == 0)
        viewButtons[page1View].setToggleState (true, juce::sendNotification);
    else if (mode == 1)
        viewButtons[page2View].setToggleState (true, juce::sendNotification);
}

void PeltoSynthLiveSection::pitchBendChanged (int value)
{
    // Shown only: sending it again would echo the synth's own bend back to it.
    pitchBend.setValue (value - pitchBendCentre, juce::dontSendNotification);
}

void PeltoSynthLiveSection::showWaveOnKnob1 (bool osc2)
{
    // This is set first, because the menus and sliderValueChanged read it to choose the wave
    // binding.
    osc2WaveShown = osc2;
    auto& knob = *knobs[0];
    knob.setPrimaryName (osc2 ? "WAVE 2" : "WAVE 1");
    knob.setPrimaryPicture (wavePicture (osc2));
    // The knob takes the kept value of the oscillator now shown, e.g. after the mix goes from 40
    // to 90 it shows osc2WaveValue.
    knob.setPrimaryValue (osc2 ? osc2WaveValue : osc1WaveValue);
}

//==============================================================================
void PeltoSynthLiveSection::sliderValueChanged (juce::Slider* slider)
{
    const int value = (int)slider->getValue();

    if (slider == &pitchBend)
    {
        // e.g. slider -8192 goes out as 0 and slider 8191 goes out as 16383.
        model.setPitchBend (value + pitchBendCentre, asOrigin());
        return;
    }
    if (slider == &modulationWheel)
    {
        modulationBinding->send (value);
        return;
    }
    if (slider == &destination)
    {
        // e.g. position 3 goes out as 48.
        destinationBinding->send (value * 16);
        return;
    }

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        if (slider != knobs[i].get())
            continue;

        // A knob in secondary mode sends its second parameter; showView sets that mode.
        const bool secondary = knobs[i]->isSecondaryMode();
        if (secondary)
            secondaryBindings[i]->send (value);
        else if (i == 0)
        {
            // The wave is kept for when the mix turns knob 1 to the other oscillator and back.
            (osc2WaveShown ? osc2WaveValue : osc1WaveValue) = value;
            (osc2WaveShown ? osc2WaveBinding : primaryBindings[0])->send (value);
        }
        else
            primaryBindings[i]->send (value);

        // The mix decides which oscillator's wave knob 1 plays.
        if (i == 1 && !secondary && (value > 63) != osc2WaveShown)
            showWaveOnKnob1 (value > 63);
        // Only one knob can match, so the search stops here.
        return;
    }
}

void PeltoSynthLiveSection::buttonClicked (juce::Button* button)
{
    if (button == &sustain)
    {
        const bool on = sustain.getToggleState();
        sustainBinding->send (on ? 127 : 0);
        // Releasing sustain also ends every held note on the keyboard (channel 0 stands for all
        // channels in JUCE's keyboard state), and these reach the model as note-offs.
        if (!on)
            keyboardState.allNotesOff (0);
        return;
    }
    if (button == &plus || button == &minus)
    {
        // Without a PRESET page the buttons do nothing, and the LEDs change only through
        // presetSlotChanged.
        if (presets != nullptr)
            presets->stepSlot (button == &plus ? 1 : -1);
        return;
    }
    if (button == &editorButton)
    {
        // If onEditor is unset, the button does nothing.
        if (onEditor)
            onEditor();
        return;
    }

    // The rest are radio buttons: only the one turned on acts.
    if (!button->getToggleState())
        return;

    for (size_t v = 0; v < viewButtons.size(); ++v)
        if (button == &viewButtons[v])
            return showView ((View)v);

    // A new octave count changes the key width, so resized lays the page out again and rescales
    // the keyboard through sizeKeyboard.
    for (auto& octave : octaveButtons)
        if (button == &octave)
            return resized();

    for (size_t i = 0; i < envelopePresetButtons.size(); ++i)
        if (button == &envelopePresetButtons[i])
            return applyEnvelopePreset ((int)i);
}

void PeltoSynthLiveSection::applyEnvelopePreset (int preset)
{
    // Set by this page: its copies of the envelope pages are told, as the envelope pages are.
    const auto& values = envelopePresets()[(size_t)preset];
    // The nine sets happen inside one named model step, which ends when `step` goes out of scope;
    // e.g. the button labelled 3 (index 2) names it "EG PRESET 3".
    const SynthModel::ScopedStep step (model, "EG PRESET " + juce::String (preset + 1));
    for (size_t i = 0; i < values.size(); ++i)
        model.set (envelopeControllers[i], values[i], asOrigin());
}

//==============================================================================
PeltoSynthLiveSection::View PeltoSynthLiveSection::getView() const
{
    // The toggled view button decides; if none is on, page 1 is assumed.
    for (size_t v = 0; v < viewButtons.size(); ++v)
        if (viewButtons[v].getToggleState())
            return (View)v;
    return page1View;
}

int PeltoSynthLiveSection::getOctavesShown() const
{
    // Index i holds octaveCounts[i]; if no button is on, three octaves are assumed.
    for (size_t i = 0; i < octaveButtons.size(); ++i)
        if (octaveButtons[i].getToggleState())
            return octaveCounts[i];
    return 3;
}

void PeltoSynthLiveSection::showView (View view)
{
    const bool compact = TabGrid::isSmallScreen();
    // On small screens the playing strip shows only in the keyboard view, since it shares its
    // space with the knobs and presets; on larger screens it always shows.
    const bool strip = compact ? view == keyboardView : true;
    const bool knobsShown = view == page1View || view == page2View;
    const bool envelopes = view == egPresetsView;

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &keyboardViewport, &pitchBend, &modulationWheel, &destination, &destinationCaption, &presetCaption,
             &octaveCaption, &octaveButtons[0], &octaveButtons[1], &octaveButtons[2], &plus, &minus, &sustain })
        c->setVisible (strip);
    // On small screens these two captions have no place.
    pitchBendCaption.setVisible (strip && !compact);
    modulationCaption.setVisible (strip && !compact);

    leds.setVisible (knobsShown);
    for (auto& knob : knobs)
        knob->setVisible (knobsShown);

    aegCopy.setVisible (envelopes);
    fegCopy.setVisible (envelopes);
    for (auto& button : envelopePresetButtons)
        button.setVisible (envelopes);

    // The keyboard view has a button only on small screens; larger layouts show the keyboard in
    // every view.
    viewButtons[keyboardView].setVisible (compact);

    // The EG PRESETS view leaves the knobs' mode as it was, while the keyboard view sets them back
    // to their primary parameters.
    if (view == page2View || view == page1View || view == keyboardView)
        for (auto& knob : knobs)
            knob->setSecondaryMode (view == page2View);
}

//==============================================================================
void PeltoSynthLiveSection::visibilityChanged()
{
    // JUCE's redraw timer runs only while the page is visible.
    keyboard.setRedrawing (isVisible());
    // A page out of sight (EDITOR) can no longer be let go of: what it holds ends now.
    if (!isVisible())
        keyboardState.allNotesOff (0);
    // The page opens ready to be played from the computer keyboard. (The
    // viewport around the keyboard would otherwise take the focus itself.)
    else if (keyboard.isShowing())
        keyboard.grabKeyboardFocus();
}

void PeltoSynthLiveSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthLiveSection::resized()
{
    const bool compact = TabGrid::isSmallScreen();
    const double W = getWidth(), H = getHeight();

    // On small screens the editor button shows its picture with no caption.
    editorButton.setCaption (compact ? "" : "EDITOR");
    // Read before the viewport is resized, which may clamp it to the old keyboard.
    const int keyboardPosition = keyboardViewport.getViewPositionX();

    // Small screens take the compact layout; otherwise the layout is landscape when the height is
    // at most the width (e.g. 1100×580) and portrait when it is not.
    if (compact)
        layOutCompact (W, H);
    else if (H <= W)
        layOutNormalLandscape (W, H);
    else
        layOutNormalPortrait (W, H);

    // This comes after the layout, because the key width depends on the viewport's new width.
    sizeKeyboard (keyboardPosition);

    // On a small screen the first layout opens the keyboard view, with notification so it is
    // shown; on a larger screen the keyboard view, which has no button there, falls back to page
    // 1.
    if (compact && firstLayout)
        viewButtons[keyboardView].setToggleState (true, juce::sendNotification);
    else if (!compact && getView() == keyboardView)
        viewButtons[page1View].setToggleState (true, juce::dontSendNotification);
    // Applied again on every layout, because the screen may have switched between compact and
    // normal.
    showView (getView());

    // Cleared last, so sizeKeyboard above still saw the first layout and put the first white key
    // shown at the left edge.
    firstLayout = false;
}

void PeltoSynthLiveSection::sizeKeyboard (int oldPosition)
{
    const int newKeyWidth = keyWidthFor (keyboardViewport.getWidth(), getOctavesShown());
    const int oldKeyWidth = keyWidth;

    keyboard.setKeyWidth ((float)newKeyWidth);
    // Seventy-five white keys of the new width, e.g. 75 × 40 = 3000 px.
    keyboard.setSize (whiteKeyCount * newKeyWidth, keyboardViewport.getHeight());
    keyboard.setLowestVisibleKey (0); // the whole range lies in the keyboard; the viewport shows part of it
    keyWidth = newKeyWidth;

    // The same key stays at the left edge whatever the size and the octave count.
    const int position = (firstLayout || oldKeyWidth <= 0)
                             ? firstWhiteKeyShown * newKeyWidth
                             : juce::roundToInt ((double)oldPosition * newKeyWidth / oldKeyWidth);
    // Example: a position of 1120 with 40-px keys becomes 1120 × 30 / 40 = 840 with 30-px keys,
    // which is still the same white key.
    keyboardViewport.setViewPosition (position, 0);
}

void PeltoSynthLiveSection::layOutNormalLandscape (double W, double H)
{
    // The page is split into eleven columns and twenty-nine rows: 1100×580 gives u = 100 and v =
    // 20. The controls take the left three columns, the knobs take the rest, and the keyboard
    // takes the rows from 16v down.
    const double u = W / 11, v = H / 29;

    PageLabels::place (pitchBendCaption, Parts::area (0, 0, u, v), 0.5f);
    PageLabels::place (modulationCaption, Parts::area (u, 0, 2 * u, v), 0.5f);
    PageLabels::place (destinationCaption, Parts::area (2 * u, 0, 3 * u, v), 0.5f);
    pitchBend.setBounds (Parts::area (0, v, u, 12 * v));
    modulationWheel.setBounds (Parts::area (u, v, 2 * u, 12 * v));
    destination.setBounds (Parts::area (2 * u, v, 3 * u, 5 * v));
    PageLabels::place (presetCaption, Parts::area (2 * u, 5 * v, 3 * u, 6 * v), 0.5f);
    plus.setBounds (Parts::area (2 * u, 6 * v, 3 * u, 9 * v));
    minus.setBounds (Parts::area (2 * u, 9 * v, 3 * u, 12 * v));
    sustain.setBounds (Parts::area (0, 12 * v, 2 * u, 14 * v));
    PageLabels::place (octaveCaption, Parts::area (0, 14 * v, 0.5 * u, 16 * v), 0.3f);
    for (int i = 0; i < 3; ++i)
        octaveButtons[(size_t)i].setBounds (Parts::area ((0.5 + 0.5 * i) * u, 14 * v, (1 + 0.5 * i) * u, 16 * v));
    editorButton.setBounds (Parts::area (2 * u, 12 * v, 3 * u, 16 * v));

    for (int i = 0; i < 3; ++i)
        viewButtons[(size_t)i + 1].setBounds (
            Parts::area (3 * u + i * (W - 3 * u) / 3, 0, 3 * u + (i + 1) * (W - 3 * u) / 3, 2 * v));

    // Four knob columns, each two u wide, start at 3u; knobs 0–3 take rows 2v–9v and knobs 4–7
    // take rows 9v–16v.
    const double knobEdges[] { 3 * u, 5 * u, 7 * u, 9 * u, W };
    for (int i = 0; i < knobCount; ++i)
    {
        const int column = i % 4;
        const bool lower = i >= 4;
        knobs[(size_t)i]->setBounds (
            Parts::area (knobEdges[column], lower ? 9 * v : 2 * v, knobEdges[column + 1], lower ? 16 * v : 9 * v));
    }
    // Centred at 7u, 9v, where the two middle columns and the two rows meet.
    leds.setBounds (squareAround (7 * u, 9 * v, u));

    // Sixteen buttons half a u wide, starting at 3u, end at 3u + 8u = 11u, the full width.
    for (int i = 0; i < envelopePresetCount; ++i)
        envelopePresetButtons[(size_t)i].setBounds (
            Parts::area (3 * u + 0.5 * u * i, 2 * v, 3 * u + 0.5 * u * (i + 1), 5 * v));
    fegCopy.setBounds (Parts::area (3 * u, 5 * v, 7 * u, 16 * v));
    aegCopy.setBounds (Parts::area (7 * u, 5 * v, W, 16 * v));

    keyboardViewport.setBounds (Parts::area (0, 16 * v, W, H));
}

void PeltoSynthLiveSection::layOutNormalPortrait (double W, double H)
{
    // The page is split into eight columns and forty rows; the knobs fill the rows down to 16v,
    // and the keyboard starts at 25v.
    const double w = W / 8, v = H / 40;

    for (int i = 0; i < 3; ++i)
        viewButtons[(size_t)i + 1].setBounds (Parts::area (i * W / 3, 0, (i + 1) * W / 3, 2 * v));

    const double knobEdges[] { 0, 2 * w, 4 * w, 6 * w, W };
    for (int i = 0; i < knobCount; ++i)
    {
        const int column = i % 4;
        const bool lower = i >= 4;
        knobs[(size_t)i]->setBounds (
            Parts::area (knobEdges[column], lower ? 9 * v : 2 * v, knobEdges[column + 1], lower ? 16 * v : 9 * v));
    }
    leds.setBounds (squareAround (W / 2, 9 * v, w));

    for (int i = 0; i < envelopePresetCount; ++i)
        envelopePresetButtons[(size_t)i].setBounds (Parts::area (0.5 * w * i, 2 * v, 0.5 * w * (i + 1), 5 * v));
    fegCopy.setBounds (Parts::area (0, 5 * v, 4 * w, 16 * v));
    aegCopy.setBounds (Parts::area (4 * w, 5 * v, W, 16 * v));

    PageLabels::place (pitchBendCaption, Parts::area (0, 16 * v, 3 * w, 17 * v), 0.5f);
    PageLabels::place (modulationCaption, Parts::area (3 * w, 16 * v, 6 * w, 17 * v), 0.5f);
    PageLabels::place (presetCaption, Parts::area (6 * w, 16 * v, W, 17 * v), 0.5f);
    pitchBend.setBounds (Parts::area (0, 17 * v, 3 * w, 21 * v));
    modulationWheel.setBounds (Parts::area (3 * w, 17 * v, 6 * w, 21 * v));
    minus.setBounds (Parts::area (6 * w, 17 * v, 7 * w, 21 * v));
    plus.setBounds (Parts::area (7 * w, 17 * v, W, 21 * v));
    PageLabels::place (octaveCaption, Parts::area (0, 21 * v, w, 25 * v), 0.2f);
    for (int i = 0; i < 3; ++i)
        octaveButtons[(size_t)i].setBounds (Parts::area ((i + 1) * w, 21 * v, (i + 2) * w, 25 * v));
    sustain.setBounds (Parts::area (4 * w, 21 * v, 6 * w, 25 * v));
    PageLabels::place (destinationCaption, Parts::area (6 * w, 21 * v, 7 * w, 22 * v), 0.5f);
    destination.setBounds (Parts::area (6 * w, 22 * v, 7 * w, 25 * v));
    editorButton.setBounds (Parts::area (7 * w, 21 * v, W, 25 * v));

    keyboardViewport.setBounds (Parts::area (0, 25 * v, W, H));
}

void PeltoSynthLiveSection::layOutCompact (double W, double H)
{
    // Seven columns and seven rows; under the top row, the strip shares its space with the knobs
    // and presets, and showView keeps these apart.
    const double u = W / 7, v = H / 7;

    juce::Component* top[] { &viewButtons[keyboardView], &viewButtons[page1View], &viewButtons[page2View],
                             &viewButtons[egPresetsView], &editorButton };
    // The top row holds five equal buttons: the four views and the editor.
    for (int i = 0; i < 5; ++i)
        top[i]->setBounds (Parts::area (i * W / 5, 0, (i + 1) * W / 5, v));

    PageLabels::place (destinationCaption, Parts::area (0, v, u, 2 * v), 0.3f);
    destination.setBounds (Parts::area (u, v, 2 * u, 2 * v));
    PageLabels::place (presetCaption, Parts::area (2 * u, v, 3 * u, 2 * v), 0.3f);
    minus.setBounds (Parts::area (3 * u, v, 3.5 * u, 2 * v));
    plus.setBounds (Parts::area (3.5 * u, v, 4 * u, 2 * v));
    sustain.setBounds (Parts::area (4 * u, v, 5 * u, 2 * v));
    PageLabels::place (octaveCaption, Parts::area (5 * u, v, 5.5 * u, 2 * v), 0.3f);
    const double octaveEdges[] { 5.5 * u, 6 * u, 6.5 * u, W };
    for (int i = 0; i < 3; ++i)
        octaveButtons[(size_t)i].setBounds (Parts::area (octaveEdges[i], v, octaveEdges[i + 1], 2 * v));
    pitchBend.setBounds (Parts::area (0, 2 * v, 0.5 * u, H));
    modulationWheel.setBounds (Parts::area (0.5 * u, 2 * v, u, H));
    keyboardViewport.setBounds (Parts::area (u, 2 * v, W, H));

    for (int i = 0; i < knobCount; ++i)
    {
        const int column = i % 4;
        const bool lower = i >= 4;
        knobs[(size_t)i]->setBounds (
            Parts::area (column * W / 4, lower ? 4 * v : v, (column + 1) * W / 4, lower ? H : 4 * v));
    }
    leds.setBounds (squareAround (W / 2, 4 * v, 0.75 * u));

    // Whole-pixel widths, with the last button taking the remainder: a width of 1000 gives 62-px
    // buttons, and the sixteenth runs from 930 to 1000.
    const int buttonWidth = getWidth() / envelopePresetCount;
    const int top1 = Parts::roundedPixel (v), bottom1 = Parts::roundedPixel (2 * v);
    for (int i = 0; i < envelopePresetCount; ++i)
    {
        const int right = i == envelopePresetCount - 1 ? getWidth() : (i + 1) * buttonWidth;
        envelopePresetButtons[(size_t)i].setBounds (
            juce::Rectangle<int>::leftTopRightBottom (i * buttonWidth, top1, right, bottom1));
    }
    // The copies fill the space under the preset buttons, half the width each.
    fegCopy.setBounds (Parts::area (0, 2 * v, W / 2, H));
    aegCopy.setBounds (Parts::area (W / 2, 2 * v, W, H));
}
