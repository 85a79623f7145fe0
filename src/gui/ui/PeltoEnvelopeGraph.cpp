/*
 * Draws an ADSR envelope as a path computed from four attached sliders, and turns pointer moves
 * and drags over it into slider changes. getGeometry maps the slider proportions to screen
 * positions inside the inset area. updateCurve caches that geometry and rebuilds the path; it must
 * run after any slider change or resize, because paint reads only the cache. mouseMove decides
 * which handles the pointer is on, and mouseDrag changes the matching sliders. mouseDown and
 * mouseUp bracket each drag with the gesture callbacks.
 */
#include "gui/ui/PeltoEnvelopeGraph.h"

#include "gui/ui/PeltoColours.h"

#include <optional>

namespace
{
const juce::Colour highlightColour = PeltoColours::midBlue.withAlpha ((juce::uint8)0x40);
const juce::Colour pressedHighlightColour = PeltoColours::text.withAlpha ((juce::uint8)0x10);
const juce::Colour curveFillColour = PeltoColours::text.withAlpha ((juce::uint8)0x10);

juce::Rectangle<float> circle (float x, float y, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre ({ x, y });
}
} // namespace

PeltoEnvelopeGraph::PeltoEnvelopeGraph() = default;

PeltoEnvelopeGraph::~PeltoEnvelopeGraph()
{
    // Each attached slider is detached, so it no longer calls back into this graph.
    for (auto* slider : { &attackSlider, &decaySlider, &sustainSlider, &releaseSlider })
        GraphSliders::detach (*slider, *this);
}

void PeltoEnvelopeGraph::attach (SliderRef& member, juce::Slider* slider)
{
    GraphSliders::attach (member, slider, *this);
    // The curve is rebuilt at once, so a newly attached slider shows its value before any change
    // arrives.
    updateCurve();
    repaint();
}

void PeltoEnvelopeGraph::setAttackSlider (juce::Slider* slider) { attach (attackSlider, slider); }
void PeltoEnvelopeGraph::setDecaySlider (juce::Slider* slider) { attach (decaySlider, slider); }
void PeltoEnvelopeGraph::setSustainSlider (juce::Slider* slider) { attach (sustainSlider, slider); }
void PeltoEnvelopeGraph::setReleaseSlider (juce::Slider* slider) { attach (releaseSlider, slider); }

void PeltoEnvelopeGraph::setInverted (bool shouldBeInverted)
{
    inverted = shouldBeInverted;
    updateCurve();
    repaint();
}

PeltoEnvelopeGraph::Geometry PeltoEnvelopeGraph::getGeometry() const
{
    const auto x0 = area.getX(), y0 = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto pS = proportionOf (sustainSlider);

    Geometry geo;
    // Attack, decay and release each scale a quarter of the width, and decay starts where attack
    // ends. For x0 = 20, w = 400 and proportions 0.5, 1.0 and 0.2, attackX = 70, decayX = 170,
    // sustainEndX = 320 and releaseX = 340.
    geo.attackX = x0 + 0.25f * w * proportionOf (attackSlider);
    geo.decayX = geo.attackX + 0.25f * w * proportionOf (decaySlider);
    geo.sustainEndX = x0 + 0.75f * w;
    geo.releaseX = geo.sustainEndX + 0.25f * w * proportionOf (releaseSlider);
    // Inverted puts the zero level at the top. With h = 100 and sustain 0.25, the sustain line
    // lies 25 below y0 when inverted and 75 below it otherwise.
    geo.sustainY = inverted ? y0 + h * pS : y0 + h * (1.0f - pS);
    geo.baseY = inverted ? y0 : y0 + h;
    geo.peakY = inverted ? y0 + h : y0;
    return geo;
}

void PeltoEnvelopeGraph::updateCurve()
{
    geometry = getGeometry();
    const auto& g = geometry;

    curve.clear();
    curve.startNewSubPath (area.getX(), g.baseY);
    curve.lineTo (g.attackX, g.peakY);
    // Each curved segment has its control point at its horizontal middle and at its end level, so
    // decay and release bend towards their target level.
    curve.quadraticTo ((g.attackX + g.decayX) / 2.0f, g.sustainY, g.decayX, g.sustainY);
    curve.lineTo (g.sustainEndX, g.sustainY);
    curve.quadraticTo ((g.sustainEndX + g.releaseX) / 2.0f, g.baseY, g.releaseX, g.baseY);
}

void PeltoEnvelopeGraph::sliderValueChanged (juce::Slider*)
{
    updateCurve();
    repaint();
}

void PeltoEnvelopeGraph::resized()
{
    // The graph is inset 20 pixels on every side, the radius of the 40 pixel handle highlight
    // drawn in paint.
    area = { 20.0f, 20.0f, (float)getWidth() - 40.0f, (float)getHeight() - 40.0f };
    updateCurve();
}

// Only points inside the graph area take the mouse. Events on the margin go to whatever lies
// beneath.
bool PeltoEnvelopeGraph::hitTest (int x, int y) { return area.contains ((float)x, (float)y); }

void PeltoEnvelopeGraph::mouseMove (const juce::MouseEvent& e)
{
    // The geometry is computed fresh from the sliders rather than read from the cache.
    const auto geo = getGeometry();
    const auto x = e.position.x, y = e.position.y;
    const auto dA = std::abs (x - geo.attackX), dD = std::abs (x - geo.decayX), dR = std::abs (x - geo.releaseX);
    const auto dS = std::abs (y - geo.sustainY), dE = std::abs (x - geo.sustainEndX);
    const auto tol = handleTolerance;
    const auto before = handles;

    // Decay and release look at the previous move's attack and decay flags: a handle
    // already held keeps the pointer when two handles lie within reach of each other.
    Handles now;
    // A time handle needs the pointer within 16 pixels horizontally and nearer to it than to the
    // next handle, so when attack and decay are close, only the nearer one wins.
    now.attack = dD > dA && dA < tol;
    now.decay = !before.attack && dR > dD && dD < tol;
    now.release = !before.decay && dR < tol;
    // Sustain end and sustain level are picked only when no time handle is, with sustain level
    // last. The decay corner tests both axes and may be on together with decay.
    now.sustainEnd = !now.attack && !now.decay && !now.release && dE < tol;
    now.sustainLevel = !now.attack && !now.decay && !now.release && !now.sustainEnd && dS < tol;
    now.decayCorner = !now.attack && !now.release && x > geo.decayX - tol && x < geo.decayX + tol && dS < tol;

    const auto insideFromPeakEdge = inverted ? area.getBottom() - y : y - area.getY();
    // The peak needs the pointer near attackX and within 16 pixels of the edge the peak lies on,
    // which is the bottom when inverted.
    now.peak = x > geo.attackX - tol && x < geo.attackX + tol && insideFromPeakEdge < tol;

    handles = now;
    // Repainting only when the set of handles changes keeps plain moves cheap.
    if (handles != before)
        repaint();
}

void PeltoEnvelopeGraph::mouseExit (const juce::MouseEvent&)
{
    handles = {};
    repaint();
}

void PeltoEnvelopeGraph::mouseDown (const juce::MouseEvent&)
{
    // The gesture callback runs before any slider moves, so the page can open its history step
    // first.
    if (onGestureStart)
        onGestureStart();
    pressed = true;
    repaint();
}

void PeltoEnvelopeGraph::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
    if (onGestureEnd)
        onGestureEnd();
}

void PeltoEnvelopeGraph::mouseDrag (const juce::MouseEvent& e)
{
    // An empty area would mean dividing by a zero quarter or height below.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // All positions come from the state before this drag step, so the peak drag can keep
    // the decay end where it was while the attack moves.
    const auto geo = getGeometry();
    const auto x = e.position.x, y = e.position.y;
    const auto x0 = area.getX(), y0 = area.getY(), h = area.getHeight();
    const auto quarter = 0.25f * area.getWidth();

    if (handles.peak)
    {
        // Without an attack slider the peak cannot move, and the decay must not either.
        if (attackSlider != nullptr)
        {
            // The new attack is clamped into its quarter, and the decay proportion is chosen so
            // decayX stays put. With x0 = 20, quarter = 100, decayX = 150 and the pointer at 70,
            // decay becomes 0.8 and attack 0.5.
            const auto newAttackX = juce::jlimit (x0, x0 + quarter, x);
            setProportion (decaySlider, (geo.decayX - newAttackX) / quarter);
            setProportion (attackSlider, (newAttackX - x0) / quarter);
        }
    }
    else if (handles.attack)
        setProportion (attackSlider, (x - x0) / quarter);
    else if (handles.decay)
        setProportion (decaySlider, (x - geo.attackX) / quarter);
    else if (handles.release)
        setProportion (releaseSlider, (x - geo.sustainEndX) / quarter);

    if (handles.decayCorner || handles.sustainLevel || handles.sustainEnd)
        setProportion (sustainSlider, inverted ? (y - y0) / h : 1.0f - (y - y0) / h);

    if (handles.any())
    {
        // The curve is rebuilt at once rather than waiting for the sliders' notifications.
        updateCurve();
        repaint();
    }
}

void PeltoEnvelopeGraph::paint (juce::Graphics& g)
{
    const auto& geo = geometry;
    const auto top = area.getY(), bottom = area.getBottom();

    g.setColour (PeltoColours::midBlue);
    g.drawRect (area, 1.0f);
    for (auto x : { geo.sustainEndX, geo.attackX, geo.decayX, geo.releaseX })
        g.drawLine (x, top, x, bottom, 1.0f);
    // The sustain line runs on past the frame to the component's right edge.
    g.drawLine (area.getX(), geo.sustainY, (float)getWidth(), geo.sustainY, 1.0f);

    g.setColour (curveFillColour);
    g.fillPath (curve);
    g.setColour (PeltoColours::text);
    g.strokePath (curve, juce::PathStrokeType (1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));

    std::optional<float> cursorX;
    // At most one vertical cursor is drawn, chosen in this order of priority.
    if (handles.attack || handles.peak)
        cursorX = geo.attackX;
    else if (handles.decay)
        cursorX = geo.decayX;
    else if (handles.release)
        cursorX = geo.releaseX;
    else if (handles.sustainEnd)
        cursorX = geo.sustainEndX;
    const bool cursorY = handles.sustainLevel || handles.decayCorner;

    if (cursorX)
        g.drawLine (*cursorX, top, *cursorX, bottom, 1.0f);
    if (cursorY)
        g.drawLine (area.getX(), geo.sustainY, area.getRight(), geo.sustainY, 1.0f);

    const auto highlight = pressed ? pressedHighlightColour : highlightColour;
    const auto drawRingHandle = [&g, highlight] (float x, float y)
    {
        g.setColour (highlight);
        g.fillEllipse (circle (x, y, 40.0f));
        g.setColour (PeltoColours::text);
        g.drawEllipse (circle (x, y, 14.0f), 1.0f);
    };

    // The corner and peak handles get a ring. Every other handle gets a 16 pixel band along its
    // cursor line.
    if (handles.decayCorner)
        drawRingHandle (geo.decayX, geo.sustainY);
    else if (handles.peak)
        drawRingHandle (geo.attackX, geo.peakY);
    else
    {
        g.setColour (highlight);
        if (cursorX)
            g.fillRect (juce::Rectangle<float> (*cursorX - 8.0f, top, 16.0f, area.getHeight()));
        if (cursorY)
            g.fillRect (juce::Rectangle<float> (area.getX(), geo.sustainY - 8.0f, area.getWidth(), 16.0f));
    }

    g.setColour (PeltoColours::text);
    // The four corner dots are drawn last, so they sit above the highlights and the curve.
    for (auto point : { juce::Point<float> { geo.attackX, geo.peakY },
                        { geo.releaseX, geo.baseY },
                        { geo.decayX, geo.sustainY },
                        { geo.sustainEndX, geo.sustainY } })
        g.fillEllipse (circle (point.x, point.y, 8.0f));
}
