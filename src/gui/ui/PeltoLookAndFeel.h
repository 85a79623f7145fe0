#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The application's look: the blue palette and the display typeface for every
// piece of text. Installed as the desktop default, it must outlive every
// component that draws with it.
class PeltoLookAndFeel final : public juce::LookAndFeel_V3
{
public:
    PeltoLookAndFeel();
    ~PeltoLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    const juce::Typeface::Ptr& getDisplayTypeface() const noexcept { return displayTypeface; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    bool areScrollbarButtonsVisible() override { return false; }
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override { return 5; }
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    // The text buttons' size (the display typeface comes with every font): menus
    // read like the pages, and grow with the UI scale as every window does.
    static constexpr float popupMenuFontHeight = 14.0f;
    juce::Font getPopupMenuFont() override { return juce::Font (popupMenuFontHeight); }

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // Labels and bars carry the mark of a value that differs from the stored sound.
    void drawLabel (juce::Graphics&, juce::Label&) override;

    juce::Button* createDocumentWindowButton (int buttonType) override;

private:
    juce::Typeface::Ptr displayTypeface;
    juce::Image keyboardImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoLookAndFeel)
};
