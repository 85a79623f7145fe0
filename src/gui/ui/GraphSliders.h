#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The sliders a graph display draws and drags. A page attaches them; the graph
// only listens, and survives a slider deleted before it.
namespace GraphSliders
{
using Ref = juce::Component::SafePointer<juce::Slider>;

inline void attach (Ref& member, juce::Slider* slider, juce::Slider::Listener& listener)
{
    if (member != nullptr)
        member->removeListener (&listener);

    member = slider;

    if (slider != nullptr)
        slider->addListener (&listener);
}

inline void detach (Ref& member, juce::Slider::Listener& listener) { attach (member, nullptr, listener); }

inline float proportionOf (const Ref& slider)
{
    if (slider == nullptr)
        return 0.0f;
    return (float)slider->valueToProportionOfLength (slider->getValue());
}

inline void setProportion (const Ref& slider, float proportion)
{
    // Clamped before mapping: a skewed slider would turn a proportion outside 0..1 into NaN.
    if (slider != nullptr)
        slider->setValue (slider->proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double)proportion)),
                          juce::sendNotificationAsync);
}
} // namespace GraphSliders
