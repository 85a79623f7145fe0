/*
 * Shows a percentage as an arc on a ring with the number inside, and four markers below, animated
 * by a timer. setValue only repaints. setMode starts the 50 ms timer if it is stopped, and each
 * tick advances frame, which isMarkerLit maps to the markers to light for the current mode.
 * stopAnimation halts the timer and sets frame to 0 but keeps the mode. The outline path built in
 * resized() is the shape hitTest tests against.
 */
#include "gui/ui/PeltoUpdateProgressBar.h"

#include "gui/ui/PeltoColours.h"

namespace
{
constexpr int markerCount = 4;
constexpr float ringStroke = 6.0f;
constexpr float outlineStroke = 1.5f;
} // namespace

PeltoUpdateProgressBar::PeltoUpdateProgressBar() { setInterceptsMouseClicks (false, false); }

PeltoUpdateProgressBar::~PeltoUpdateProgressBar() { stopTimer(); }

void PeltoUpdateProgressBar::setValue (int percent)
{
    // Clamped, so 150 shows as 100 and -5 as 0.
    value = juce::jlimit (0, 100, percent);
    repaint();
}

void PeltoUpdateProgressBar::setMode (int newMode)
{
    mode = newMode;
    // A running timer is left alone, so a mode change keeps the current frame; it is wrapped to
    // the new mode's length only at the next tick.
    if (!isTimerRunning())
        startTimer (frameMs);
    repaint();
}

void PeltoUpdateProgressBar::stopAnimation()
{
    stopTimer();
    frame = 0;
    repaint();
}

void PeltoUpdateProgressBar::timerCallback()
{
    // "Finished" blinks between two frames; the other modes run through four.
    frame = (frame + 1) % (mode == finished ? 2 : markerCount);
    repaint();
}

bool PeltoUpdateProgressBar::isMarkerLit (int mode, int frame, int marker)
{
    switch (mode)
    {
        case lookingForDevice: // one light runs to and fro
            return marker == frame;
        case deviceFound: // all steady
            return true;
        case transferring: // a light runs along, the ones behind it stay on
            return marker <= frame;
        case finished: // all blink together
            return frame == 0;
        case waitingForReboot: // the two halves take turns
            // Markers 0 and 1 are lit on even frames, 2 and 3 on odd frames.
            return (marker < 2) == (frame % 2 == 0);
        default:
            return false;
    }
}

juce::Rectangle<float> PeltoUpdateProgressBar::ringArea() const
{
    const auto bounds = getLocalBounds().toFloat();
    const float markerBand = bounds.getHeight() * 0.15f;
    // The bottom 15 % of the height is kept for the markers; the square is the smaller of the
    // width and the remaining height, less one stroke so the stroke's outer half stays inside.
    // Example: 100 x 120 gives a band of 18, size min(100, 102) - 6 = 94, centred at (50, 51).
    const float size = juce::jmin (bounds.getWidth(), bounds.getHeight() - markerBand) - ringStroke;
    return juce::Rectangle<float> (size, size)
        .withCentre ({ bounds.getCentreX(), (bounds.getHeight() - markerBand) * 0.5f });
}

void PeltoUpdateProgressBar::resized()
{
    outline.clear();
    // The outline reaches the stroke's outer edge, half a stroke beyond ringArea.
    outline.addEllipse (ringArea().expanded (ringStroke * 0.5f));
}

bool PeltoUpdateProgressBar::hitTest (int x, int y) { return outline.contains ((float)x, (float)y, 1.0f); }

void PeltoUpdateProgressBar::paint (juce::Graphics& g)
{
    const auto ring = ringArea();
    // A component too small for the stroke gives a zero or negative size; nothing at all is drawn
    // then.
    if (ring.getWidth() <= 0.0f)
        return;

    const auto centre = ring.getCentre();
    const float radius = ring.getWidth() * 0.5f;

    g.setColour (PeltoColours::greyLight);
    g.drawEllipse (ring.expanded (ringStroke * 0.5f), outlineStroke);
    g.drawEllipse (ring.reduced (ringStroke * 0.5f), outlineStroke);

    if (value > 0)
    {
        juce::Path arc;
        // In JUCE's convention angle 0 is twelve o'clock and angles grow clockwise, so 25 % ends
        // at three o'clock.
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f,
                           juce::MathConstants<float>::twoPi * (float)value / 100.0f, true);
        g.setColour (PeltoColours::text);
        g.strokePath (arc, juce::PathStrokeType (ringStroke));
    }

    g.setColour (PeltoColours::text);
    g.setFont (juce::Font (radius * 0.45f));
    g.drawText (juce::String (value) + "%", ring, juce::Justification::centred, false);

    const auto bounds = getLocalBounds().toFloat();
    // A marker is 8 % of the height but at most a tenth of the width; four markers two sizes apart
    // span seven sizes and so fit across.
    const float markerSize = juce::jmin (bounds.getHeight() * 0.08f, bounds.getWidth() / 10.0f);
    const float markerY = bounds.getBottom() - bounds.getHeight() * 0.075f;
    for (int marker = 0; marker < markerCount; ++marker)
    {
        // Offsets of -1.5, -0.5, 0.5 and 1.5 times two sizes centre the row under the ring.
        const float x = centre.x + ((float)marker - 1.5f) * markerSize * 2.0f;
        const auto dot = juce::Rectangle<float> (markerSize, markerSize).withCentre ({ x, markerY });
        g.setColour (isMarkerLit (mode, frame, marker) ? PeltoColours::text : PeltoColours::greyMid);
        g.fillEllipse (dot);
        g.setColour (PeltoColours::greyLight);
        g.drawEllipse (dot, outlineStroke);
    }
}
