#include "app/PeltoApp.h"

#include "app/CommandLineOptions.h"
#include "console/ConsoleLog.h"
#include "device/SystemMidiPorts.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include <cstdio>

PeltoApp::PeltoApp() = default;
PeltoApp::~PeltoApp() = default;

bool PeltoApp::hasDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return false;
#endif
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

void PeltoApp::initialise (const juce::String& commandLine)
{
    if (!hasDisplay())
    {
        std::fprintf (stderr, "PeltoApp: cannot open a window: no display could be reached.\n");
        setApplicationReturnValue (1);
        quit();
        return;
    }

    const auto options = CommandLineOptions::parse (getCommandLineParameterArray());
    ConsoleLog::setMirrorToStderr (options.logToStderr || ConsoleLog::mirrorRequestedByEnvironment());

    if (options.demo)
        startDemo (options.demoSynthCount);
    else
        ports = std::make_unique<SystemMidiPorts>();

    mainWindow = std::make_unique<MainWindow> (
        getApplicationName(), *ports, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    if (options.demo)
        logToConsole ("Demo mode: " + juce::String (options.demoSynthCount) + " simulated synth" +
                      (options.demoSynthCount == 1 ? "" : "s") + " on virtual MIDI ports");
}

void PeltoApp::startDemo (int synthCount)
{
    auto virtualPorts = std::make_unique<VirtualMidiPorts>();
    for (int n = 1; n <= synthCount; ++n)
    {
        auto synth =
            std::make_unique<PeltoSynthSimulator> (*virtualPorts, PeltoSynthSimulator::inOutNames ("Pelto Synth", n));
        synth->setLogger (PeltoSynthSimulator::consoleLogger (n));
        simulators.push_back (std::move (synth));
    }
    ports = std::move (virtualPorts);
}

void PeltoApp::shutdown()
{
    // The window closes its ports first; then the synths leave the virtual ports.
    mainWindow = nullptr;
    simulators.clear();
    ports = nullptr;
}
