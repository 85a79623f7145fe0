#pragma once

#include "support/MessagePump.h"

namespace testing_support
{
// Runs xdotool with the arguments while the message loop keeps running, so
// that what it makes the X server send reaches the windows; its output.
inline juce::String runXdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    if (!process.start (command))
        return "xdotool is missing (scripts/setup.sh)";
    testing_support::pumpUntil ([&] { return !process.isRunning(); }, 10000);
    return process.readAllProcessOutput().trim();
}

// The same; after a key, typing or a click the pointer moves a pixel and back
// (in a run of its own: "type" takes every argument after it as text). JUCE
// handles an event already read from the X server only when the next one comes,
// and a bare Xvfb sends nothing more, so the last key could wait for the test's
// next action.
inline juce::String xdotool (const juce::StringArray& arguments)
{
    const auto output = runXdotool (arguments);
    if (arguments.contains ("key") || arguments.contains ("type") || arguments.contains ("click"))
        runXdotool ({ "sleep", "0.1", "mousemove_relative", "--", "1", "0", "sleep", "0.1", "mousemove_relative", "--",
                      "-1", "0" });
    return output;
}
} // namespace testing_support
