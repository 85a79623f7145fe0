#pragma once

#include "gui/ui/PeltoBoxSliderBase.h"

// A numeric value in a box: caption on top, number below. A click in a top
// corner steps by one; a double-click on the number lets the user type it.
class PeltoBoxSlider final : public PeltoBoxSliderBase,
                             private juce::Label::Listener,
                             private juce::TextEditor::Listener
{
public:
    PeltoBoxSlider();
    ~PeltoBoxSlider() override;

    void setColours (juce::Colour normalFill, juce::Colour hoverFill, juce::Colour activeFill, juce::Colour normalText,
                     juce::Colour hoverText, juce::Colour activeText, juce::Colour outline);

    // Sets the value and shows it, for values set from outside.
    void setValueAndLabel (double newValue, juce::NotificationType notification);

    bool isEditing() const { return editor.isVisible(); }

    // The value as last painted.
    double getPaintedValue() const noexcept { return paintedValue; }

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void refreshLabels() override;
    bool forcesActiveColours() const override { return editor.isVisible(); }

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void labelTextChanged (juce::Label*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void commitTypedValue();
    double clampToRange (double value) const;

    // Invisible while the user types: the value label shows what is typed.
    juce::TextEditor editor;
    juce::Rectangle<int> editRegion;
    double paintedValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoBoxSlider)
};
