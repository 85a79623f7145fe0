#pragma once

#include "PeltoCoreHeaders.h"

namespace testing_support
{
// A new, empty folder of the test's own. ctest runs test programs in parallel,
// so the name must be unique across processes, not just free at the moment.
inline juce::File makeScratchFolder (const juce::String& prefix)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + "-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}
} // namespace testing_support
