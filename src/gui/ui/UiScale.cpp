/*
 * Converts between display percentages and JUCE's global scale factor, snapping to a fixed list of
 * steps, and routes key presses to an installed changer. The listener list and the changer are
 * function-local statics, created on first use and shared by the whole program. request() snaps
 * the percentage and asks the changer; only apply() sets the factor and notifies listeners.
 */
#include "gui/ui/UiScale.h"

#include <cmath>

namespace
{
juce::ListenerList<UiScale::Listener>& listeners()
{
    static juce::ListenerList<UiScale::Listener> list;
    return list;
}

UiScale::Changer& changer()
{
    static UiScale::Changer installed;
    return installed;
}
} // namespace

int UiScale::nearestStep (double percent)
{
    int best = steps.front();
    for (const int step : steps)
        if (std::abs (step - percent) < std::abs (best - percent))
            best = step;
    return best;
}

int UiScale::nextStep (int percent, int direction)
{
    // The percentage is snapped first, so from 120 (nearest 125) a step up gives 150; the index is
    // clamped, so 200 up stays 200 and 75 down stays 75.
    const auto at = std::find (steps.begin(), steps.end(), nearestStep (percent)) - steps.begin();
    const auto next = juce::jlimit<std::ptrdiff_t> (0, (std::ptrdiff_t)steps.size() - 1,
                                                    at + (direction > 0   ? 1
                                                          : direction < 0 ? -1
                                                                          : 0));
    return steps[(size_t)next];
}

double UiScale::desktopPercent()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto* display = desktop.getDisplays().getPrimaryDisplay();
    // A display's scale includes the global factor; without a display there is nothing to scale for.
    return display == nullptr ? 100.0 : 100.0 * display->scale / desktop.getGlobalScaleFactor();
}

int UiScale::current()
{
    // Example: a 150 % desktop with factor 1.0 gives 150; with factor 1.2, 180.
    return juce::roundToInt (desktopPercent() * juce::Desktop::getInstance().getGlobalScaleFactor());
}

bool UiScale::apply (int percent)
{
    // Example: 125 on a 100 % desktop gives factor 1.25.
    const auto factor = (float)(percent / desktopPercent());
    auto& desktop = juce::Desktop::getInstance();
    // An unchanged factor returns false without notifying listeners.
    if (juce::approximatelyEqual (desktop.getGlobalScaleFactor(), factor))
        return false;
    desktop.setGlobalScaleFactor (factor);
    listeners().call ([percent] (Listener& l) { l.uiScaleChanged (percent); });
    return true;
}

bool UiScale::handleKey (const juce::KeyPress& key)
{
    // Command (Ctrl, or Cmd on macOS) without Alt; any other key returns false so the caller can
    // handle it.
    if (!key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;
    const int code = key.getKeyCode();
    if (code == '=' || code == '+' || code == juce::KeyPress::numberPadAdd)
        request (nextStep (current(), +1));
    else if (code == '-' || code == '_' || code == juce::KeyPress::numberPadSubtract)
        request (nextStep (current(), -1));
    else if (code == '0' || code == juce::KeyPress::numberPad0)
        request (desktopStep());
    else
        return false;
    return true;
}

void UiScale::setChanger (Changer newChanger) { changer() = std::move (newChanger); }

bool UiScale::request (int percent)
{
    // With no changer installed nothing changes and the answer is false.
    if (!changer())
        return false;
    return changer() (nearestStep (percent));
}

void UiScale::addListener (Listener* listener) { listeners().add (listener); }
void UiScale::removeListener (Listener* listener) { listeners().remove (listener); }
