/*
 * Draws a filter response from three attached sliders (cutoff, resonance and morph) and turns
 * pointer and wheel input into changes of those sliders. updateCurve rebuilds and caches every
 * path that paint uses, along with the geometry that hover tests read. It does nothing until all
 * three sliders are attached. A press or drag anywhere in the area moves the single peak handle to
 * the pointer, and the wheel steps the morph value by one.
 */
#include "gui/ui/PeltoFilterGraph.h"

#include "gui/ui/PeltoColours.h"

namespace
{
const juce::Colour highlightColour = PeltoColours::midBlue.withAlpha ((juce::uint8)0x40);
const juce::Colour pressedHighlightColour = PeltoColours::text.withAlpha ((juce::uint8)0x10);
const juce::Colour responseFillColour = PeltoColours::text.withAlpha ((juce::uint8)0x10);

constexpr float maxValue = 127.0f;
} // namespace

PeltoFilterGraph::PeltoFilterGraph() = default;

PeltoFilterGraph::~PeltoFilterGraph()
{
    // Each attached slider is detached, so it no longer calls back into this graph.
    for (auto* slider : { &cutoffSlider, &resonanceSlider, &morphSlider })
        GraphSliders::detach (*slider, *this);
}

void PeltoFilterGraph::attach (SliderRef& member, juce::Slider* slider)
{
    GraphSliders::attach (member, slider, *this);
    updateCurve();
    repaint();
}

void PeltoFilterGraph::setCutoffSlider (juce::Slider* slider) { attach (cutoffSlider, slider); }
void PeltoFilterGraph::setResonanceSlider (juce::Slider* slider) { attach (resonanceSlider, slider); }
void PeltoFilterGraph::setMorphSlider (juce::Slider* slider) { attach (morphSlider, slider); }

void PeltoFilterGraph::updateCurve()
{
    // Until all three sliders are attached, the paths keep whatever they held before.
    if (cutoffSlider == nullptr || resonanceSlider == nullptr || morphSlider == nullptr)
        return;

    const auto c = (float)cutoffSlider->getValue();
    const auto r = (float)resonanceSlider->getValue();
    const auto m = (float)morphSlider->getValue();

    const auto x0 = area.getX(), y0 = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto width = (float)getWidth();
    const auto midY = (float)getHeight() / 2.0f;
    const auto bottom = y0 + h;

    // Cutoff spans the whole graph width: 0 is the left edge of the area and 127 its right edge.
    const auto cx = c / maxValue * w + x0;
    // Resonance raises the peak from mid-height at 0 to the top of the area at 127.
    const auto peakY = (0.5f - r * 0.5f / maxValue) * h + y0;
    // The peak's half-width narrows from 16 pixels at zero resonance to 1 pixel at full resonance.
    const auto hw = 16.0f - r * 15.0f / maxValue;

    float skirt, level;
    curve.clear();

    if (m < (float)bandPassMorph)
    {
        // Low-pass opening towards band-pass: the skirt widens and the pass band sinks.
        skirt = m * 30.0f / 63.0f + 60.0f;
        // From m = 0 to 63 the skirt widens from 60 to 90 pixels, and the flat level sinks from
        // mid-height to the bottom of the area.
        level = (m * 0.5f / 63.0f + 0.5f) * h + y0;
        // k spreads the control points around the knee at q, which lies three quarters of the way
        // from midY to the level. Every branch uses the same shapes.
        const auto k = (skirt - hw) * 0.25f;
        const auto q = (level - midY) * 0.75f + midY;
        curve.startNewSubPath (cx + skirt, bottom);
        curve.cubicTo (cx + hw, midY, cx + hw, peakY, cx, peakY);
        curve.cubicTo (cx - hw, peakY, cx - hw, midY, cx - skirt + k, q);
        // The flat pass band runs on to x = 0, the component's left edge, and paint clips it to
        // the frame.
        curve.cubicTo (cx - skirt, level, cx - skirt - k, level, 0.0f, level);
        filledShape = curve;
        // The fill closes down to the bottom of the area's left edge, not the component's.
        filledShape.lineTo (x0, bottom);
        filledShape.closeSubPath();
    }
    else if (m > (float)bandPassMorph)
    {
        // The mirror image: band-pass opening towards high-pass.
        skirt = 30.0f - (m - 64.0f) * 30.0f / 63.0f + 60.0f;
        level = (1.0f - (m - 64.0f) * 0.5f / 63.0f) * h + y0;
        const auto k = (skirt - hw) * 0.25f;
        const auto q = (level - midY) * 0.75f + midY;
        curve.startNewSubPath (cx - skirt, bottom);
        curve.cubicTo (cx - hw, midY, cx - hw, peakY, cx, peakY);
        curve.cubicTo (cx + hw, peakY, cx + hw, midY, cx + skirt - k, q);
        curve.cubicTo (cx + skirt, level, cx + skirt + k, level, width, level);
        filledShape = curve;
        filledShape.lineTo (width, bottom);
        filledShape.closeSubPath();
    }
    else
    {
        // At band-pass both skirts take the widest value, and the level lies on the bottom.
        skirt = 90.0f;
        level = bottom;
        const auto k = (skirt - hw) * 0.25f;
        const auto q = (bottom - midY) * 0.75f + midY;
        // The path runs from the component's right edge over the peak to its left edge. Closing it
        // joins the two bottom ends.
        curve.startNewSubPath (width, bottom);
        curve.cubicTo (cx + skirt + k, bottom, cx + skirt, bottom, cx + skirt - k, q);
        curve.cubicTo (cx + hw, midY, cx + hw, peakY, cx, peakY);
        curve.cubicTo (cx - hw, peakY, cx - hw, midY, cx - skirt + k, q);
        curve.cubicTo (cx - skirt, bottom, cx - skirt - k, bottom, 0.0f, bottom);
        filledShape = curve;
        filledShape.closeSubPath();
    }

    // The geometry is cached so that hover tests use the same peak as the last rebuilt curve.
    geometry = { cx, peakY, hw, skirt, level };

    // The guides are horizontal lines at the peak and at the pass level, plus a vertical line
    // through the cutoff.
    guides.clear();
    for (auto y : { peakY, level })
    {
        guides.startNewSubPath (x0, y);
        guides.lineTo (x0 + w, y);
    }
    guides.startNewSubPath (cx, y0);
    guides.lineTo (cx, bottom);

    const auto circleOf = [cx, peakY] (float diameter)
    {
        juce::Path p;
        p.addEllipse (juce::Rectangle<float> (diameter, diameter).withCentre ({ cx, peakY }));
        return p;
    };
    // The hover halo, ring and dot are built around the peak once per rebuild.
    outerCircle = circleOf (40.0f);
    ringCircle = circleOf (14.0f);
    dotCircle = circleOf (8.0f);
}

void PeltoFilterGraph::sliderValueChanged (juce::Slider*)
{
    updateCurve();
    repaint();
}

void PeltoFilterGraph::resized()
{
    area = { 20.0f, 20.0f, (float)getWidth() - 40.0f, (float)getHeight() - 40.0f };
    updateCurve();
}

bool PeltoFilterGraph::hitTest (int x, int y) { return area.contains ((float)x, (float)y); }

void PeltoFilterGraph::updateHover (juce::Point<float> position)
{
    // Hover needs the pointer within 16 pixels of the peak on both axes, which is a 32 pixel
    // square.
    const bool nowHovered = std::abs (position.x - geometry.cutoffX) < handleTolerance &&
                            std::abs (position.y - geometry.peakY) < handleTolerance;
    if (nowHovered != hovered)
    {
        hovered = nowHovered;
        repaint();
    }
}

void PeltoFilterGraph::mouseMove (const juce::MouseEvent& e) { updateHover (e.position); }
void PeltoFilterGraph::mouseEnter (const juce::MouseEvent& e) { updateHover (e.position); }

void PeltoFilterGraph::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PeltoFilterGraph::moveHandleTo (juce::Point<float> position)
{
    // Pressed and hovered are forced on, so the halo shows even when the pointer is outside the
    // hover square.
    pressed = true;
    hovered = true;

    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f)
    {
        // The resonance spans the upper half only: the peak never drops below mid-height.
        GraphSliders::setProportion (cutoffSlider, (position.x - area.getX()) / area.getWidth());
        // A y at the top of the area gives 1 and mid-height gives 0. With y0 = 20 and h = 200, y =
        // 70 gives 0.5.
        GraphSliders::setProportion (resonanceSlider, 1.0f - (position.y - area.getY()) / (area.getHeight() / 2.0f));
        updateCurve();
    }
    // The repaint happens even for an empty area, so the pressed state still shows.
    repaint();
}

void PeltoFilterGraph::mouseDown (const juce::MouseEvent& e)
{
    if (onGestureStart)
        onGestureStart();
    // A press anywhere in the area jumps the peak straight to the pointer, after the gesture has
    // opened.
    moveHandleTo (e.position);
}
void PeltoFilterGraph::mouseDrag (const juce::MouseEvent& e) { moveHandleTo (e.position); }

void PeltoFilterGraph::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    // Hover is cleared on release even with the pointer on the handle. The next move sets it
    // again.
    hovered = false;
    repaint();
    if (onGestureEnd)
        onGestureEnd();
}

void PeltoFilterGraph::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (morphSlider == nullptr)
        return;

    // A mainly sideways scroll uses the negated horizontal delta, so either wheel axis can drive
    // the morph.
    auto amount = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        amount = -amount;

    // However hard the wheel turns, one event moves the filter type by one step, so the
    // band-pass in the middle cannot be skipped.
    const auto current = morphSlider->getValue();
    // The target moves 0.15 of the slider's length per unit of wheel delta, clamped to the range.
    // Only its direction is used below.
    const auto proportion = juce::jlimit (0.0, 1.0, morphSlider->valueToProportionOfLength (current) + amount * 0.15);
    const auto target = morphSlider->proportionOfLengthToValue (proportion);
    // At either end of the range the target equals the value, so nothing changes.
    if (juce::approximatelyEqual (target, current))
        return;

    // The notification is asynchronous, so the curve is rebuilt here straight away.
    morphSlider->setValue (current + (target > current ? 1.0 : -1.0), juce::sendNotificationAsync);
    updateCurve();
    repaint();
}

void PeltoFilterGraph::paint (juce::Graphics& g)
{
    const juce::PathStrokeType guideStroke (1.0f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded);
    const juce::PathStrokeType curveStroke (1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded);
    const auto midY = (float)getHeight() / 2.0f;

    g.setColour (PeltoColours::midBlue);
    g.drawRect (area, 1.0f);
    // The mid-height line marks the lowest point the peak can reach.
    g.drawLine (area.getX(), midY, area.getRight(), midY, 1.0f);
    g.strokePath (guides, guideStroke);

    if (hovered)
    {
        g.setColour (pressed ? pressedHighlightColour : highlightColour);
        g.fillPath (outerCircle);
        g.setColour (PeltoColours::text);
        g.strokePath (ringCircle, juce::PathStrokeType (1.0f));
    }

    g.setColour (PeltoColours::text);
    g.fillPath (dotCircle);

    // The curve and its fill run on to the component's edges; only their part over the
    // graph shows, so the fill does not leak out of the frame beside a steep skirt.
    juce::Graphics::ScopedSaveState clip (g);
    // The clip extends one pixel above and below the area, so strokes along the top and bottom
    // edges are not cut.
    g.reduceClipRegion ((int)area.getX(), (int)area.getY() - 1, (int)area.getWidth(), (int)area.getHeight() + 2);
    g.setColour (responseFillColour);
    g.fillPath (filledShape);
    g.setColour (PeltoColours::text);
    g.strokePath (curve, curveStroke);
}
