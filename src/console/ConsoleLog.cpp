#include "console/ConsoleLog.h"

#include "console/LoggerComponent.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace
{
std::mutex targetMutex;
LoggerComponent* consoleTarget = nullptr;
std::atomic<bool> mirrorToStderr { false };
} // namespace

void logToConsole (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (targetMutex);
    const bool mirror = mirrorToStderr.load();

    if (consoleTarget != nullptr)
    {
        if (mirror)
            std::fprintf (stderr, "%s\n", text.toRawUTF8());
        consoleTarget->logMessage (text);
        return;
    }

#if !(JUCE_LINUX || JUCE_BSD)
    // On Linux the debugger output already is stderr; elsewhere it is not.
    if (mirror)
        std::fprintf (stderr, "%s\n", text.toRawUTF8());
#endif
    juce::Logger::outputDebugString (text + "\n");
}

namespace ConsoleLog
{
void setTarget (LoggerComponent* console)
{
    const std::lock_guard<std::mutex> guard (targetMutex);
    consoleTarget = console;
}

LoggerComponent* getTarget()
{
    const std::lock_guard<std::mutex> guard (targetMutex);
    return consoleTarget;
}
void setMirrorToStderr (bool shouldMirror) { mirrorToStderr.store (shouldMirror); }
bool isMirroringToStderr() { return mirrorToStderr.load(); }

bool mirrorRequestedByEnvironment()
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("PELTO_LOG_STDERR", {});
    return value.isNotEmpty() && value != "0";
}
} // namespace ConsoleLog
