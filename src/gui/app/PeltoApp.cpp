/*
 * Starts and stops the GUI program. initialise checks for a display, then claims the
 * single-instance name or hands its command line to the running instance and ends. Only the
 * instance that claims the name reads the options, opens the log file, builds the core and the
 * window that borrows it, and in demo mode opens a second window with the simulator panel.
 * shutdown drops them in reverse order of borrowing, with the log file and the instance last. A
 * later start of the program reaches anotherInstanceStarted, which brings the running window
 * forward.
 */
#include "gui/app/PeltoApp.h"

#include "app/CommandLineJob.h"
#include "app/CommandLineOptions.h"
#include "console/ConsoleLog.h"
#include "console/LogFile.h"
#include "gui/app/DemoSynthPanel.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/UserNotice.h"
#include "gui/main/MainContentComponent.h"
#include "gui/ui/HeldKeyReports.h"
#include "gui/ui/PeltoAppLayoutHelper.h"

#include <cstdio>

namespace
{
// How long the start waits for the synths that are there to answer their handshake.
constexpr int firstAnswersWaitMs = 100;
} // namespace

PeltoApp::PeltoApp() = default;
PeltoApp::~PeltoApp() = default;

bool PeltoApp::hasDisplay() { return PeltoAppLayoutHelper::hasDisplay(); }

void PeltoApp::initialise (const juce::String& commandLine)
{
    // Returns code 1 before the instance exists, so no lock is taken and no pipe is made for a
    // start that can never show a window.
    if (!hasDisplay())
    {
        std::fprintf (stderr, "PeltoApp: cannot open a window: no display could be reached.\n");
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Made before the options are read or the core touches the synths, so a second start ends here
    // without opening any port.
    instance = std::make_unique<SingleInstance> (SingleInstance::nameForThisUser(),
                                                 [this] (const juce::String& line) { anotherInstanceStarted (line); });
    if (!instance->isTheOnlyOne())
    {
        // Read before telling: whatever the running instance is doing, this start ends. With a job
        // it shows a dialog and quits when it is closed; with the window it quits at once, and the
        // running one brings its window forward itself.
        const auto job = instance->getRunningOwner();
        if (!instance->tellTheRunningInstance (getCommandLineParameters()))
            std::fprintf (stderr, "PeltoApp is already running, but could not be reached.\n");
        if (job.isNotEmpty())
            tellAJobRuns (job);
        else
            quit();
        return;
    }

    const auto options = CommandLineOptions::parse (getCommandLineParameterArray());
    ConsoleLog::setMirrorToStderr (options.logToStderr || ConsoleLog::mirrorRequestedByEnvironment());
    startLogFile();

    // The demo counts are passed only with the demo option; otherwise the core gets
    // AppCore::Options as constructed.
    AppCore::Options coreOptions;
    if (options.demo)
    {
        coreOptions.demoSynthCount = options.demoSynthCount;
        coreOptions.demoLatencyMs = options.demoLatencyMs;
    }
    core = std::make_unique<AppCore> (
        coreOptions, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), UserNotice::show);
    // Synths that are there now answer within a few milliseconds: the window opens with their tabs.
    core->getSynths().takeFirstAnswers (firstAnswersWaitMs);
    // Asked before the window is built, but only logged after, once the console exists to show the
    // line.
    const bool heldKeysReportedWhole = HeldKeyReports::askForOneReleasePerHold();
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), *core);

    // logFile is null when startLogFile failed; the console is then told of no file, so a mailed
    // log names none.
    if (logFile != nullptr)
    {
        if (auto* content = dynamic_cast<MainContentComponent*> (mainWindow->getContentComponent()))
            content->getConsole().setLogFile (logFile->getFile());
        logToConsole ("Log file: " + logFile->getFile().getFullPathName());
    }
    if (!heldKeysReportedWhole)
        logToConsole ("The window system reports a held key as repeated releases: a computer key's note ends "
                      "a moment after the key is let go");

    if (options.demo)
    {
        // One synth gives "1 simulated synth on virtual MIDI ports", three give "3 simulated
        // synths on virtual MIDI ports".
        logToConsole ("Demo mode: " + juce::String (options.demoSynthCount) + " simulated synth" +
                      (options.demoSynthCount == 1 ? "" : "s") + " on virtual MIDI ports");
        showDemoPanel();
    }
}

void PeltoApp::showDemoPanel()
{
    auto panel = std::make_unique<DemoSynthPanel> (core->getSimulators(), core->getDemoController());
    const auto size = panel->getIdealSize();
    // Only a minimise button: the panel lives as long as demo mode.
    demoWindow = std::make_unique<juce::DocumentWindow> ("PeltoApp demo synths", juce::Colours::black,
                                                         juce::DocumentWindow::minimiseButton);
    demoWindow->setUsingNativeTitleBar (true);
    demoWindow->setContentOwned (panel.release(), true);

    const auto main = mainWindow->getBounds();
    // Placed the panel's height plus 40 pixels above the main window, clamped to 0. With the main
    // window at y = 100 and a 300-pixel panel, 100 − 300 − 40 is negative, so the panel sits at
    // the top and covers part of the main window.
    demoWindow->setTopLeftPosition (main.getX(), juce::jmax (0, main.getY() - size.getHeight() - 40));
    demoWindow->setVisible (true);
}

void PeltoApp::startLogFile()
{
    logFile = std::make_unique<LogFile> (LogFile::defaultFolder());
    // On failure the reason reaches only the console, and logFile goes back to null, which
    // initialise reads as having no log file.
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

void PeltoApp::tellAJobRuns (const juce::String& job)
{
    // A job has no window to bring forward: without a word the start would look like it failed.
    const auto text = "PeltoApp is running a job (" + job +
                      ") started from a script or a terminal, and the synths are its own until it ends. "
                      "Start PeltoApp again when it has ended.";
    std::fprintf (stderr, "%s\n", text.toRawUTF8());
    // Set before the dialog, so the quit in its callback ends the process with this code.
    setApplicationReturnValue (CommandLineJob::ExitCode::synthsOwnedElsewhere);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "PELTOAPP IS BUSY", text, "OK", nullptr,
                                            juce::ModalCallbackFunction::create ([] (int) { quit(); }));
}

void PeltoApp::anotherInstanceStarted (const juce::String&)
{
    // A start that arrives when no window exists (before it is made or after shutdown) is ignored.
    if (mainWindow == nullptr)
        return;
    logToConsole ("PeltoApp was started again: showing the running window");
    mainWindow->setMinimised (false);
    mainWindow->toFront (true);
}

void PeltoApp::shutdown()
{
    // The window closes its ports first; then the synths leave the virtual ports.
    mainWindow = nullptr;
    demoWindow = nullptr;
    core = nullptr;
    // Last: the file gets every line of the shut-down.
    logFile = nullptr;
    // Destroyed last: its destructor deletes the pipe and leaves the lock, so a new start cannot
    // claim the name while this one still holds the synths.
    instance = nullptr;
}
