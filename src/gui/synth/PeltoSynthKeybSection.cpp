/*
 * Runs the KEYBOARD page: octave, glide and spread sliders, a scale chooser and five pads, bound
 * to Control Changes through ParameterBindings. A scale index selects a row of intervals.
 * showScale turns that row into pad notes above padRootNote and note-name captions, then relights
 * the pads from the notes the model reports as sounding. Pad presses arrive through mouseDown and
 * mouseUp, which remember the note each press sent so its release ends that same note. The page
 * listens to the model from construction until destruction. resized chooses one of three layouts:
 * large screen, small landscape or small portrait.
 */
#include "gui/synth/PeltoSynthKeybSection.h"
#include "gui/ui/PageLabels.h"

#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "model/SynthParameterMap.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

namespace
{
constexpr int scaleCount = 5;

// Each row holds the five pads' semitone offsets from the root, in scale-index order, which is
// also scaleList's item order. Captions index noteNames with these values, so each must stay
// within 0 to 11.
const std::array<std::array<int, PeltoSynthKeybSection::padCount>, scaleCount> chordTable { {
    { 0, 2, 4, 7, 9 },  // MAJOR
    { 0, 2, 3, 7, 8 },  // MINOR
    { 0, 2, 3, 6, 8 },  // DIMINISHED
    { 0, 2, 4, 8, 9 },  // AUGMENTED
    { 0, 3, 5, 6, 10 }, // BLUES
} };

// Indexed by semitones above C. Because padRootNote, 48, is a multiple of 12, noteNames[interval]
// is also the name of the pad's note.
constexpr const char* noteNames[12] { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };

void fillTexts (PeltoTextSlider& slider, const juce::StringArray& texts)
{
    // Value v of the slider shows texts[v], for v from 0 to texts.size() - 1.
    for (int value = 0; value < texts.size(); ++value)
        slider.setItemText (value, texts[value]);
}

// A pad is a square of side 4r placed by its centre.
juce::Rectangle<int> padArea (double centreX, double centreY, double r)
{
    // For a centre of (100, 60) and r = 10, the square runs from (80, 40) to (120, 80).
    return Parts::area (centreX - 2 * r, centreY - 2 * r, centreX + 2 * r, centreY + 2 * r);
}
} // namespace

PeltoSynthKeybSection::PeltoSynthKeybSection (SynthModel& modelToUse)
    : model (modelToUse)
    , bindings (model)
    , scaleBinding (bindings.add (SynthCC::scale,
                                  [this] (int value)
                                  {
                                      // An incoming scale value closes an open popup before the
                                      // selection under it changes.
                                      if (scaleList.isPopupActive())
                                          scaleList.hidePopup();
                                      // A value that decodeChoice rejects changes nothing. Item
                                      // IDs are the index plus 1, because a JUCE ComboBox reserves
                                      // ID 0 for no selection.
                                      if (const auto scale = Map::decodeChoice (SynthCC::scale, value))
                                      {
                                          scaleList.setSelectedId (*scale + 1, juce::dontSendNotification);
                                          showScale (*scale);
                                      }
                                  }))
{
    PageLabels::setUpCaption (title, "KEYBOARD", PeltoColours::darkest);
    addAndMakeVisible (title);

    scaleButton.setClickingTogglesState (true);
    scaleButton.addListener (this);
    addAndMakeVisible (scaleButton);

    octave.titleLabel.setText ("OCTAVE", juce::dontSendNotification);
    // The interval is also the range step, so octave values snap to multiples of it.
    octave.setRange (0, 127, Map::octaveInterval);
    fillTexts (octave, Map::octaveTexts());
    octave.setFontProportion (0.4f);
    octave.setClickStep (Map::octaveInterval);
    octave.setValueAndLabel (0);

    glide.titleLabel.setText ("GLIDE", juce::dontSendNotification);
    glide.setRange (0, 127, 1.0);
    glide.setValueAndLabel (0, juce::dontSendNotification);

    spread.titleLabel.setText ("SPREAD", juce::dontSendNotification);
    spread.setRange (0, 127, 1.0);
    fillTexts (spread, Map::spreadTexts());
    spread.setValueAndLabel (0);
    // Gives spread the font size and click step that match its starting value.
    applySpreadStyle();

    // The three sliders are of two types, so each is cast to juce::Slider* to let one loop handle
    // them all.
    for (juce::Slider* slider : { (juce::Slider*)&octave, (juce::Slider*)&glide, (juce::Slider*)&spread })
    {
        slider->addListener (this);
        addAndMakeVisible (*slider);
    }

    bindings
        .add (SynthCC::octave,
              [this] (int value)
              {
                  // showScale runs again with the current scaleIndex, which rebuilds the pad notes
                  // and captions and relights the pads.
                  lastOctaveValue = value;
                  octave.setValueAndLabel (value);
                  showScale (scaleIndex);
              })
        .sendsMovesOf (octave);
    bindings.add (SynthCC::glide, ParameterBinding::showIn (glide)).sendsMovesOf (glide).marks (glide);
    scaleBinding.marks (scaleList).offersMenuOn (scaleList);
    bindings
        .add (SynthCC::spread,
              [this] (int value)
              {
                  spread.setValueAndLabel (value);
                  applySpreadStyle();
              })
        .sendsMovesOf (spread);

    // The second argument, false, limits the events to those of the pad itself and not its
    // children; mouseDown and mouseUp below play the notes.
    for (auto& pad : pads)
    {
        pad.addListener (this);
        pad.addMouseListener (this, false);
        addAndMakeVisible (pad);
    }

    // The first item gets ID 1, which matches the +1 offset used when a value arrives.
    scaleList.addItemList (Map::choiceNames (SynthCC::scale), 1);
    scaleList.setSelectedId (1, juce::dontSendNotification);
    scaleList.setTextWhenNothingSelected ("CUSTOM");
    scaleList.setColour (juce::ComboBox::textColourId, PeltoColours::text);
    scaleList.setColour (juce::ComboBox::arrowColourId, PeltoColours::text);
    scaleList.setColour (juce::ComboBox::backgroundColourId, PeltoColours::panel);
    scaleList.setColour (juce::ComboBox::buttonColourId, PeltoColours::panel);
    scaleList.setColour (juce::ComboBox::outlineColourId, PeltoColours::midBlue);
    scaleList.addListener (this);
    addChildComponent (scaleList);

    // Fills padNotes and the captions before any parameter value has arrived.
    showScale (KeyboardScale::major);
    // From here on noteChanged keeps soundingNotes current. The destructor removes this listener,
    // and the pads' mouse listeners, to match.
    model.addListener (*this);
}

PeltoSynthKeybSection::~PeltoSynthKeybSection()
{
    model.removeListener (*this);
    for (auto& pad : pads)
        pad.removeMouseListener (this);
}

const std::array<int, PeltoSynthKeybSection::padCount>& PeltoSynthKeybSection::intervalsOf (int scale)
{
    // Out-of-range indices are clamped, so -1 reads the MAJOR row and 9 reads the BLUES row.
    // scaleIndex still stores the value as it was passed.
    return chordTable[(size_t)juce::jlimit (0, scaleCount - 1, scale)];
}

void PeltoSynthKeybSection::showScale (int scale)
{
    const auto& intervals = intervalsOf (scale);
    for (int i = 0; i < padCount; ++i)
    {
        // For MINOR (row 1) the pads get notes 48, 50, 51, 55 and 56, captioned C, D, Eb, G and
        // G#.
        padNotes[(size_t)i] = padRootNote + intervals[(size_t)i];
        pads[(size_t)i].setCaption (noteNames[intervals[(size_t)i]]);
    }
    scaleIndex = scale;
    showPadLights();
}

void PeltoSynthKeybSection::showPadLights()
{
    for (int i = 0; i < padCount; ++i)
        pads[(size_t)i].setToggleState (soundingNotes[(size_t)padNotes[(size_t)i]], juce::dontSendNotification);
}

void PeltoSynthKeybSection::applySpreadStyle()
{
    const auto style = Map::textSliderStyle (SynthCC::spread, (int)spread.getValue());
    spread.setFontProportion (style.fontProportion);
    spread.setClickStep (style.clickStep);
}

void PeltoSynthKeybSection::playPad (int note, bool on)
{
    // When onPadNote is set, the note goes there and not to the model.
    if (onPadNote)
        onPadNote (note, on);
    else
        model.playNote (note, padVelocity, on, this);
}

//==============================================================================
void PeltoSynthKeybSection::noteChanged (int note, int velocity, bool on)
{
    // A Note On of velocity 0 ends the note, as a Note Off does.
    soundingNotes.set ((size_t)note, on && velocity > 0);
    // Relights after every change, so a pad follows its note however that note was started.
    showPadLights();
}

//==============================================================================
void PeltoSynthKeybSection::sliderValueChanged (juce::Slider* slider)
{
    const int value = (int)slider->getValue();
    if (slider == &spread)
    {
        applySpreadStyle();
    }
    else if (slider == &octave)
    {
        lastOctaveValue = value;
        // Rebuilds the pad notes and lights with the scale that is shown now.
        showScale (scaleIndex);
    }
}

void PeltoSynthKeybSection::buttonClicked (juce::Button* button)
{
    if (button != &scaleButton)
        return;

    // The toggle has already flipped here. While choosing, the list takes the pads' place, because
    // on large screens its area overlaps the pads.
    const bool choosing = scaleButton.getToggleState();
    scaleButton.setButtonText (choosing ? "DONE" : "SCALE");
    for (auto& pad : pads)
        pad.setVisible (!choosing);
    scaleList.setVisible (choosing);
}

void PeltoSynthKeybSection::comboBoxChanged (juce::ComboBox* box)
{
    // getSelectedItemIndex gives -1 when nothing is selected, and that case is ignored.
    const int scale = box->getSelectedItemIndex();
    if (box != &scaleList || scale < 0)
        return;

    // The pads update at once, and only then is the value sent out.
    showScale (scale);
    scaleBinding.send (Map::encodeChoice (SynthCC::scale, scale));
}

int PeltoSynthKeybSection::padOf (const juce::Component* component) const
{
    // mouseDown and mouseUp also receive clicks on the page itself, and those give -1.
    for (int i = 0; i < padCount; ++i)
        if (component == &pads[(size_t)i])
            return i;
    return -1;
}

void PeltoSynthKeybSection::mouseDown (const juce::MouseEvent& event)
{
    const int i = padOf (event.eventComponent);
    // A second press on a pad that is still held would send a second Note On, so it is ignored.
    if (i < 0 || heldNotes[(size_t)i] >= 0)
        return;

    heldNotes[(size_t)i] = padNotes[(size_t)i];
    playPad (heldNotes[(size_t)i], true);
}

void PeltoSynthKeybSection::mouseUp (const juce::MouseEvent& event)
{
    const int i = padOf (event.eventComponent);
    if (i < 0 || heldNotes[(size_t)i] < 0)
        return;

    const int note = heldNotes[(size_t)i];
    // The slot is cleared before the Note Off is played, so a repeated mouseUp finds -1 and does
    // nothing.
    heldNotes[(size_t)i] = -1;
    playPad (note, false);
}

//==============================================================================
void PeltoSynthKeybSection::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    // Large screens fill the background and frame the pad area, rows r to 7r. Small landscape
    // frames the left 4/7 and the right 3/7 separately. Small portrait draws nothing.
    if (!PeltoAppLayoutHelper::getInstance()->isSmallScreen())
    {
        g.fillAll (PeltoColours::panel);
        g.setColour (PeltoColours::midBlue);
        const double r = h / 11.0;
        g.drawRect (Parts::area (0, r, w, 7 * r), 1);
    }
    else if (w > h)
    {
        g.setColour (PeltoColours::midBlue);
        const int split = Parts::roundedPixel (4.0 * w / 7.0);
        g.drawRect (juce::Rectangle<int> (0, 0, split, h), 1);
        g.drawRect (juce::Rectangle<int>::leftTopRightBottom (split, 0, w, h), 1);
    }
}

void PeltoSynthKeybSection::resized()
{
    const double W = getWidth(), H = getHeight();
    juce::Slider* sliders[] { &octave, &glide, &spread };

    if (!PeltoAppLayoutHelper::getInstance()->isSmallScreen())
    {
        // Large layout: title row 0 to r, list r to 3r, pads within r to 7r, sliders 7r to the
        // bottom.
        const double r = H / 11.0;
        PageLabels::place (title, Parts::area (0, 0, 2 * W / 3, r));
        scaleButton.setBounds (Parts::area (2 * W / 3, 0, W, r));
        scaleButton.setVisible (true);
        scaleList.setBounds (Parts::area (0, r, W, 3 * r));
        scaleList.setVisible (scaleButton.getToggleState());
        for (int i = 0; i < 3; ++i)
            sliders[i]->setBounds (Parts::column (i, 3, (int)W, 7 * r, H));
        for (int i = 0; i < padCount; ++i)
        {
            // Pads are centred at W/6 steps across, even ones on row 5r and odd ones on 3r; for W
            // = 600 and H = 440, r = 40, so pad 0 is at (100, 200) and pad 1 at (200, 120).
            pads[(size_t)i].setBounds (padArea ((i + 1) * W / 6, (i % 2 == 0 ? 5 : 3) * r, r));
            pads[(size_t)i].setVisible (!scaleButton.getToggleState());
        }
        return;
    }

    // Small screens show the list and the pads side by side: no scale button.
    scaleButton.setVisible (false);
    scaleList.setVisible (true);
    for (auto& pad : pads)
        pad.setVisible (true);

    if (W >= H)
    {
        // Small landscape: r = H/14. The list and sliders fill the left 4/7, and the pads sit in
        // the right 3/7 at W/14 steps, on rows 10r and 8r.
        const double r = H / 14.0, left = 4 * W / 7;
        PageLabels::place (title, Parts::area (0, 0, left, r));
        scaleList.setBounds (Parts::area (0, r, left, 3 * r));
        for (int i = 0; i < 3; ++i)
            sliders[i]->setBounds (Parts::area (left * i / 3, 3 * r, left * (i + 1) / 3, 7 * r));
        for (int i = 0; i < padCount; ++i)
            pads[(size_t)i].setBounds (padArea (left + (i + 1) * W / 14, (i % 2 == 0 ? 10 : 8) * r, r));
    }
    else
    {
        // Small portrait: r = H/26. Title 4r to 5r, list 5r to 8r, sliders 8r to 12r, pads on rows
        // 19.5r and 21.5r.
        const double r = H / 26.0;
        PageLabels::place (title, Parts::area (0, 4 * r, W, 5 * r));
        scaleList.setBounds (Parts::area (0, 5 * r, W, 8 * r));
        for (int i = 0; i < 3; ++i)
            sliders[i]->setBounds (Parts::column (i, 3, (int)W, 8 * r, 12 * r));
        for (int i = 0; i < padCount; ++i)
            pads[(size_t)i].setBounds (padArea ((i + 1) * W / 6, (i % 2 == 0 ? 21.5 : 19.5) * r, r));
    }
}
