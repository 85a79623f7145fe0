#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small padlock on a control whose parameter is locked (MUTATE and RANDOM
// leave it alone). It lies over the control's top-left corner as a child that
// takes no clicks, so no control needs to draw it itself; whoever owns the
// mark decides when it shows.
class LockMark final : public juce::Component, private juce::ComponentListener
{
public:
    LockMark();
    ~LockMark() override;

    // Shows the mark on control, or takes it away (nullptr).
    void showOn (juce::Component* control);
    juce::Component* getControl() const { return control; }

    // True when a control carries a lock mark now.
    static bool isOn (const juce::Component& control);

    void paint (juce::Graphics& g) override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;
    void place();

    juce::Component::SafePointer<juce::Component> control;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockMark)
};
