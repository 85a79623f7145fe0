/*
 * Title-bar buttons for the main window. create builds the close, minimise or maximise glyph as a
 * Path and chooses its colour. paintButton scales that glyph into a ring drawn against the parent
 * window's background. Only the maximise button carries a different shape for its toggled state;
 * the others pass the same path twice. The glyph is scaled to fit at every paint, so its own
 * coordinate range does not matter.
 */
#include "gui/ui/PeltoLookAndFeel_DocumentWindowButton.h"

using namespace juce;

PeltoLookAndFeel_DocumentWindowButton::PeltoLookAndFeel_DocumentWindowButton (const String& name, Colour c,
                                                                              const Path& normal, const Path& toggled)
    : Button (name)
    , colour (c)
    , normalShape (normal)
    , toggledShape (toggled)
{
}

std::unique_ptr<PeltoLookAndFeel_DocumentWindowButton> PeltoLookAndFeel_DocumentWindowButton::create (int buttonType)
{
    // This is the stroke width in the unit square. The close cross uses 1.4 times it, which is
    // 0.35.
    constexpr float crossThickness = 0.25f;
    Path shape;

    if (buttonType == DocumentWindow::closeButton)
    {
        // The two diagonals of the unit square make the X.
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, crossThickness * 1.4f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, crossThickness * 1.4f);
        return std::make_unique<PeltoLookAndFeel_DocumentWindowButton> ("close", Colour (0xFFDD1100), shape, shape);
    }

    if (buttonType == DocumentWindow::minimiseButton)
    {
        // The minimise glyph is a single horizontal bar through the middle.
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);
        return std::make_unique<PeltoLookAndFeel_DocumentWindowButton> ("minimise", Colour (0xFFAA8811), shape, shape);
    }

    if (buttonType == DocumentWindow::maximiseButton)
    {
        // A vertical and a horizontal bar make a plus sign.
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, crossThickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);

        Path fullscreenShape;
        // The toggled glyph is drawn in 0-100 coordinates: an open corner outline plus an offset
        // square. It is then turned into its 30-unit-wide stroke outline. The scale is free
        // because paintButton fits it anyway.
        fullscreenShape.startNewSubPath (45.0f, 100.0f);
        fullscreenShape.lineTo (0.0f, 100.0f);
        fullscreenShape.lineTo (0.0f, 0.0f);
        fullscreenShape.lineTo (100.0f, 0.0f);
        fullscreenShape.lineTo (100.0f, 45.0f);
        fullscreenShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        PathStrokeType (30.0f).createStrokedPath (fullscreenShape, fullscreenShape);

        return std::make_unique<PeltoLookAndFeel_DocumentWindowButton> ("maximise", Colour (0xFF119911), shape,
                                                                        fullscreenShape);
    }

    // Any other button type gets no button.
    return nullptr;
}

void PeltoLookAndFeel_DocumentWindowButton::paintButton (Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                         bool shouldDrawButtonAsDown)
{
    // Grey is the fallback when the button has no ResizableWindow above it.
    auto background = Colours::grey;
    if (auto* window = findParentComponentOfClass<ResizableWindow>())
        background = window->getBackgroundColour();

    const float cx = (float)getWidth() * 0.5f, cy = (float)getHeight() * 0.5f;
    // Here "diameter" acts as the radius, since the circle spans twice it. For a 24x20 button,
    // min(12, 10) * 0.65 = 6.5, so the circle is 13 pixels across. A press shrinks it to 12.
    const float diameter = jmin (cx, cy) * (shouldDrawButtonAsDown ? 0.60f : 0.65f);

    g.setColour (background);
    g.fillEllipse (cx - diameter, cy - diameter, diameter * 2.0f, diameter * 2.0f);

    // The ring is the button colour pushed towards contrast with the window background. It fades
    // when disabled and brightens under the mouse.
    auto ring = background.contrasting (colour, 0.6f);
    if (!isEnabled())
        ring = ring.withAlpha (0.6f);
    else if (shouldDrawButtonAsHighlighted)
        ring = ring.brighter();

    g.setColour (ring);
    g.drawEllipse (cx - diameter, cy - diameter, diameter * 2.0f, diameter * 2.0f, diameter * 0.2f);

    // The glyph is fitted, keeping its proportions, into a centred square 55% the size of the
    // circle.
    const auto& shape = getToggleState() ? toggledShape : normalShape;
    constexpr float scale = 0.55f;
    g.fillPath (shape, shape.getTransformToScaleToFit (cx - diameter * scale, cy - diameter * scale,
                                                       diameter * 2.0f * scale, diameter * 2.0f * scale, true));
}
