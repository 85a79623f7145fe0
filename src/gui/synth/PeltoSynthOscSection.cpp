/*
 * Builds the oscillator panel: radio groups of wave buttons for two oscillators, a pulse-width
 * dial laid over one oscillator-1 button, and box sliders for mix, FM, detune or noise filter, and
 * fine tune. Each control is tied to a synth parameter through the shared bindings. Callbacks
 * given to bindings.add set the controls from incoming values. Clicks and slider moves go back out
 * through send or sendsMovesOf. Oscillator 1's wave parameter also carries the pulse width, so
 * both the dial and the wave buttons send on osc1WaveBinding, and updatePulseWidthLook and
 * updateNoiseSwap run whenever a click or an incoming value changes the chosen wave.
 */
#include "gui/synth/PeltoSynthOscSection.h"
#include "gui/ui/PageLabels.h"

#include "BinaryData.h"
#include "gui/synth/SynthPageParts.h"
#include "model/SynthParameterMap.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

namespace
{
// Decodes an image compiled into the binary; ImageCache keeps decoded images, so repeated calls
// with the same data can return the cached one.
juce::Image embeddedImage (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

// Gives a box slider its caption, a range with integer steps and a start value, all without
// notifying listeners, so setting up sends nothing.
void setUpBox (PeltoBoxSlider& box, const juce::String& caption, double minimum, double maximum, double start)
{
    box.titleLabel.setText (caption, juce::dontSendNotification);
    box.setRange (minimum, maximum, 1.0);
    box.setValueAndLabel (start, juce::dontSendNotification);
}
} // namespace

// The initialiser list follows the header's member order: bindings is declared before the two
// binding references, so it exists when add is called for them, and each lambda turns an incoming
// wave value into a button state.
PeltoSynthOscSection::PeltoSynthOscSection (SynthModel& model)
    : bindings (model)
    , osc1WaveBinding (bindings.add (SynthCC::osc1Wave, [this] (int value) { showOsc1Wave (value); }))
    , osc2WaveBinding (bindings.add (SynthCC::osc2Wave, [this] (int value) { showOsc2Wave (value); }))
{
    PageLabels::setUpCaption (title, "OSC", PeltoColours::darkest);
    PageLabels::setUpCaption (osc1Caption, "OSC-1 WAVE", PeltoColours::panel);
    PageLabels::setUpCaption (osc2Caption, "OSC-2 WAVE", PeltoColours::panel);
    addAndMakeVisible (title);
    addAndMakeVisible (osc1Caption);
    addAndMakeVisible (osc2Caption);
    osc1WaveBinding.marks (osc1Caption);
    osc2WaveBinding.marks (osc2Caption);

    sineImage = embeddedImage (BinaryData::sine_png, BinaryData::sine_pngSize);
    triangleImage = embeddedImage (BinaryData::tri_png, BinaryData::tri_pngSize);
    sawImage = embeddedImage (BinaryData::saw_png, BinaryData::saw_pngSize);
    squareImage = embeddedImage (BinaryData::pw_png, BinaryData::pw_pngSize);
    noiseImage = embeddedImage (BinaryData::noise_png, BinaryData::noise_pngSize);

    // The pulse has no picture: the width dial on top of it is its face.
    const juce::Image osc1Pictures[] { sineImage, triangleImage, sawImage, juce::Image() };
    // Builds the four oscillator-1 buttons in index order, so osc1Buttons[i] matches
    // osc1Pictures[i] and the fourth gets an empty image. All share radio group 1, so turning one
    // on turns the others off.
    for (int wave = 0; wave < osc1WaveCount; ++wave)
    {
        auto& button = osc1Buttons[(size_t)wave];
        button = std::make_unique<PeltoCircleImageButton> (osc1Pictures[wave]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (1);
        button->addListener (this);
        addAndMakeVisible (*button);
        osc1WaveBinding.offersMenuOn (*button);
    }
    // Sine is on before any value arrives; there is no notification, so nothing is sent.
    osc1Buttons[Osc1Wave::sine]->setToggleState (true, juce::dontSendNotification);

    pulseWidth.setRange (Map::pulseWidthMin, Map::pulseWidthMax, 1.0);
    pulseWidth.setValue (Map::pulseWidthStart, juce::dontSendNotification);
    pulseWidth.addListener (this);
    addAndMakeVisible (pulseWidth);
    // The dial sits exactly on the pulse button (see resized), so it carries the wave binding's
    // menu as well.
    osc1WaveBinding.offersMenuOn (pulseWidth);

    const juce::Image osc2Pictures[] { sineImage, triangleImage, sawImage, squareImage, noiseImage };
    // Oscillator 2 has five buttons with a picture each, in radio group 2, so its choice is
    // independent of oscillator 1's.
    for (int wave = 0; wave < osc2WaveCount; ++wave)
    {
        auto& button = osc2Buttons[(size_t)wave];
        button = std::make_unique<PeltoCircleImageButton> (osc2Pictures[wave]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (2);
        button->addListener (this);
        addAndMakeVisible (*button);
        osc2WaveBinding.offersMenuOn (*button);
    }
    osc2Buttons[Osc2Wave::sine]->setToggleState (true, juce::dontSendNotification);

    setUpBox (mix, "MIX", 0, 127, 0);
    setUpBox (fm, "FM", 0, 127, 0);
    setUpBox (noiseFilter, "NOISE FILTER", 0, 127, 0);
    detune.setRange (0, 127, 1.0);
    // Detune starts at 64, the middle of its 0–127 range.
    detune.setValueAndLabel (64);
    setUpBox (fine, "FINE", Map::fineTuneMin, Map::fineTuneMax, 0);

    for (auto* slider : std::initializer_list<juce::Slider*> { &mix, &fm, &noiseFilter, &detune, &fine })
        addAndMakeVisible (*slider);

    // Detune and the noise filter are one parameter: moving either shows in the other.
    bindings.addBox (SynthCC::oscMix, mix);
    bindings.addBox (SynthCC::fmAmount, fm);
    // noiseFilter is the box for SynthCC::detune, and the detune slider is added next under the
    // same CC, so a value from either reaches both while updateNoiseSwap shows only one.
    bindings.addBox (SynthCC::detune, noiseFilter);
    bindings
        .add (SynthCC::detune,
              [this] (int value)
              {
                  // Incoming detune values update the slider and then re-run its own resized.
                  detune.setValueAndLabel (value);
                  detune.resized();
              })
        .sendsMovesOf (detune);
    // Fine tune is shown in its own units: incoming values go through valueToFineTune, and the
    // slider's shown value goes back through fineTuneToValue before it is sent.
    bindings
        .add (SynthCC::fineTune,
              [this] (int value) { fine.setValueAndLabel (Map::valueToFineTune (value), juce::dontSendNotification); })
        .sendsMovesOf (fine, [] (double shown) { return Map::fineTuneToValue (shown); });

    // Matches the looks to the initial sine choices: the dial ignores clicks and detune shows
    // instead of the noise filter.
    updatePulseWidthLook();
    updateNoiseSwap();
}

PeltoSynthOscSection::~PeltoSynthOscSection() = default;

//==============================================================================
void PeltoSynthOscSection::showOsc1Wave (int value)
{
    // decodeChoice yields no wave for a value it can't map, and then nothing changes. For
    // oscillator 1 the same raw value also encodes the pulse width.
    if (const auto wave = Map::decodeChoice (SynthCC::osc1Wave, value))
    {
        auto& button = *osc1Buttons[(size_t)*wave];
        // Turning a button on inside its radio group turns the others off; a button that is
        // already on is left alone.
        if (!button.getToggleState())
            button.setToggleState (true, juce::dontSendNotification);
        // Only a pulse value carries a width; for other waves the dial keeps its last width.
        if (*wave == Osc1Wave::pulse)
            pulseWidth.setValue (Map::valueToPulseWidth (value), juce::dontSendNotification);
        updatePulseWidthLook();
    }
}

void PeltoSynthOscSection::showOsc2Wave (int value)
{
    if (const auto wave = Map::decodeChoice (SynthCC::osc2Wave, value))
    {
        // Set without notification, so showing an incoming wave sends nothing back.
        osc2Buttons[(size_t)*wave]->setToggleState (true, juce::dontSendNotification);
        updateNoiseSwap();
    }
}

//==============================================================================
void PeltoSynthOscSection::sliderValueChanged (juce::Slider* slider)
{
    // The width travels on the oscillator-1 wave parameter, so a dial move is sent only while the
    // pulse is chosen; the setValue calls elsewhere use dontSendNotification and never reach this
    // listener.
    if (slider == &pulseWidth && isPulseChosen())
        osc1WaveBinding.send (Map::pulseWidthToValue (pulseWidth.getValue()));
}

void PeltoSynthOscSection::buttonClicked (juce::Button* button)
{
    // Both looks are refreshed before the off-click check below, because the click that turns a
    // button off also changes which wave is chosen.
    updatePulseWidthLook();
    updateNoiseSwap();

    // Choosing a wave also turns the previous one off, and JUCE reports that as
    // a click too: only the wave that is now on speaks.
    if (!button->getToggleState())
        return;

    // Oscillator 1's value combines the wave with the dial's current width through osc1WaveValue,
    // so choosing the pulse sends the width the dial already shows.
    for (int wave = 0; wave < osc1WaveCount; ++wave)
        if (button == osc1Buttons[(size_t)wave].get())
            return osc1WaveBinding.send (Map::osc1WaveValue (wave, pulseWidth.getValue()));

    for (int wave = 0; wave < osc2WaveCount; ++wave)
        if (button == osc2Buttons[(size_t)wave].get())
            return osc2WaveBinding.send (Map::encodeChoice (SynthCC::osc2Wave, wave));
}

//==============================================================================
bool PeltoSynthOscSection::isPulseChosen() const { return osc1Buttons[Osc1Wave::pulse]->getToggleState(); }

// The width can only be dragged while the pulse is chosen; otherwise clicks
// fall through the dial to the pulse button beneath it.
void PeltoSynthOscSection::updatePulseWidthLook()
{
    const bool pulse = isPulseChosen();
    pulseWidth.setInterceptsMouseClicks (pulse, pulse);
    pulseWidth.setPulseColour (pulse ? PeltoColours::panel : PeltoColours::text);
    pulseWidth.repaint();
}

void PeltoSynthOscSection::updateNoiseSwap()
{
    // Noise on oscillator 2 swaps the detune slider for the noise-filter box; both share one cell,
    // so exactly one of them shows.
    const bool noise = osc2Buttons[Osc2Wave::noise]->getToggleState();
    noiseFilter.setVisible (noise);
    detune.setVisible (!noise);
}

//==============================================================================
void PeltoSynthOscSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthOscSection::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // Row unit of one thirteenth of the height. Rows run: title 0–r, caption r–2r, oscillator-1
    // buttons 2r–5r, caption 5r–6r, oscillator-2 buttons 6r–9r, boxes 9r to the bottom. For a
    // height of 260, r is about 20, so the boxes take 180–260.
    const double r = Parts::roundedPixel (height / 13.0);

    PageLabels::place (title, Parts::area (0, 0, width, r));
    PageLabels::place (osc1Caption, Parts::area (0, r, width, 2 * r));
    for (int wave = 0; wave < osc1WaveCount; ++wave)
        osc1Buttons[(size_t)wave]->setBounds (Parts::column (wave, osc1WaveCount, width, 2 * r, 5 * r));

    // The dial is the pulse button's face and lies exactly on it.
    pulseWidth.setBounds (osc1Buttons[Osc1Wave::pulse]->getBounds());

    PageLabels::place (osc2Caption, Parts::area (0, 5 * r, width, 6 * r));
    for (int wave = 0; wave < osc2WaveCount; ++wave)
        osc2Buttons[(size_t)wave]->setBounds (Parts::column (wave, osc2WaveCount, width, 6 * r, 9 * r));

    mix.setBounds (Parts::column (0, 4, width, 9 * r, height));
    fm.setBounds (Parts::column (1, 4, width, 9 * r, height));
    noiseFilter.setBounds (Parts::column (2, 4, width, 9 * r, height));
    // Same cell as noiseFilter; updateNoiseSwap keeps only one of the two visible.
    detune.setBounds (Parts::column (2, 4, width, 9 * r, height));
    fine.setBounds (Parts::column (3, 4, width, 9 * r, height));
}
