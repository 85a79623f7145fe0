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
    if (mirrorToStderr.load())
        std::fprintf (stderr, "%s\n", text.toRawUTF8());

    const std::lock_guard<std::mutex> guard (targetMutex);
    if (consoleTarget != nullptr)
        consoleTarget->logMessage (text);
    else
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
