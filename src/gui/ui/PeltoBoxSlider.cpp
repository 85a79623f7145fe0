#include "gui/ui/PeltoBoxSlider.h"

#include "gui/ui/DifferenceMark.h"

using namespace juce;

PeltoBoxSlider::PeltoBoxSlider()
{
    valueLabel.addListener (this);

    editor.setInputRestrictions (3, "1234567890.-");
    for (int id : std::initializer_list<int> { TextEditor::backgroundColourId, TextEditor::textColourId,
                                               TextEditor::highlightColourId, TextEditor::highlightedTextColourId,
                                               CaretComponent::caretColourId, TextEditor::outlineColourId,
                                               TextEditor::focusedOutlineColourId, TextEditor::shadowColourId })
        editor.setColour (id, Colours::transparentBlack);
    editor.setCaretVisible (false);
    editor.setSelectAllWhenFocused (true);
    editor.addListener (this);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);
    addChildComponent (editor);
    refreshLabels();
}

PeltoBoxSlider::~PeltoBoxSlider()
{
    editor.removeListener (this);
    valueLabel.removeListener (this);
}

void PeltoBoxSlider::setColours (Colour normalFill, Colour hoverFill, Colour activeFill, Colour normalText,
                                 Colour hoverText, Colour activeText, Colour outline)
{
    setStateColours (
        StateColours::from (normalFill, hoverFill, activeFill, normalText, hoverText, activeText, outline));
}

void PeltoBoxSlider::setValueAndLabel (double newValue, NotificationType notification)
{
    setValue (newValue, notification);
    // What the slider holds, which differs from the argument when it was out of range.
    refreshLabels();
}

void PeltoBoxSlider::refreshLabels() { showValueInLabel(); }

void PeltoBoxSlider::paint (Graphics& g)
{
    PeltoBoxSliderBase::paint (g);
    paintedValue = getValue();
}

void PeltoBoxSlider::paintOverChildren (Graphics& g)
{
    DifferenceMark::paintIfSet (g, *this, getLocalBounds().toFloat());
}

void PeltoBoxSlider::resized()
{
    Slider::resized();

    const float w = (float)getWidth(), h = (float)getHeight();
    titleLabel.setBounds ((int)(0.05f * w), (int)(0.1f * h), (int)(0.9f * w), (int)(0.2f * h));
    titleLabel.setFont (Font (0.12f * h));
    valueLabel.setBounds ((int)(0.1f * w), (int)(0.4f * h), (int)(0.8f * w), (int)(0.5f * h));
    valueLabel.setFont (Font (0.4f * h));
    editor.setBounds (valueLabel.getBounds());

    setClickRegions ({ 0, 0, (int)(0.5f * w), (int)(0.3f * h) },
                     { (int)(0.5f * w), 0, (int)(0.5f * w), (int)(0.3f * h) });
    editRegion = { 0, (int)(0.3f * h), getWidth(), (int)(0.7f * h) };
}

void PeltoBoxSlider::mouseDoubleClick (const MouseEvent& e)
{
    // Slider's own double-click (reset to a default) is not wanted here.
    if (!editRegion.contains (e.getPosition()))
        return;

    editor.setVisible (true);
    editor.setText (valueLabel.getText(), true);
    if (editor.isShowing()) // focus can only go to a component on screen
        editor.grabKeyboardFocus();
    repaint();
}

void PeltoBoxSlider::sliderValueChanged (Slider* slider)
{
    editor.setVisible (false);
    PeltoBoxSliderBase::sliderValueChanged (slider);
}

void PeltoBoxSlider::sliderDragStarted (Slider*) { editor.setVisible (false); }

double PeltoBoxSlider::clampToRange (double value) const { return jlimit (getMinimum(), getMaximum(), value); }

void PeltoBoxSlider::labelTextChanged (Label* label)
{
    if (label != &valueLabel)
        return;

    const double typed = (double)(float)valueLabel.getText().getDoubleValue();
    const double clamped = clampToRange (typed);
    if (clamped != typed)
        valueLabel.setText (String (clamped), dontSendNotification);

    setValue (clamped, sendNotificationSync);
}

void PeltoBoxSlider::textEditorTextChanged (TextEditor&)
{
    valueLabel.setText (editor.getText(), dontSendNotification);

    // Typing past a limit shows the limit at once, so the user sees what
    // Return will set.
    const double typed = (double)(float)editor.getText().getDoubleValue();
    if (typed < getMinimum())
        valueLabel.setText (String (getMinimum()), dontSendNotification);
    else if (typed > getMaximum())
        valueLabel.setText (String (getMaximum()), dontSendNotification);

    editor.setText (valueLabel.getText(), false);
}

void PeltoBoxSlider::commitTypedValue()
{
    editor.setVisible (false);
    valueLabel.setText (editor.getText(), sendNotificationSync);
    setValue ((double)(float)valueLabel.getText().getDoubleValue(), sendNotificationSync);
    // The slider may have snapped the typed value to its interval, or kept its
    // old value without telling us.
    refreshLabels();
    repaint();
}

void PeltoBoxSlider::textEditorReturnKeyPressed (TextEditor&) { commitTypedValue(); }

void PeltoBoxSlider::textEditorFocusLost (TextEditor&)
{
    // Hiding the editor on Return or Escape takes its focus too; only a focus
    // lost while the user is still typing commits what was typed.
    if (editor.isVisible())
        commitTypedValue();
}

void PeltoBoxSlider::textEditorEscapeKeyPressed (TextEditor&)
{
    editor.setVisible (false);
    showValueInLabel();
    repaint();
}
