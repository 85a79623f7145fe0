/*
 * Builds the FX page's controls and ties each one to a synth Control Change through
 * ParameterBindings: four box sliders, four vertical bars that mirror them, and a sync toggle.
 * Incoming values reach the controls through binding callbacks, which set them without
 * notifications, and the user's moves leave through the same bindings. The sync value packs two
 * flags. This page shows and sends the delay flag and keeps the LFO flag it last received, so a
 * click here sends that LFO flag back unchanged. resized lays everything out in rows of height r.
 */
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/ui/PageLabels.h"

#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "model/SynthParameterMap.h"

namespace Map = SynthParameterMap;
namespace Parts = SynthPageParts;

namespace
{
// Indexed in step with captions, boxes and bars: controllers[i] drives boxes[i] and bars[i].
constexpr int controllers[PeltoSynthFxSection::valueCount] { SynthCC::distortion, SynthCC::delayLevel,
                                                             SynthCC::delayTime, SynthCC::delayFeedback };
constexpr const char* captions[PeltoSynthFxSection::valueCount] { "DISTORT", "DELAY", "TIME", "FEEDBACK" };
} // namespace

PeltoSynthFxSection::PeltoSynthFxSection (SynthModel& model)
    : bindings (model)
    , syncBinding (bindings.add (SynthCC::sync, [this] (int value) { showSync (value); }))
{
    PageLabels::setUpCaption (title, "FX", PeltoColours::darkest);
    PageLabels::setUpCaption (syncCaption, "SYNC", PeltoColours::darkest);
    addAndMakeVisible (title);
    addAndMakeVisible (syncCaption);

    for (int i = 0; i < valueCount; ++i)
    {
        auto& box = boxes[(size_t)i];
        box.titleLabel.setText (captions[i], juce::dontSendNotification);
        box.setRange (0, 127, 1.0);
        box.setValueAndLabel (0, juce::dontSendNotification);
        addAndMakeVisible (box);

        auto& bar = bars[(size_t)i];
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setRange (0, 127, 1.0);
        bar.setValue (0, juce::dontSendNotification);
        addChildComponent (bar); // shown by the small-screen layout only

        // The box and the bar are one parameter: moving either shows in the other.
        bindings.addBox (controllers[i], box);
        // The callback holds the bar by reference. This is sound because bindings is declared
        // after the bars and so is destroyed before them.
        bindings.add (controllers[i], [&bar] (int value) { bar.setValue (value, juce::dontSendNotification); })
            .sendsMovesOf (bar)
            .marks (bar);
    }

    syncBinding.marks (sync).offersMenuOn (sync);
    sync.setButtonText (Map::syncButtonText (false));
    sync.setClickingTogglesState (true);
    sync.addListener (this);
    addAndMakeVisible (sync);
}

PeltoSynthFxSection::~PeltoSynthFxSection() = default;

void PeltoSynthFxSection::showSync (int value)
{
    // A value that unpackSync rejects leaves the button, its text and the stored LFO flag as they
    // were.
    if (const auto flags = Map::unpackSync (value))
    {
        sync.setToggleState (flags->delaySync, juce::dontSendNotification);
        sync.setButtonText (Map::syncButtonText (flags->delaySync));
        lfoSyncFlag = flags->lfoSync;
    }
}

void PeltoSynthFxSection::buttonClicked (juce::Button* button)
{
    if (button != &sync)
        return;

    // Because clicking toggles the state, the toggle has already flipped by the time this listener
    // runs.
    const bool on = sync.getToggleState();
    sync.setButtonText (Map::syncButtonText (on));
    // Pairs the stored LFO flag with the new delay flag, so a click here leaves the LFO page's
    // sync as it was.
    syncBinding.send (Map::packSync (lfoSyncFlag, on));
}

void PeltoSynthFxSection::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void PeltoSynthFxSection::resized()
{
    const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    const double w = getWidth();
    const double h = getHeight();
    // Row unit: a fifth of the height on large screens and a thirteenth on small ones, rounded to
    // a pixel; for a small screen with h = 260, r = 20.
    const double r = Parts::roundedPixel (h / (small ? 13.0 : 5.0));
    using Parts::area;

    PageLabels::place (title, area (0, 0, 3 * w / 4, r));
    PageLabels::place (syncCaption, area (3 * w / 4, 0, 7 * w / 8, r));
    sync.setBounds (area (7 * w / 8, 0, w, r));

    // On small screens the bars fill rows r to 9r and the boxes start below them. Otherwise the
    // boxes fill everything under the title row.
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
