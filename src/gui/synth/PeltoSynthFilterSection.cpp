/*
 * Builds the filter page: three 0 to 127 boxes for cutoff, resonance and morph, each bound to its
 * controller, under a graph that reads those sliders. Values from elsewhere set the boxes silently
 * and redraw the graph here, and each graph drag is one model step. resized places a title band,
 * the graph band below it and three slider columns in units of a fraction of the height.
 */
#include "gui/synth/PeltoSynthFilterSection.h"
#include "gui/ui/PageLabels.h"

#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "model/SynthParameterMap.h"

#include <tuple>

namespace Parts = SynthPageParts;

PeltoSynthFilterSection::PeltoSynthFilterSection (SynthModel& model)
    : bindings (model)
{
    PageLabels::setUpCaption (title, "FILTER", PeltoColours::darkest);
    addAndMakeVisible (title);
    addAndMakeVisible (graph);
    // A graph drag opens one history step and closes it when the gesture ends.
    graph.onGestureStart = [this] { bindings.getModel().beginStep(); };
    graph.onGestureEnd = [this] { bindings.getModel().endStep(); };

    const std::tuple<PeltoBoxSlider*, const char*, int> boxes[] { { &cutoff, "CUTOFF", SynthCC::filterCutoff },
                                                                  { &resonance, "RESO", SynthCC::filterResonance },
                                                                  { &morph, "MORPH", SynthCC::filterMorph } };
    for (auto [box, caption, controller] : boxes)
    {
        box->titleLabel.setText (caption, juce::dontSendNotification);
        box->setRange (0, 127, 1.0);
        // Boxes start at 0 silently, so building the page sends nothing to the model.
        box->setValueAndLabel (0, juce::dontSendNotification);
        addAndMakeVisible (*box);

        // The graph only hears notified changes; silent ones are drawn here.
        bindings
            .add (controller,
                  [this, box = box] (int value)
                  {
                      box->setValueAndLabel (value, juce::dontSendNotification);
                      graph.updateCurve();
                      graph.repaint();
                  })
            .sendsMovesOf (*box)
            .marks (*box);
    }

    // The graph reads the sliders, so it is first drawn from their starting zeros, before any
    // value arrives.
    graph.setCutoffSlider (&cutoff);
    graph.setResonanceSlider (&resonance);
    graph.setMorphSlider (&morph);
    graph.updateCurve();
    graph.repaint();
}

PeltoSynthFilterSection::~PeltoSynthFilterSection() = default;

void PeltoSynthFilterSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthFilterSection::resized()
{
    const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    const auto width = getWidth();
    const auto height = getHeight();
    // For example, a height of 220 gives t = 20 and sliderTop = 140, so the title takes 0 to 20
    // and the boxes take 140 to 220.
    const double t = Parts::roundedPixel (height / (small ? 13.0 : 11.0));
    const double sliderTop = (small ? 9 : 7) * t;

    PageLabels::place (title, Parts::area (0, 0, width, t));

    // The graph draws inside a 20-pixel margin; that drawing area is the band.
    graph.setBounds (Parts::area (0, t, width, sliderTop).expanded (20));

    cutoff.setBounds (Parts::column (0, 3, width, sliderTop, height));
    resonance.setBounds (Parts::column (1, 3, width, sliderTop, height));
    morph.setBounds (Parts::column (2, 3, width, sliderTop, height));
}
