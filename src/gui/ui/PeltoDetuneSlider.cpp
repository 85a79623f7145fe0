/*
 * Maps each detune value from 0 to 127 onto one of 32 interval rows, four values per row, and
 * shows each row's two texts on stacked labels of a box slider. Values set from outside go through
 * setValueAndLabel, which sets the value silently and then refreshes the labels as a user change
 * would. refreshLabels in turn lays out the upper label for its text length.
 */
#include "gui/ui/PeltoDetuneSlider.h"

using namespace juce;

namespace
{
struct Interval
{
    const char* upper;
    const char* lower;
};

// One row per run of four detune values.
constexpr Interval intervals[32] = {
    { "-4", "OCT" },  { "-3", "MIN3" }, { "-3", "MAJ3" }, { "-3", "5TH" },  { "-3", "OCT" },  { "-2", "MIN3" },
    { "-2", "MAJ3" }, { "-2", "5TH" },  { "-2", "OCT" },  { "-1", "MIN3" }, { "-1", "MAJ3" }, { "-1", "5TH" },
    { "-1", "OCT" },  { "-MIN3", "" },  { "-MAJ3", "" },  { "-5TH", "" },   { "0", "" },      { "MIN3", "" },
    { "MAJ3", "" },   { "5TH", "" },    { "1", "OCT" },   { "1", "MIN3" },  { "1", "MAJ3" },  { "1", "5TH" },
    { "2", "OCT" },   { "2", "MIN3" },  { "2", "MAJ3" },  { "2", "5TH" },   { "3", "OCT" },   { "3", "MIN3" },
    { "3", "MAJ3" },  { "3", "5TH" },
};

// Dividing by 4 picks the row: 66 gives row 16, shown as 0 with no lower text. Values outside 0 to
// 127 give nullptr, which the getters turn into empty strings.
const Interval* intervalFor (int index) { return isPositiveAndBelow (index, 128) ? &intervals[index / 4] : nullptr; }
} // namespace

PeltoDetuneSlider::PeltoDetuneSlider()
{
    setUpLabel (lowerLabel);
    setRange (0.0, 127.0, 1.0);
    titleLabel.setText ("DETUNE", dontSendNotification);
    lowerLabel.setText ("MAJ", dontSendNotification);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);
    addAndMakeVisible (lowerLabel);
}

String PeltoDetuneSlider::getUpperText (int index)
{
    const auto* interval = intervalFor (index);
    return interval != nullptr ? String (interval->upper) : String();
}

String PeltoDetuneSlider::getLowerText (int index)
{
    const auto* interval = intervalFor (index);
    return interval != nullptr ? String (interval->lower) : String();
}

void PeltoDetuneSlider::setValueAndLabel (double newValue)
{
    setValue (newValue, dontSendNotification);
    // Laid out as for a change by the user: a value from the instrument needs
    // the same room for its text.
    refreshLabels();
}

void PeltoDetuneSlider::refreshLabels()
{
    // The value is truncated to an int before the row lookup, so every value in a run of four
    // shows the same interval.
    const int index = (int)getValue();
    valueLabel.setText (getUpperText (index), dontSendNotification);
    lowerLabel.setText (getLowerText (index), dontSendNotification);
    layOutUpperLabel();
}

void PeltoDetuneSlider::layOutUpperLabel()
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const int index = (int)getValue();
    // These ranges are rows 13 to 15 and 17 to 19, whose upper texts are the longer interval
    // names. They get the smaller font.
    const bool longText = (index >= 52 && index <= 63) || (index >= 68 && index <= 79);
    // With no lower text, the upper label moves down from 0.3h to 0.4h.
    const float y = lowerLabel.getText().isEmpty() ? 0.4f * h : 0.3f * h;

    valueLabel.setBounds ((int)(0.1f * w), (int)y, (int)(0.8f * w), (int)(0.5f * h));
    valueLabel.setFont (Font ((longText ? 0.25f : 0.4f) * h));
}

void PeltoDetuneSlider::resized()
{
    // The base slider lays out first. The labels are then placed in proportion to the box.
    Slider::resized();

    const float w = (float)getWidth(), h = (float)getHeight();
    titleLabel.setBounds ((int)(0.05f * w), (int)(0.1f * h), (int)(0.9f * w), (int)(0.2f * h));
    titleLabel.setFont (Font (0.12f * h));
    lowerLabel.setBounds ((int)(0.1f * w), (int)(0.7f * h), (int)(0.8f * w), (int)(0.25f * h));
    lowerLabel.setFont (Font (0.15f * h));
    layOutUpperLabel();

    // The left and right halves are the two click regions. Each click moves the value by
    // getClickStep, four values or one interval.
    setClickRegions ({ 0, 0, (int)(0.5f * w), getHeight() }, { (int)(0.5f * w), 0, (int)(0.5f * w), getHeight() });
}
