#pragma once

#include <juce_core/juce_core.h>

namespace UserNotice
{
// A non-blocking message box when there is a display; only a log line otherwise
// (asking JUCE for a box without one crashes).
void show (const juce::String& title, const juce::String& text);
} // namespace UserNotice
