/*
 * A knob that stores two values and edits one at a time. The Slider's own value mirrors whichever
 * value the mode selects. The inactive value's setter only stores the value and repaints, and
 * refreshLabels copies the slider value back into the edited one. paintContents draws two
 * concentric ring tracks, each filled up to its value's angle, with the edited ring in the text
 * colour.
 */
#include "gui/ui/PeltoLivePageSlider.h"

using namespace juce;

namespace
{
// Clockwise from 12 o'clock: the dial runs from 7:30 round to 4:30.
constexpr float dialStart = MathConstants<float>::pi * 1.25f;
// A sweep of 1.5π ends at 2.75π, leaving a quarter-turn gap at the bottom.
constexpr float dialSweep = MathConstants<float>::pi * 1.5f;

// Centred on the component: w=100, h=80, radius 20 gives (30, 20, 40, 40).
Rectangle<float> centredSquare (float w, float h, float radius)
{
    return { w / 2.0f - radius, h / 2.0f - radius, radius * 2.0f, radius * 2.0f };
}

void fillArc (Graphics& g, Rectangle<float> square, float toAngle, float innerProportion, Colour colour)
{
    // A value at the minimum gives no arc. A tiny component can make the radius negative, which
    // gives an empty square, and both cases are skipped.
    if (toAngle <= dialStart || square.isEmpty())
        return;

    Path arc;
    // innerProportion is the hollow part of the radius, so 0.92 leaves a ring 8% of the radius
    // thick.
    arc.addPieSegment (square, dialStart, toAngle, innerProportion);
    g.setColour (colour);
    g.fillPath (arc);
}
} // namespace

StateColours PeltoLivePageSlider::defaultColours()
{
    using namespace PeltoColours;
    // This is static because the base-class initializer calls it before any member exists.
    return StateColours::from (panel, darkest, darkest, text, text, text, midBlue);
}

PeltoLivePageSlider::PeltoLivePageSlider (const String& primary, const String& secondary, const Image& primaryPic,
                                          const Image& secondaryPic)
    : PeltoBoxSliderBase (defaultColours())
    , primaryName (primary)
    , secondaryName (secondary)
    , primaryPicture (primaryPic)
    , secondaryPicture (secondaryPic)
{
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);
    showEditedValue();
}

void PeltoLivePageSlider::showEditedValue()
{
    const double shown = secondaryMode ? secondaryValue : primaryValue;
    titleLabel.setText (secondaryMode ? secondaryName : primaryName, dontSendNotification);
    valueLabel.setText (String (shown), dontSendNotification);
    // No notification is sent, so switching mode or setting a value from outside doesn't reach
    // slider listeners.
    setValue (shown, dontSendNotification);
}

void PeltoLivePageSlider::setSecondaryMode (bool shouldEditSecondary)
{
    secondaryMode = shouldEditSecondary;
    showEditedValue();
    repaint();
}

void PeltoLivePageSlider::setPrimaryValue (double value)
{
    primaryValue = value;
    // Only the edited value moves the slider; the other value changes only its arc, through the
    // repaint.
    if (!secondaryMode)
    {
        setValue (value, dontSendNotification);
        showValueInLabel();
    }
    repaint();
}

void PeltoLivePageSlider::setSecondaryValue (double value)
{
    secondaryValue = value;
    if (secondaryMode)
    {
        setValue (value, dontSendNotification);
        showValueInLabel();
    }
    repaint();
}

void PeltoLivePageSlider::setPrimaryName (const String& name)
{
    primaryName = name;
    // In secondary mode the title keeps the secondary name, and the new primary name shows on
    // switching back.
    if (!secondaryMode)
        titleLabel.setText (name, dontSendNotification);
    repaint();
}

void PeltoLivePageSlider::setPrimaryPicture (const Image& picture)
{
    primaryPicture = picture;
    repaint();
}

void PeltoLivePageSlider::refreshLabels()
{
    showValueInLabel();
    (secondaryMode ? secondaryValue : primaryValue) = getValue();
}

void PeltoLivePageSlider::resized()
{
    // The base layout runs first, then the labels are placed over it: the value fills the whole
    // box and the title sits in the bottom 30%.
    Slider::resized();

    const float w = (float)getWidth(), h = (float)getHeight();
    titleLabel.setBounds ((int)(0.05f * w), (int)(0.7f * h), (int)(0.9f * w), (int)(0.3f * h));
    titleLabel.setFont (Font (0.08f * h));
    valueLabel.setBounds (getLocalBounds());
    valueLabel.setFont (Font (0.15f * h));
}

void PeltoLivePageSlider::paintContents (Graphics& g, Colour textColour)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // With w=h=100, the outer radius is 100/3.5-2 ≈ 26.6 and the inner one 100/4.1-2 ≈ 22.4.
    const auto outer = centredSquare (w, h, jmin (h / 3.5f, w / 3.5f) - 2.0f);
    const auto inner = centredSquare (w, h, jmin (h / 4.1f, w / 4.1f) - 2.0f);
    constexpr float outerHole = 0.92f, innerHole = 0.9f;
    const float trackEnd = dialStart + dialSweep;

    const auto track = textColour.withAlpha (0.1f);
    fillArc (g, outer, trackEnd, outerHole, track);
    fillArc (g, inner, trackEnd, innerHole, track);

    // This mapping goes through the slider's range and skew, clamped to the ends. For a 0–127
    // range, 63.5 gives 0.5, then 1.25π+0.75π = 2π, which is 12 o'clock.
    const auto angleOf = [this] (double value)
    { return dialStart + (float)jlimit (0.0, 1.0, valueToProportionOfLength (value)) * dialSweep; };
    fillArc (g, outer, angleOf (primaryValue), outerHole, secondaryMode ? inactiveArcColour : textColour);
    fillArc (g, inner, angleOf (secondaryValue), innerHole, secondaryMode ? textColour : inactiveArcColour);

    g.setColour (textColour);
    // Both sides use the height, so this stays a circle of diameter 0.36h.
    g.drawEllipse (w / 2.0f - 0.18f * h, h / 2.0f - 0.18f * h, 0.36f * h, 0.36f * h, 1.0f);

    const auto& picture = secondaryMode ? secondaryPicture : primaryPicture;
    // Drawn into an h-by-h square centred across the width, and filled in the text colour set
    // above.
    if (picture.isValid())
        g.drawImageWithin (picture, (int)(w / 2.0f - h / 2.0f), 0, (int)h, (int)h, RectanglePlacement::centred, true);
}
