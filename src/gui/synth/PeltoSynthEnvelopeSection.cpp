/*
 * Builds an envelope page from four 0 to 127 box sliders, each bound to its controller, an
 * optional INV toggle and a draggable graph that reads the sliders directly. Values from the model
 * set the boxes silently and redraw the graph here, because the graph follows only notified
 * changes. The page's own slider moves and INV clicks go out through the bindings, and each graph
 * drag is one model step. resized lays out a title band, the graph band and four columns in units
 * of a fraction of the height.
 */
#include "gui/synth/PeltoSynthEnvelopeSection.h"
#include "gui/ui/PageLabels.h"

#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "model/SynthParameterMap.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

PeltoSynthEnvelopeSection::PeltoSynthEnvelopeSection (SynthModel& model, const Setup& setupToUse)
    : setup (setupToUse)
    , bindings (model)
{
    PageLabels::setUpCaption (title, setup.title, PeltoColours::darkest);
    addAndMakeVisible (title);

    const std::pair<PeltoBoxSlider*, const char*> boxes[] {
        { &attack, "ATTACK" }, { &decay, "DECAY" }, { &sustain, "SUSTAIN" }, { &release, "RELEASE" }
    };
    for (auto [box, caption] : boxes)
    {
        box->titleLabel.setText (caption, juce::dontSendNotification);
        box->setRange (0, 127, 1.0);
        // Boxes start at 0 without notification, so nothing is sent to the model while the page is
        // built.
        box->setValueAndLabel (0, juce::dontSendNotification);
        addAndMakeVisible (*box);
    }

    // The graph only hears notified changes; silent ones are drawn here.
    const std::pair<PeltoBoxSlider*, int> parameters[] {
        { &attack, setup.attack }, { &decay, setup.decay }, { &sustain, setup.sustain }, { &release, setup.release }
    };
    for (auto [box, controller] : parameters)
        bindings
            .add (controller,
                  [this, box = box] (int value)
                  {
                      box->setValueAndLabel (value, juce::dontSendNotification);
                      redrawGraph();
                  })
            .sendsMovesOf (*box)
            .marks (*box);

    if (setup.invert >= 0)
    {
        // The button is built only when the setup has an INV controller. RightClickKeepsValue
        // keeps a right-click from toggling it, as offersMenuOn requires.
        invert = std::make_unique<RightClickKeepsValue<juce::TextButton>> ("INV");
        invert->setClickingTogglesState (true);
        invert->addListener (this);
        addAndMakeVisible (*invert);
        // The binding is kept so that clicks can be sent through it, since a button has no slider
        // to send its moves.
        invertBinding = &bindings.add (setup.invert,
                                       [this] (int value)
                                       {
                                           // The state is set silently, so buttonClicked is not
                                           // called and a value from elsewhere is not sent back.
                                           invert->setToggleState (Map::switchIsOn (value), juce::dontSendNotification);
                                           graph.setInverted (invert->getToggleState());
                                           redrawGraph();
                                       });
        invertBinding->marks (*invert).offersMenuOn (*invert);
    }

    addAndMakeVisible (graph);
    // Every graph drag is bracketed as one step of the sound's history, like a slider drag in the
    // bindings.
    graph.onGestureStart = [this] { bindings.getModel().beginStep(); };
    graph.onGestureEnd = [this] { bindings.getModel().endStep(); };
    graph.setAttackSlider (&attack);
    graph.setDecaySlider (&decay);
    graph.setSustainSlider (&sustain);
    graph.setReleaseSlider (&release);

    // The graph starts upside down; both envelopes are first drawn upright.
    graph.setInverted (false);
    redrawGraph();
}

PeltoSynthEnvelopeSection::~PeltoSynthEnvelopeSection() = default;

void PeltoSynthEnvelopeSection::buttonClicked (juce::Button* button)
{
    // Other buttons are ignored, as is any click when there is no INV button.
    if (invert == nullptr || button != invert.get())
        return;

    const bool on = invert->getToggleState();
    graph.setInverted (on);
    redrawGraph();
    // The graph is redrawn here first, because the model does not tell this binding of its own
    // change.
    invertBinding->send (Map::switchValue (on));
}

void PeltoSynthEnvelopeSection::redrawGraph()
{
    graph.updateCurve();
    graph.repaint();
}

void PeltoSynthEnvelopeSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthEnvelopeSection::resized()
{
    const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    const auto width = getWidth();
    const auto height = getHeight();
    // The row unit is a fraction of the height. For example, a height of 330 gives t = 30 and
    // sliderTop = 210, so the boxes fill 210 to 330.
    const double t = Parts::roundedPixel (height / (small ? 13.0 : 11.0));
    const double sliderTop = (small ? 9 : 7) * t;

    if (invert != nullptr)
    {
        // With INV, the title takes 7/8 of the width: at a width of 400 the title spans 0 to 350
        // and the button 350 to 400.
        const auto titleRight = Parts::roundedPixel (width * 7.0 / 8.0);
        PageLabels::place (title, Parts::area (0, 0, titleRight, t));
        invert->setBounds (Parts::area (titleRight, 0, width, t));
    }
    else
    {
        PageLabels::place (title, Parts::area (0, 0, width, t));
    }

    // The graph draws inside a 20-pixel margin; that drawing area is the band.
    graph.setBounds (Parts::area (0, t, width, sliderTop).expanded (20));

    attack.setBounds (Parts::column (0, 4, width, sliderTop, height));
    decay.setBounds (Parts::column (1, 4, width, sliderTop, height));
    sustain.setBounds (Parts::column (2, 4, width, sliderTop, height));
    release.setBounds (Parts::column (3, 4, width, sliderTop, height));
}
