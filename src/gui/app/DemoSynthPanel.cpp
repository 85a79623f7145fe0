/*
 * Builds the demo panel: one row per simulated synth, whose buttons act on the simulator and then
 * call refresh. When a controller is given, it adds knobs and encoder buttons that forward to it.
 * refresh is the one place the state labels and button enablement are set, and it runs a
 * quarter-second timer only while some synth is in its update mode. The controller sits on the
 * heading's line, so the ideal size depends only on the number of synths.
 */
#include "gui/app/DemoSynthPanel.h"

#include "gui/ui/PeltoColours.h"
#include "sim/PeltoSynthSimulator.h"

namespace
{
constexpr int rowHeight = 36;
constexpr int headingHeight = 30;
constexpr int refreshMs = 250;
} // namespace

DemoSynthPanel::DemoSynthPanel (const std::vector<std::unique_ptr<PeltoSynthSimulator>>& synths,
                                DemoController* controller)
{
    heading.setText ("SIMULATED SYNTHS (DEMO MODE)", juce::dontSendNotification);
    heading.setJustificationType (juce::Justification::centred);
    heading.setColour (juce::Label::textColourId, PeltoColours::text);
    addAndMakeVisible (heading);

    for (size_t i = 0; i < synths.size(); ++i)
    {
        // Rows are held by unique_ptr so their labels and buttons, added as children by address,
        // do not move when the vector grows.
        auto row = std::make_unique<Row>();
        auto* synth = synths[i].get();
        row->synth = synth;
        row->name.setText ("SYNTH " + juce::String ((int)i + 1), juce::dontSendNotification);
        for (auto* label : { &row->name, &row->state })
        {
            label->setColour (juce::Label::textColourId, PeltoColours::text);
            addAndMakeVisible (*label);
        }

        row->unplug.onClick = [this, synth]
        {
            synth->unplug();
            refresh();
        };
        row->plugIn.onClick = [this, synth]
        {
            synth->plugIn();
            refresh();
        };
        // Holding the button while plugging in: the synth must be unplugged first.
        row->updateMode.onClick = [this, synth]
        {
            synth->enterUpdateMode();
            refresh();
        };
        for (auto* button : { &row->unplug, &row->plugIn, &row->updateMode })
            addAndMakeVisible (*button);

        rows.push_back (std::move (row));
    }

    if (controller != nullptr)
        addControllerRow (*controller);

    refresh();
    setSize (getIdealSize().getWidth(), getIdealSize().getHeight());
}

void DemoSynthPanel::addControllerRow (DemoController& controller)
{
    controllerRow = std::make_unique<ControllerRow>();
    auto& row = *controllerRow;
    row.name.setText ("CONTROLLER", juce::dontSendNotification);
    row.name.setTooltip (DemoController::portName);
    for (size_t knob = 0; knob < row.captions.size(); ++knob)
        row.captions[knob].setText ("CC " + juce::String (DemoController::knobControllers[knob]),
                                    juce::dontSendNotification);
    for (auto* label : { &row.name, &row.captions[0], &row.captions[1], &row.captions[2], &row.captions[3] })
    {
        label->setColour (juce::Label::textColourId, PeltoColours::text);
        addAndMakeVisible (*label);
    }

    for (size_t knob = 0; knob < row.knobs.size(); ++knob)
    {
        auto& slider = row.knobs[knob];
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0, 127, 1);
        // Set without notification, so showing the controller's current value does not send a turn
        // back to it.
        slider.setValue (controller.getKnobValue ((int)knob), juce::dontSendNotification);
        // The slider is captured by reference; it lives in controllerRow, which the panel owns, so
        // it stays in place for as long as this lambda can run.
        slider.onValueChange = [&controller, &slider, knob] { controller.turn ((int)knob, (int)slider.getValue()); };
        addAndMakeVisible (slider);
    }

    row.encoderDown.onClick = [&controller] { controller.step (-1); };
    row.encoderUp.onClick = [&controller] { controller.step (1); };
    addAndMakeVisible (row.encoderDown);
    addAndMakeVisible (row.encoderUp);
}

DemoSynthPanel::~DemoSynthPanel() { stopTimer(); }

juce::String DemoSynthPanel::stateText (const PeltoSynthSimulator& synth)
{
    if (!synth.isPlugged())
        return "UNPLUGGED";
    // A plugged synth in update mode shows UPDATE MODE with no version; otherwise the version
    // follows PLUGGED IN.
    return synth.isInUpdateMode() ? "UPDATE MODE" : "PLUGGED IN " + synth.getFirmwareVersion();
}

juce::Rectangle<int> DemoSynthPanel::getIdealSize() const
{
    // The height is the heading, plus one row per synth, plus 8 for the 4-pixel margin on each
    // side: two synths give 30 + 72 + 8 = 110.
    return { 0, 0, 640, headingHeight + rowHeight * (int)rows.size() + 8 };
}

void DemoSynthPanel::timerCallback() { refresh(); }

// A synth changes by itself only in its update mode (it reboots with a good
// image, under its normal ports and new version): only then is it watched.
void DemoSynthPanel::refresh()
{
    bool watch = false;
    for (auto& row : rows)
    {
        // One row in update mode is enough to keep the timer going.
        watch = watch || row->synth->isInUpdateMode();
        const bool plugged = row->synth->isPlugged();
        row->state.setText (stateText (*row->synth), juce::dontSendNotification);
        // Unplug is offered only for a plugged synth, and both plug-in buttons only for an
        // unplugged one.
        row->unplug.setEnabled (plugged);
        row->plugIn.setEnabled (!plugged);
        row->updateMode.setEnabled (!plugged);
    }

    if (!watch)
        stopTimer();
    else if (!isTimerRunning())
        startTimer (refreshMs);
}

void DemoSynthPanel::paint (juce::Graphics& g) { g.fillAll (PeltoColours::greyDark); }

void DemoSynthPanel::resized()
{
    auto area = getLocalBounds().reduced (4);
    auto top = area.removeFromTop (headingHeight);

    // The controller shares the heading's line: the panel keeps its size, and
    // so covers no more of the main window beneath it than it did.
    if (controllerRow != nullptr)
    {
        auto& row = *controllerRow;
        // The controller takes the left 372 pixels of the 30-pixel heading line, 26 high after the
        // 2-pixel trim; each knob is a square of that height followed by its 42-pixel caption.
        auto line = top.removeFromLeft (372).reduced (0, 2);
        row.name.setBounds (line.removeFromLeft (86));
        for (size_t knob = 0; knob < row.knobs.size(); ++knob)
        {
            row.knobs[knob].setBounds (line.removeFromLeft (line.getHeight()));
            row.captions[knob].setBounds (line.removeFromLeft (42));
        }
        line.removeFromLeft (4);
        row.encoderDown.setBounds (line.removeFromLeft (24));
        row.encoderUp.setBounds (line.removeFromLeft (24));
        // The caption at index encoderKnob labels the encoder and sits after its two buttons.
        row.captions[DemoController::encoderKnob].setBounds (line.removeFromLeft (42));
    }
    heading.setBounds (top);

    for (auto& row : rows)
    {
        // Each row is 30 high after its trim; name and state fill from the left, buttons from the
        // right. In the 632-pixel inner width that is 80 + 140 on the left and 180 + 4 + 100 + 4 +
        // 100 on the right, leaving 24 between state and UNPLUG.
        auto line = area.removeFromTop (rowHeight).reduced (0, 3);
        row->name.setBounds (line.removeFromLeft (80));
        row->state.setBounds (line.removeFromLeft (140));
        row->updateMode.setBounds (line.removeFromRight (180));
        line.removeFromRight (4);
        row->plugIn.setBounds (line.removeFromRight (100));
        line.removeFromRight (4);
        row->unplug.setBounds (line.removeFromRight (100));
    }
}
