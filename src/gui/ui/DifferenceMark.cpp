/*
 * Keeps the mark as a boolean in each control's property set, so no control class needs a field
 * for it. It is drawn as an outline plus a filled corner triangle.
 */
#include "gui/ui/DifferenceMark.h"

#include "gui/ui/PeltoColours.h"

namespace
{
const juce::Identifier markProperty { "peltoDiffersFromStored" };
}

void DifferenceMark::set (juce::Component& control, bool marked)
{
    // Nothing changed, so there is no property write and no repaint, even when a binding sets the
    // mark at every message.
    if (isSet (control) == marked)
        return;
    control.getProperties().set (markProperty, marked);
    control.repaint();
}

bool DifferenceMark::isSet (const juce::Component& control)
{
    return (bool)control.getProperties().getWithDefault (markProperty, false);
}

void DifferenceMark::paintIfSet (juce::Graphics& g, const juce::Component& control, juce::Rectangle<float> bounds)
{
    if (!isSet (control) || bounds.isEmpty())
        return;
    // An outline and a corner flag: seen on a white (active) face as on a dark one.
    const float thickness = juce::jlimit (1.5f, 3.0f, bounds.getHeight() * 0.04f);
    g.setColour (PeltoColours::difference);
    g.drawRect (bounds.reduced (thickness * 0.5f), thickness);
    // Example: 50 pixels high gives a 10-pixel flag, held between 6 and 14.
    const float flag = juce::jlimit (6.0f, 14.0f, bounds.getHeight() * 0.2f);
    juce::Path corner;
    corner.addTriangle (bounds.getRight() - flag, bounds.getY(), bounds.getRight(), bounds.getY(), bounds.getRight(),
                        bounds.getY() + flag);
    g.fillPath (corner);
}
