/*
 * A bar slider that is set back to zero, with an asynchronous notification, on every mouse release
 * before Slider handles the release itself.
 */
#include "gui/ui/PeltoPitchBendSlider.h"

using namespace juce;

PeltoPitchBendSlider::PeltoPitchBendSlider()
{
    setSliderStyle (LinearBarVertical);
    setTextBoxStyle (NoTextBox, true, 0, 0);
}

void PeltoPitchBendSlider::mouseUp (const MouseEvent& e)
{
    setValue (0.0, sendNotificationAsync);
    Slider::mouseUp (e);
}
