/*
 * Implements the FX page: four Control Change values, each shown by a box and a bar kept equal,
 * plus a delay sync toggle. Values from the device come in through handleDeviceMessage and set
 * both twins without notification. A drag comes in through sliderValueChanged, which copies the
 * value to the twin and sends it to the device through the host tab. The sync Control Change
 * carries a delay flag and an LFO flag together, so the page keeps the LFO flag from the last sync
 * message and sends it back unchanged with each toggle of the delay flag.
 */
#include "synth/PeltoSynthFxSection.h"

#include "device/PeltoProtocol.h"
#include "synth/SynthPageParts.h"
#include "model/SynthParameterMap.h"
#include "ui/PeltoAppLayoutHelper.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

namespace
{
// Entry i of this table, of captions, of boxes and of bars all name the same value, so both
// handlers go between a controller and its controls by that one index.
constexpr int controllers[PeltoSynthFxSection::valueCount] { SynthCC::distortion, SynthCC::delayLevel,
                                                             SynthCC::delayTime, SynthCC::delayFeedback };
constexpr const char* captions[PeltoSynthFxSection::valueCount] { "DISTORT", "DELAY", "TIME", "FEEDBACK" };
} // namespace

PeltoSynthFxSection::PeltoSynthFxSection (SynthPageHost& tabToUse, int index)
    : tab (tabToUse)
    , deviceIndex (index)
{
    Parts::setUpCaption (title, "FX", PeltoColours::darkest);
    Parts::setUpCaption (syncCaption, "SYNC", PeltoColours::darkest);
    addAndMakeVisible (title);
    addAndMakeVisible (syncCaption);

    for (int i = 0; i < valueCount; ++i)
    {
        auto& box = boxes[(size_t)i];
        box.titleLabel.setText (captions[i], juce::dontSendNotification);
        box.setRange (0, 127, 1.0);
        box.setValueAndLabel (0, juce::dontSendNotification);
        box.addListener (this);
        addAndMakeVisible (box);

        auto& bar = bars[(size_t)i];
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setRange (0, 127, 1.0);
        bar.setValue (0, juce::dontSendNotification);
        bar.addListener (this);
        addChildComponent (bar); // shown by the small-screen layout only
    }

    sync.setButtonText (Map::syncButtonText (false));
    sync.setClickingTogglesState (true);
    sync.addListener (this);
    addAndMakeVisible (sync);
}

PeltoSynthFxSection::~PeltoSynthFxSection() = default;

void PeltoSynthFxSection::handleDeviceMessage (juce::MidiMessage message, int byteCount)
{
    const auto change = Parts::controlChangeIn (message, byteCount);
    if (!change)
        return;

    const auto [controller, value] = *change;
    for (int i = 0; i < valueCount; ++i)
        if (controller == controllers[i])
        {
            boxes[(size_t)i].setValueAndLabel (value, juce::dontSendNotification);
            bars[(size_t)i].setValue (value, juce::dontSendNotification);
            return;
        }

    if (controller == SynthCC::sync)
        if (const auto flags = Map::unpackSync (value))
        {
            sync.setToggleState (flags->delaySync, juce::dontSendNotification);
            sync.setButtonText (Map::syncButtonText (flags->delaySync));
            lfoSyncFlag = flags->lfoSync;
        }
}

void PeltoSynthFxSection::sliderValueChanged (juce::Slider* slider)
{
    const auto value = slider->getValue();
    for (int i = 0; i < valueCount; ++i)
    {
        auto& box = boxes[(size_t)i];
        auto& bar = bars[(size_t)i];
        if (slider == &box)
            bar.setValue (value, juce::dontSendNotification);
        else if (slider == &bar)
            box.setValueAndLabel (value, juce::dontSendNotification);
        else
            continue;

        // The first match sends; a slider that is neither a box nor a bar of this page sends
        // nothing. The int cast drops nothing, since both twins step by 1 over 0 to 127.
        return send (controllers[i], (int)value);
    }
}

void PeltoSynthFxSection::buttonClicked (juce::Button* button)
{
    if (button != &sync)
        return;

    const bool on = sync.getToggleState();
    sync.setButtonText (Map::syncButtonText (on));
    send (SynthCC::sync, Map::packSync (lfoSyncFlag, on));
}

void PeltoSynthFxSection::send (int controller, int value)
{
    tab.sendFromPage (pageBit, PeltoProtocol::controlChange (controller, value));
}

void PeltoSynthFxSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthFxSection::resized()
{
    const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    const double w = getWidth();
    const double h = getHeight();
    // Row unit: with h = 260, r is 52 on a normal screen and 20 on a small one; there the bars
    // fill rows r to 9r (20 to 180) and the boxes start at 180.
    const double r = Parts::roundedPixel (h / (small ? 13.0 : 5.0));
    using Parts::area;

    Parts::placeCaption (title, area (0, 0, 3 * w / 4, r));
    Parts::placeCaption (syncCaption, area (3 * w / 4, 0, 7 * w / 8, r));
    sync.setBounds (area (7 * w / 8, 0, w, r));

    const double boxTop = small ? 9 * r : r;
    for (int i = 0; i < valueCount; ++i)
    {
        boxes[(size_t)i].setBounds (Parts::column (i, valueCount, getWidth(), boxTop, h));

        auto& bar = bars[(size_t)i];
        bar.setVisible (small);
        if (small)
            bar.setBounds (Parts::column (i, valueCount, getWidth(), r, 9 * r));
    }
}
