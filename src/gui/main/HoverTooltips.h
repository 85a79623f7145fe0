#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Tooltips for a component and everything in it, at no cost while the mouse is
// elsewhere: JUCE's tooltip window runs a timer and makes the desktop poll the
// mouse ten times a second wherever the mouse is, so it exists only from the
// moment the mouse enters the component until it leaves it.
class HoverTooltips final : private juce::MouseListener
{
public:
    explicit HoverTooltips (juce::Component& area);
    ~HoverTooltips() override;

    // The tooltip window while the mouse is over the area, else nullptr.
    juce::TooltipWindow* getWindow() const { return window.get(); }

private:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    juce::Component& area;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverTooltips)
};
