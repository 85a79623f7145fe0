/*
 * Draws a round pad whose look depends on the button state passed in by the base class, with a
 * clickable area that is an ellipse rebuilt on each resize. resized() and paintInState() compute
 * the same inner rectangle, 20 % in from each edge, so the hit area, the caption and the drawn
 * inner circle line up; changing one without the other misaligns them. The caption's text colour
 * is switched during painting, so it follows the ring colour when the pad is off and the
 * pressed-text colour when it is on.
 */
#include "gui/ui/PeltoTouchPad.h"

PeltoTouchPad::PeltoTouchPad()
    : PeltoStateButton ("PeltoTouchPad")
{
    // A click does not flip the toggle state.
    setClickingTogglesState (false);
    setUpCaption (caption);
    caption.setFont (juce::Font (15.0f));
    // The colour set here is only the default; after setColours the caption is recoloured by the
    // next paintInState, not by setColours itself.
    caption.setColour (juce::Label::textColourId, ringColour);
    caption.setText ("C", juce::dontSendNotification);
    addAndMakeVisible (caption);
}

void PeltoTouchPad::setColours (juce::Colour ringAndText, juce::Colour fill, juce::Colour pressedText)
{
    ringColour = ringAndText;
    fillColour = fill;
    pressedTextColour = pressedText;
    repaint();
}

void PeltoTouchPad::setCaption (const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    repaint();
}

// Only points inside the inner ellipse built in resized() hit; before the first resize the path is
// empty and nothing hits.
bool PeltoTouchPad::hitTest (int x, int y) { return hitPath.contains ((float)x, (float)y, 1.0f); }

void PeltoTouchPad::resized()
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    // Example: a 100 x 80 pad gives an inner circle 60 x 48 at (20, 16).
    const juce::Rectangle<float> pad { 0.2f * w, 0.2f * h, 0.6f * w, 0.6f * h };

    hitPath.clear();
    hitPath.addEllipse (pad);
    caption.setBounds ((int)pad.getX(), (int)pad.getY(), (int)pad.getWidth(), (int)pad.getHeight());
}

void PeltoTouchPad::paintInState (juce::Graphics& g, int state)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const juce::Rectangle<float> pad { 0.2f * w, 0.2f * h, 0.6f * w, 0.6f * h };
    constexpr float ringThickness = 2.0f;

    if (state != offNormal)
    {
        g.setColour (fillColour);
        // Hover and on states also fill the whole bounds behind the ring.
        g.fillEllipse (getLocalBounds().toFloat());
    }

    g.setColour (ringColour);
    // Off states draw only the inner ring; on states add a wider ring 15 % in and fill the inner
    // circle, so the caption takes pressedTextColour to stay readable on that fill.
    if (state == offNormal || state == offOver)
    {
        g.drawEllipse (pad, ringThickness);
        caption.setColour (juce::Label::textColourId, ringColour);
    }
    else
    {
        g.drawEllipse (0.15f * w, 0.15f * h, 0.7f * w, 0.7f * h, ringThickness);
        g.fillEllipse (pad);
        caption.setColour (juce::Label::textColourId, pressedTextColour);
    }
}
