/*
 * A padlock component that puts itself into a control as a child and follows it. showOn moves it
 * between controls, listening to the current one so that resizes re-place it and deletion detaches
 * it. The control is held as a SafePointer, and the destructor detaches too, so neither side keeps
 * pointing at the other.
 */
#include "gui/ui/LockMark.h"

#include "gui/ui/PeltoColours.h"

LockMark::LockMark()
{
    setInterceptsMouseClicks (false, false);
    setComponentID ("lockMark");
}

LockMark::~LockMark() { showOn (nullptr); }

void LockMark::showOn (juce::Component* newControl)
{
    // Showing on the same control again does nothing, so the listener is never added twice.
    if (control == newControl)
        return;
    if (control != nullptr)
    {
        control->removeComponentListener (this);
        control->removeChildComponent (this);
    }
    control = newControl;
    // nullptr only detaches.
    if (control == nullptr)
        return;
    control->addComponentListener (this);
    control->addAndMakeVisible (this);
    place();
}

bool LockMark::isOn (const juce::Component& control)
{
    // Found by type among direct children, so any LockMark counts, whoever owns it.
    for (auto* child : control.getChildren())
        if (dynamic_cast<const LockMark*> (child) != nullptr)
            return true;
    return false;
}

void LockMark::place()
{
    if (control == nullptr)
        return;
    // Small enough to leave the value readable, large enough to be seen on a 4K screen.
    const int side = juce::jlimit (8, 16, juce::jmin (control->getWidth(), control->getHeight()) / 4);
    setBounds (0, 0, side, side);
    // Keeps it above children added to the control after it.
    toFront (false);
}

void LockMark::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // A move keeps the mark at the control's own top-left corner, so only a resize needs placing.
    if (wasResized)
        place();
}

// Detaches while the control still exists, so the listener and child are removed from a live
// component.
void LockMark::componentBeingDeleted (juce::Component&) { showOn (nullptr); }

void LockMark::paint (juce::Graphics& g)
{
    // A padlock: a shackle over a body, in the difference colour on a dark disc so it shows on any face.
    auto area = getLocalBounds().toFloat();
    g.setColour (PeltoColours::darkest.withAlpha (0.8f));
    g.fillRoundedRectangle (area, area.getWidth() * 0.2f);
    area = area.reduced (area.getWidth() * 0.15f);
    const auto body = area.withTrimmedTop (area.getHeight() * 0.45f);
    const auto shackle = area.withTrimmedBottom (area.getHeight() * 0.4f).reduced (area.getWidth() * 0.2f, 0.0f);
    g.setColour (PeltoColours::difference);
    // The shackle's bottom reaches one pixel into the body, so the two join without a gap.
    g.drawRoundedRectangle (shackle.withBottom (body.getY() + 1.0f), shackle.getWidth() * 0.45f,
                            juce::jmax (1.0f, area.getWidth() * 0.12f));
    g.fillRoundedRectangle (body, body.getHeight() * 0.15f);
}
