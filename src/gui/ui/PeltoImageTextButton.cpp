/*
 * Draws a picture with a caption label under it. The caption is a child label, and its text is set
 * without notification. resized keeps the caption in a band from 70% to 90% of the height, and
 * getPictureArea moves the picture to match whether a caption is present. Each paint recolours the
 * label from the state's face.
 */
#include "gui/ui/PeltoImageTextButton.h"

PeltoImageTextButton::PeltoImageTextButton (const juce::String& captionText, const juce::Image& pictureToShow)
    : PeltoStateButton ("PeltoImageTextButton")
    , picture (pictureToShow)
{
    setUpCaption (caption);
    caption.setText (captionText, juce::dontSendNotification);
    addAndMakeVisible (caption);
}

void PeltoImageTextButton::setColours (const StateColours& newColours)
{
    colours = newColours;
    repaint();
}

void PeltoImageTextButton::setCaption (const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    repaint();
}

juce::Rectangle<int> PeltoImageTextButton::getPictureArea() const
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    // With w=80, h=100 and no caption, the area is (16, 20, 48, 60). With a caption it is (0, 20,
    // 80, 40), which ends at 60, above the caption's band at 70.
    if (caption.getText().isEmpty())
        return { (int)(0.2f * w), (int)(0.2f * h), (int)(0.6f * w), (int)(0.6f * h) };

    return { 0, (int)(0.2f * h), getWidth(), (int)(0.4f * h) };
}

void PeltoImageTextButton::resized()
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    // The font is 15% of the height, inside a band that is 20% high.
    caption.setFont (juce::Font (0.15f * h));
    caption.setBounds ((int)(0.05f * w), (int)(0.7f * h), (int)(0.9f * w), (int)(0.2f * h));
}

void PeltoImageTextButton::paintInState (juce::Graphics& g, int state)
{
    const auto face = pictureFaceFor (colours, state);

    g.fillAll (face.fill);
    // The label is recoloured during every paint, so it follows each state change that repaints
    // the button.
    caption.setColour (juce::Label::textColourId, face.content);

    if (picture.isValid())
    {
        g.setColour (face.content);
        const auto area = getPictureArea();
        g.drawImageWithin (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           juce::RectanglePlacement::centred, true);
    }

    drawOutline (g, colours.outline);
}
