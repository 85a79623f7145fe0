/*
 * Starts and stops the windowed program. initialise quits when no display is reachable, hands its
 * parameters to an already running copy, or else parses the options and starts the log file. It
 * then picks virtual MIDI ports with simulated synths or the system's ports, and builds the main
 * window on them. In demo mode each simulator starts on a factory sound and a second window shows
 * them. shutdown releases each piece before what it was built on.
 */
#include "app/PeltoApp.h"

#include "app/CommandLineOptions.h"
#include "app/DemoSynthPanel.h"
#include "app/SingleInstance.h"
#include "console/ConsoleLog.h"
#include "console/LogFile.h"
#include "device/SystemMidiPorts.h"
#include "main/MainContentComponent.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"

#include "BinaryData.h"

#include <cstdio>

namespace
{
// A simulated synth starts on a plain sound; in demo mode it gets one of the
// factory sounds instead, so the editor shows something worth looking at.
void dialInFactorySound (PeltoSynthSimulator& synth, int patch)
{
    // The factory library is parsed anew on each call; a missing bank or sound leaves the synth on
    // its plain sound.
    const auto factory = juce::XmlDocument::parse (
        juce::String::fromUTF8 (BinaryData::factorySynthPatches_xml, BinaryData::factorySynthPatches_xmlSize));
    const auto* bank = factory != nullptr ? factory->getChildElement (0) : nullptr;
    const auto* sound = bank != nullptr ? bank->getChildElement (patch) : nullptr;
    if (sound == nullptr)
        return;

    // Only attributes named "cc:N" count, with the value clamped: cc:74="200" turns controller 74
    // to 127.
    for (int i = 0; i < sound->getNumAttributes(); ++i)
        if (sound->getAttributeName (i).startsWith ("cc:"))
            synth.turnKnob (sound->getAttributeName (i).substring (3).getIntValue(),
                            juce::jlimit (0, 127, sound->getAttributeValue (i).getIntValue()));
}
} // namespace

PeltoApp::PeltoApp() = default;
PeltoApp::~PeltoApp() = default;

bool PeltoApp::hasDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    // Without DISPLAY the answer is no, before JUCE's desktop is asked for displays.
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

    instance = std::make_unique<SingleInstance> (SingleInstance::nameForThisUser(),
                                                 [this] (const juce::String& line) { anotherInstanceStarted (line); });
    if (!instance->isTheOnlyOne())
    {
        // The running copy's callback brings its window to the front; this start then quits.
        if (!instance->tellTheRunningInstance (getCommandLineParameters()))
            std::fprintf (stderr, "PeltoApp is already running, but could not be reached.\n");
        quit();
        return;
    }

    const auto options = CommandLineOptions::parse (getCommandLineParameterArray());
    ConsoleLog::setMirrorToStderr (options.logToStderr || ConsoleLog::mirrorRequestedByEnvironment());
    startLogFile();

    // ports must exist before the window, which is built on *ports; startDemo fills it with the
    // virtual ports.
    if (options.demo)
        startDemo (options.demoSynthCount);
    else
        ports = std::make_unique<SystemMidiPorts>();

    mainWindow = std::make_unique<MainWindow> (
        getApplicationName(), *ports, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    if (logFile != nullptr)
    {
        if (auto* content = dynamic_cast<MainContentComponent*> (mainWindow->getContentComponent()))
            content->getConsole().setLogFile (logFile->getFile());
        logToConsole ("Log file: " + logFile->getFile().getFullPathName());
    }

    if (options.demo)
    {
        logToConsole ("Demo mode: " + juce::String (options.demoSynthCount) + " simulated synth" +
                      (options.demoSynthCount == 1 ? "" : "s") + " on virtual MIDI ports");
        showDemoPanel();
    }
}

void PeltoApp::showDemoPanel()
{
    auto panel = std::make_unique<DemoSynthPanel> (simulators);
    const auto size = panel->getIdealSize();
    // Only a minimise button: the panel lives as long as demo mode.
    demoWindow = std::make_unique<juce::DocumentWindow> ("PeltoApp demo synths", juce::Colours::black,
                                                         juce::DocumentWindow::minimiseButton);
    demoWindow->setUsingNativeTitleBar (true);
    demoWindow->setContentOwned (panel.release(), true);

    const auto main = mainWindow->getBounds();
    // Aligned with the main window's left edge, bottom 40 pixels above its top, never above 0: a
    // main window at y 300 and a panel 200 high give y 60; one at y 100 gives 0.
    demoWindow->setTopLeftPosition (main.getX(), juce::jmax (0, main.getY() - size.getHeight() - 40));
    demoWindow->setVisible (true);
}

void PeltoApp::startLogFile()
{
    logFile = std::make_unique<LogFile> (LogFile::defaultFolder());
    // Without a log file the program still runs; only the console hears why.
    if (!logFile->isOpen())
    {
        logToConsole ("Cannot write a log file in " + LogFile::defaultFolder().getFullPathName() + ": " +
                      logFile->getError());
        logFile = nullptr;
        return;
    }
    ConsoleLog::addSink (*logFile);
    logFile->writeOnCrash();
}

void PeltoApp::anotherInstanceStarted (const juce::String&)
{
    // A start reported before the main window exists changes nothing, and the forwarded line is
    // not used.
    if (mainWindow == nullptr)
        return;
    logToConsole ("PeltoApp was started again: showing the running window");
    mainWindow->setMinimised (false);
    mainWindow->toFront (true);
}

void PeltoApp::startDemo (int synthCount)
{
    auto virtualPorts = std::make_unique<VirtualMidiPorts>();
    for (int n = 1; n <= synthCount; ++n)
    {
        auto synth =
            std::make_unique<PeltoSynthSimulator> (*virtualPorts, PeltoSynthSimulator::inOutNames ("Pelto Synth", n));
        // Simulator n gets factory sound n-1, wrapping after 16.
        dialInFactorySound (*synth, (n - 1) % 16);
        synth->setLogger (PeltoSynthSimulator::consoleLogger (n));
        simulators.push_back (std::move (synth));
    }
    // Moving the unique_ptr leaves the object the simulators were built on in place.
    ports = std::move (virtualPorts);
}

void PeltoApp::shutdown()
{
    // The window closes its ports first; then the synths leave the virtual ports.
    mainWindow = nullptr;
    demoWindow = nullptr;
    simulators.clear();
    ports = nullptr;
    // Last: the file gets every line of the shut-down.
    logFile = nullptr;
    // The single-instance claim is released after everything else is down.
    instance = nullptr;
}
