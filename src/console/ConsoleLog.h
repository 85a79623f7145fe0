#pragma once

#include <juce_core/juce_core.h>

class LoggerComponent;

// The one log entry point of the program. Until a console registers itself,
// lines go to the debugger output and are not numbered.
void logToConsole (const juce::String& text);

namespace ConsoleLog
{
// Called by the console's owner once it exists; the console clears it when it
// is destroyed, so a thread logging during shut-down never reaches a dead console.
void setTarget (LoggerComponent* console);
LoggerComponent* getTarget();

// When set, every line logged is also written to stderr (for running from a terminal).
void setMirrorToStderr (bool shouldMirror);
bool isMirroringToStderr();

// True when PELTO_LOG_STDERR is set to anything but "0" or an empty text.
bool mirrorRequestedByEnvironment();
} // namespace ConsoleLog
