/*
 * Runs the FILTER page: three 0..127 boxes for cutoff, resonance and morph under a curve graph
 * tied to them. Control Changes from the synth set the boxes silently and redraw the graph; a box
 * the user moves sends one Control Change through the tab, tagged with this page's bit.
 */
#include "synth/PeltoSynthFilterSection.h"

#include "device/PeltoProtocol.h"
#include "synth/SynthPageParts.h"
#include "model/SynthParameterMap.h"
#include "ui/PeltoAppLayoutHelper.h"

namespace Parts = SynthPageParts;

PeltoSynthFilterSection::PeltoSynthFilterSection (SynthPageHost& tabToUse, int index)
    : tab (tabToUse)
    , deviceIndex (index)
{
    Parts::setUpCaption (title, "FILTER", PeltoColours::darkest);
    addAndMakeVisible (title);
    addAndMakeVisible (graph);

    const std::pair<PeltoBoxSlider*, const char*> boxes[] { { &cutoff, "CUTOFF" },
                                                            { &resonance, "RESO" },
                                                            { &morph, "MORPH" } };
    // Every box gets the range 0..127 in steps of 1 and starts at 0 without notification, so
    // building the page sends nothing to the synth.
    for (auto [box, caption] : boxes)
    {
        box->titleLabel.setText (caption, juce::dontSendNotification);
        box->setRange (0, 127, 1.0);
        box->setValueAndLabel (0, juce::dontSendNotification);
        box->addListener (this);
        addAndMakeVisible (*box);
    }

    // The graph is handed the three boxes and drawn once from their starting values.
    graph.setCutoffSlider (&cutoff);
    graph.setResonanceSlider (&resonance);
    graph.setMorphSlider (&morph);
    graph.updateCurve();
    graph.repaint();
}

PeltoSynthFilterSection::~PeltoSynthFilterSection() = default;

void PeltoSynthFilterSection::handleDeviceMessage (juce::MidiMessage message, int byteCount)
{
    const auto change = Parts::controlChangeIn (message, byteCount);
    if (!change)
        return;

    const auto [controller, value] = *change;
    // Controllers other than these three change no box, but the graph is still redrawn below.
    switch (controller)
    {
        case SynthCC::filterCutoff:
            cutoff.setValueAndLabel (value, juce::dontSendNotification);
            break;
        case SynthCC::filterResonance:
            resonance.setValueAndLabel (value, juce::dontSendNotification);
            break;
        case SynthCC::filterMorph:
            morph.setValueAndLabel (value, juce::dontSendNotification);
            break;
        default:
            break;
    }

    // The graph only hears notified changes; silent ones are drawn here.
    graph.updateCurve();
    graph.repaint();
}

void PeltoSynthFilterSection::sliderValueChanged (juce::Slider* slider)
{
    // Any slider that is neither cutoff nor resonance is taken as morph; casting the value to int
    // loses nothing because the steps are whole numbers.
    const auto controller = slider == &cutoff      ? SynthCC::filterCutoff
                            : slider == &resonance ? SynthCC::filterResonance
                                                   : SynthCC::filterMorph;
    tab.sendFromPage (pageBit, PeltoProtocol::controlChange (controller, (int)slider->getValue()));
}

void PeltoSynthFilterSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthFilterSection::resized()
{
    const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    const auto width = getWidth();
    const auto height = getHeight();
    // One unit t is a thirteenth of the height on small screens and an eleventh otherwise; the
    // caption takes one unit, the graph runs down to sliderTop, and the boxes take the rest.
    // Example: height 440 on a large screen gives t = 40 and sliderTop = 280.
    const double t = Parts::roundedPixel (height / (small ? 13.0 : 11.0));
    const double sliderTop = (small ? 9 : 7) * t;

    Parts::placeCaption (title, Parts::area (0, 0, width, t));

    // The graph draws inside a 20-pixel margin; that drawing area is the band.
    graph.setBounds (Parts::area (0, t, width, sliderTop).expanded (20));

    // Columns 0, 1 and 2 of three across the width, from sliderTop down to the bottom.
    cutoff.setBounds (Parts::column (0, 3, width, sliderTop, height));
    resonance.setBounds (Parts::column (1, 3, width, sliderTop, height));
    morph.setBounds (Parts::column (2, 3, width, sliderTop, height));
}
