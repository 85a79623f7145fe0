#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A title-bar button of the main window: a ring in the button's colour around
// a shape, with another shape while toggled (the maximise button).
class PeltoLookAndFeel_DocumentWindowButton final : public juce::Button
{
public:
    PeltoLookAndFeel_DocumentWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normal,
                                           const juce::Path& toggled);

    // The close, minimise or maximise button (DocumentWindow::TitleBarButtons);
    // nullptr for any other type.
    static std::unique_ptr<PeltoLookAndFeel_DocumentWindowButton> create (int buttonType);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoLookAndFeel_DocumentWindowButton)
};
