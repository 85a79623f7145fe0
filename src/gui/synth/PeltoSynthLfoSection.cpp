/*
 * Builds the LFO page: shape buttons in radio group 1 with an invert toggle, a rate text slider, a
 * depth box, destination buttons in radio group 2, and a sync toggle, all bound to Control Changes
 * through ParameterBindings. The shape value combines a wave with an inversion flag. shapeState
 * keeps the last pair, so a click on a wave button or on invert sends the full value with the
 * other half unchanged. Sync shares its Control Change with the FX page: this page shows the LFO
 * flag and keeps the delay flag. Incoming values set the controls without notifications, so they
 * never come back through buttonClicked.
 */
#include "gui/synth/PeltoSynthLfoSection.h"
#include "gui/ui/PageLabels.h"

#include "BinaryData.h"
#include "gui/synth/SynthPageParts.h"
#include "model/SynthParameterMap.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

PeltoSynthLfoSection::PeltoSynthLfoSection (SynthModel& model)
    : bindings (model)
    , shapeBinding (bindings.add (SynthCC::lfoShape, [this] (int value) { showShape (value); }))
    , destinationBinding (bindings.add (
          SynthCC::lfoDestination,
          [this] (int value)
          {
              // Turning one button on in the radio group turns the others off, so only the decoded
              // destination stays lit.
              if (const auto destination = Map::decodeChoice (SynthCC::lfoDestination, value))
                  destinationButtons[(size_t)*destination]->setToggleState (true, juce::dontSendNotification);
          }))
    , syncBinding (bindings.add (SynthCC::sync, [this] (int value) { showSync (value); }))
{
    PageLabels::setUpCaption (title, "LFO", PeltoColours::darkest);
    PageLabels::setUpCaption (shapeCaption, "SHAPE", PeltoColours::panel);
    PageLabels::setUpCaption (destinationCaption, "DESTINATION", PeltoColours::panel);
    PageLabels::setUpCaption (syncCaption, "SYNC", PeltoColours::darkest);
    for (auto* label : { &title, &shapeCaption, &destinationCaption, &syncCaption })
        addAndMakeVisible (*label);
    shapeBinding.marks (shapeCaption);
    destinationBinding.marks (destinationCaption);
    syncBinding.marks (sync);

    // shapeButtons[wave] gets pictures[wave], so this order is the order of the wave indices.
    const juce::Image pictures[] {
        juce::ImageCache::getFromMemory (BinaryData::sine_png, BinaryData::sine_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::tri_png, BinaryData::tri_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::saw_png, BinaryData::saw_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::pw_png, BinaryData::pw_pngSize),
    };
    for (int wave = 0; wave < shapeCount; ++wave)
    {
        auto& button = shapeButtons[(size_t)wave];
        button = std::make_unique<PeltoCircleImageButton> (pictures[wave]);
        button->setClickingTogglesState (true);
        // Separate group IDs keep the shape choice and the destination choice from turning each
        // other's buttons off.
        button->setRadioGroupId (1);
        button->addListener (this);
        addAndMakeVisible (*button);
        shapeBinding.offersMenuOn (*button);
    }
    // The starting shape, shown until a value arrives.
    shapeButtons[LfoWave::sine]->setToggleState (true, juce::dontSendNotification);
    // Draws the saw's picture flipped to match the invert button, which starts off.
    updateShapeImages();

    invert.setClickingTogglesState (true);
    invert.addListener (this);
    addAndMakeVisible (invert);
    // Invert is half of the shape value, so it offers the shape binding's menu too.
    shapeBinding.offersMenuOn (invert);

    rate.titleLabel.setText ("RATE", juce::dontSendNotification);
    rate.setRange (0, 127, 1.0);
    const auto& rateTexts = Map::rateTexts();
    for (int value = 0; value < rateTexts.size(); ++value)
        rate.setItemText (value, rateTexts[value]);
    rate.setValueAndLabel (0);
    // Styles the rate slider for its starting value.
    applyRateStyle();
    rate.addListener (this);
    addAndMakeVisible (rate);
    bindings
        .add (SynthCC::lfoRate,
              [this] (int value)
              {
                  rate.setValueAndLabel (value);
                  applyRateStyle();
              })
        .sendsMovesOf (rate);

    depth.titleLabel.setText ("DEPTH", juce::dontSendNotification);
    depth.setRange (0, 127, 1.0);
    depth.setValueAndLabel (0, juce::dontSendNotification);
    addAndMakeVisible (depth);
    bindings.addBox (SynthCC::lfoDepth, depth);

    const auto destinationNames = Map::choiceNames (SynthCC::lfoDestination);
    for (int destination = 0; destination < destinationCount; ++destination)
    {
        auto& button = destinationButtons[(size_t)destination];
        button = std::make_unique<RightClickKeepsValue<juce::TextButton>> (destinationNames[destination]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (2);
        button->addListener (this);
        addAndMakeVisible (*button);
        destinationBinding.offersMenuOn (*button);
    }
    // The starting destination, shown until a value arrives.
    destinationButtons[LfoDestination::amp]->setToggleState (true, juce::dontSendNotification);

    sync.setButtonText (Map::syncButtonText (false));
    sync.setClickingTogglesState (true);
    sync.addListener (this);
    addAndMakeVisible (sync);
    syncBinding.offersMenuOn (sync);
}

PeltoSynthLfoSection::~PeltoSynthLfoSection() = default;

//==============================================================================
void PeltoSynthLfoSection::showShape (int value)
{
    if (const auto shape = Map::decodeLfoShape (value))
    {
        // Handled before the wave, so the pictures flip only when the inversion actually changes.
        setInversion (shape->inverted);
        shapeButtons[(size_t)shape->wave]->setToggleState (true, juce::dontSendNotification);
        // Kept so later clicks can send the whole shape value.
        shapeState = { shape->wave, shape->inverted };
    }
}

void PeltoSynthLfoSection::showSync (int value)
{
    if (const auto flags = Map::unpackSync (value))
    {
        sync.setToggleState (flags->lfoSync, juce::dontSendNotification);
        sync.setButtonText (Map::syncButtonText (flags->lfoSync));
        // Stored only to be sent back with this page's own LFO flag.
        delaySyncFlag = flags->delaySync;
    }
}

//==============================================================================
void PeltoSynthLfoSection::sliderValueChanged (juce::Slider* slider)
{
    // The binding sends rate moves through sendsMovesOf; this listener only restyles the slider.
    if (slider == &rate)
        applyRateStyle();
}

void PeltoSynthLfoSection::buttonClicked (juce::Button* button)
{
    if (button == &invert)
    {
        // The shape keeps its wave and takes the variant that "INV" now shows.
        updateShapeImages();
        // Takes the new inversion, keeps shapeState's wave and sends both.
        shapeState.inverted = invert.getToggleState();
        return shapeBinding.send (Map::lfoShapeValue (shapeState.wave, shapeState.inverted));
    }

    if (button == &sync)
    {
        const bool on = sync.getToggleState();
        sync.setButtonText (Map::syncButtonText (on));
        // The first argument is the LFO flag, so this page's toggle changes only its own half.
        return syncBinding.send (Map::packSync (on, delaySyncFlag));
    }

    // Choosing in a radio group also turns the previous choice off, and JUCE
    // reports that as a click too: only the choice that is now on speaks.
    if (!button->getToggleState())
        return;

    for (int wave = 0; wave < shapeCount; ++wave)
        if (button == shapeButtons[(size_t)wave].get())
        {
            // The chosen wave is paired with the invert state shown now.
            shapeState = { wave, invert.getToggleState() };
            return shapeBinding.send (Map::lfoShapeValue (wave, shapeState.inverted));
        }

    for (int destination = 0; destination < destinationCount; ++destination)
        if (button == destinationButtons[(size_t)destination].get())
            return destinationBinding.send (Map::encodeChoice (SynthCC::lfoDestination, destination));
}

//==============================================================================
void PeltoSynthLfoSection::setInversion (bool inverted)
{
    // An unchanged inversion returns early and skips the repaint of every shape button.
    if (invert.getToggleState() == inverted)
        return;
    invert.setToggleState (inverted, juce::dontSendNotification);
    updateShapeImages();
}

// The saw's picture shows the saw's inverted form, so it is the one drawn
// upside down while the shapes are plain.
void PeltoSynthLfoSection::updateShapeImages()
{
    const bool inverted = invert.getToggleState();
    for (int wave = 0; wave < shapeCount; ++wave)
    {
        auto& button = *shapeButtons[(size_t)wave];
        // With plain shapes the saw is flipped and the others are not; with inverted shapes it is
        // the other way round.
        button.setFlipped (wave == LfoWave::saw ? !inverted : inverted);
        button.repaint();
    }
}

// Below 64 the rate is a number; above, names of tempo divisions that need a
// smaller font and are a whole name apart per click.
void PeltoSynthLfoSection::applyRateStyle()
{
    // Read from the slider's current value each time, so the style always follows the value.
    const auto style = Map::textSliderStyle (SynthCC::lfoRate, (int)rate.getValue());
    rate.setFontProportion (style.fontProportion);
    rate.setClickStep (style.clickStep);
}

//==============================================================================
void PeltoSynthLfoSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthLfoSection::resized()
{
    const double w = getWidth();
    const double h = getHeight();
    // Rows: header 0 to r, captions r to 2r, shapes 2r to 9r, rate and depth 9r to the bottom.
    const double r = Parts::roundedPixel (h / 13.0);
    using Parts::area;

    PageLabels::place (title, area (0, 0, 3 * w / 4, r));
    PageLabels::place (syncCaption, area (3 * w / 4, 0, 7 * w / 8, r));
    sync.setBounds (area (7 * w / 8, 0, w, r));

    PageLabels::place (shapeCaption, area (0, r, 3 * w / 8, 2 * r));
    invert.setBounds (area (3 * w / 8, r, w / 2, 2 * r));
    PageLabels::place (destinationCaption, area (w / 2, r, w, 2 * r));

    // A two-by-two grid in the left half, each button a quarter of the width and 3.5r tall.
    shapeButtons[LfoWave::sine]->setBounds (area (0, 2 * r, w / 4, 5.5 * r));
    shapeButtons[LfoWave::triangle]->setBounds (area (w / 4, 2 * r, w / 2, 5.5 * r));
    shapeButtons[LfoWave::saw]->setBounds (area (0, 5.5 * r, w / 4, 9 * r));
    shapeButtons[LfoWave::square]->setBounds (area (w / 4, 5.5 * r, w / 2, 9 * r));

    rate.setBounds (area (0, 9 * r, w / 4, h));
    depth.setBounds (area (w / 4, 9 * r, w / 2, h));

    // Two columns of three: "AMP", "CUT", "MIX" on the left, "FRQ", "FM", "PWM" on the right.
    const double rowHeight = (h - 2 * r) / 3;
    for (int destination = 0; destination < destinationCount; ++destination)
    {
        // Destination 3 goes to the right column (left = 3w/4) in the second row (top = 2r +
        // rowHeight).
        const auto left = w / 2 + (destination % 2) * w / 4;
        const auto top = 2 * r + (destination / 2) * rowHeight;
        destinationButtons[(size_t)destination]->setBounds (area (left, top, left + w / 4, top + rowHeight));
    }
}
