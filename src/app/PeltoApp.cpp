#include "app/PeltoApp.h"

#include "app/CommandLineOptions.h"
#include "console/ConsoleLog.h"

#include <cstdio>

bool PeltoApp::hasDisplay ()
{
#if JUCE_LINUX || JUCE_BSD
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty ())
        return false;
#endif
    return !juce::Desktop::getInstance ().getDisplays ().displays.isEmpty ();
}

void PeltoApp::initialise (const juce::String& commandLine)
{
    if (!hasDisplay ())
    {
        std::fprintf (stderr, "PeltoApp: cannot open a window: no display could be reached.\n");
        setApplicationReturnValue (1);
        quit ();
        return;
    }

    const auto options = CommandLineOptions::parse (getCommandLineParameterArray ());
    ConsoleLog::setMirrorToStderr (options.logToStderr || ConsoleLog::mirrorRequestedByEnvironment ());

    mainWindow = std::make_unique<MainWindow> (getApplicationName ());
}

void PeltoApp::shutdown () { mainWindow = nullptr; }
