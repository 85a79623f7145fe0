/*
 * A lazily created singleton measures the first display when first asked and keeps that size for
 * its lifetime. A test override, set before creation, replaces the measurement. The destructor
 * resets the shared pointer whether deleteInstance or shutdown deletes it, so a later getInstance
 * builds a fresh helper.
 */
#include "gui/ui/PeltoAppLayoutHelper.h"

#include "console/ConsoleLog.h"

namespace
{
PeltoAppLayoutHelper* instance = nullptr;
std::optional<juce::Rectangle<int>> displayOverride;

juce::Rectangle<int> measureFirstDisplay()
{
    if (displayOverride.has_value())
        return (displayOverride->toDouble() / juce::Desktop::getInstance().getGlobalScaleFactor()).toNearestInt();

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    // With no displays the size is 0x0, which counts as small.
    return displays.isEmpty() ? juce::Rectangle<int>() : displays.getReference (0).totalArea;
}
} // namespace

PeltoAppLayoutHelper::PeltoAppLayoutHelper (juce::Rectangle<int> displayArea)
    : screenWidth (displayArea.getWidth())
    , screenHeight (displayArea.getHeight())
    , landscape (screenWidth > screenHeight)
    , smallScreen (isSmallArea (displayArea))
{
    logToConsole ("[Layout Helper] Reported Resolution: " + juce::String (screenWidth) + "x" +
                  juce::String (screenHeight));
}

PeltoAppLayoutHelper::~PeltoAppLayoutHelper()
{
    if (instance == this)
        instance = nullptr;
}

PeltoAppLayoutHelper* PeltoAppLayoutHelper::getInstance()
{
    if (instance == nullptr)
        instance = new PeltoAppLayoutHelper (measureFirstDisplay()); // owned by DeletedAtShutdown
    return instance;
}

void PeltoAppLayoutHelper::deleteInstance()
{
    delete instance; // the destructor clears the pointer
}

void PeltoAppLayoutHelper::setDisplaySizeForTesting (std::optional<juce::Rectangle<int>> area)
{
    displayOverride = area;
}

bool PeltoAppLayoutHelper::hasDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    // On Linux and BSD, no DISPLAY variable means no X server to reach, so the answer is false
    // before JUCE is asked.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return false;
#endif
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}
