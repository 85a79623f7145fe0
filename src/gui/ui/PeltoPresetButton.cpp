/*
 * The preset display keeps the patch number, bank name and two mode flags, and rebuilds its label
 * text from them. paintInState picks fill and text colours from the state and move mode, then
 * draws the lead line and dot, the slot ring and the outline. The labels take no clicks and are
 * recoloured on every paint, so their text colour follows the button's state.
 */
#include "gui/ui/PeltoPresetButton.h"

#include "gui/ui/PeltoSlotRing.h"

PeltoPresetButton::PeltoPresetButton (const juce::String& nameText)
    : PeltoStateButton ("PeltoPresetButton")
    , colours { PeltoColours::panel, PeltoColours::darkest, PeltoColours::darkest,
                PeltoColours::text,  PeltoColours::text,    PeltoColours::text,
                PeltoColours::text,  PeltoColours::panel,   PeltoColours::midBlue }
{
    for (auto* label : { &nameLabel, &numberLabel })
    {
        setUpCaption (*label);
        addAndMakeVisible (*label);
    }
    nameLabel.setText (nameText, juce::dontSendNotification);
    numberLabel.setText ("0", juce::dontSendNotification);
}

void PeltoPresetButton::rebuildNumberText()
{
    // In bank mode the text reads like "BANK 1 - 5", otherwise just "5".
    numberText = bankMode ? bankName + " - " + juce::String (patchNumber) : juce::String (patchNumber);
    numberLabel.setText (numberText, juce::dontSendNotification);
}

void PeltoPresetButton::setSlotAndName (int number, const juce::String& name)
{
    patchNumber = number;
    rebuildNumberText();
    nameLabel.setText (name, juce::dontSendNotification);
    repaint();
}

void PeltoPresetButton::setBankName (const juce::String& text)
{
    bankName = text;
    rebuildNumberText();
    repaint();
}

void PeltoPresetButton::setMoveMode (bool shouldMove)
{
    moveMode = shouldMove;
    // Move mode changes the number label's height, so the layout is run again.
    resized();
    repaint();
}

void PeltoPresetButton::setBankMode (bool shouldShowBank)
{
    bankMode = shouldShowBank;
    repaint();
}

void PeltoPresetButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The layout works in sevenths of the height. With h = 70, q is 10: the number label spans
    // 0-20 (0-15 in move mode), the name label starts at 50 with height 25, and the font is 5.6.
    const int q = h / 7;
    const juce::Font font (0.08f * (float)h);

    nameLabel.setFont (font);
    numberLabel.setFont (font);
    nameLabel.setBounds (0, 5 * q, w, (int)(2.5 * q));
    numberLabel.setBounds (0, 0, w, moveMode ? (int)(1.5 * q) : 2 * q);
}

void PeltoPresetButton::paintInState (juce::Graphics& g, int state)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    juce::Colour fill, text;
    // Hover and press on an off button both use the hover colours. Every on state uses the on
    // colours, with the moving variant while in move mode.
    if (state == offNormal)
    {
        fill = colours[normalFill];
        text = colours[normalText];
    }
    else if (!isOn (state))
    {
        fill = colours[hoverFill];
        text = colours[hoverText];
    }
    else if (moveMode)
    {
        fill = colours[onFillMoving];
        text = colours[onTextMoving];
    }
    else
    {
        fill = colours[onFill];
        text = colours[onText];
    }

    g.fillAll (fill);
    nameLabel.setColour (juce::Label::textColourId, text);
    numberLabel.setColour (juce::Label::textColourId, text);

    const juce::Point<float> centre { w / 2.0f, h / 2.0f };
    const auto dotDiameter = 0.07f * h;
    // The dot sits at 20% of the width in bank mode and 80% otherwise. The line runs to it from
    // the centre.
    const juce::Point<float> dot { (bankMode ? 0.2f : 0.8f) * w, h / 2.0f };
    g.setColour (text);
    g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre (dot));
    g.drawLine (centre.x, centre.y, dot.x - dotDiameter / 2.0f, dot.y);

    // The ring is drawn after the line, so its filled background hides the line's centre end. Its
    // sizes are 0.3, 0.15 and 0.1 of the height.
    PeltoSlotRing::draw (g, centre, patchNumber, { 0.3f * h, 0.15f * h, 0.1f * h, fill, text });

    // The outline goes last so nothing covers it.
    drawOutline (g, colours[outline]);
}
