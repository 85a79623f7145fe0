#pragma once

#include "gui/ui/PeltoAppLayoutHelper.h"

namespace testing_support
{
enum class Screen
{
    normal,
    small
};

// The layout helper measures the display once; tests decide what it measured.
inline void useScreen (Screen screen)
{
    PeltoAppLayoutHelper::setDisplaySizeForTesting (screen == Screen::small ? juce::Rectangle<int> (800, 480)
                                                                            : juce::Rectangle<int> (1920, 1080));
    PeltoAppLayoutHelper::deleteInstance();
}

inline void forgetScreen()
{
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}
} // namespace testing_support
