#pragma once

#include "app/AppCore.h"
#include "gui/app/MainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class LogFile;
class SingleInstance;

class PeltoApp final : public juce::JUCEApplication
{
public:
    using MainWindow = ::MainWindow;

    PeltoApp();
    ~PeltoApp() override;

    const juce::String getApplicationName() override { return "PeltoApp"; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    // One instance only, but kept that way by SingleInstance: JUCE's own way
    // would end a second start on Linux without the running one hearing of it.
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override { quit(); }

    // Without a display JUCE crashes on the first window; callers check first.
    static bool hasDisplay();

private:
    // A job from the command line owns the synths: says so in a dialog and quits when it is closed.
    void tellAJobRuns (const juce::String& job);
    void showDemoPanel();
    void startLogFile();

    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<LogFile> logFile;
    // The composition root: the core first, then the window that borrows it.
    std::unique_ptr<AppCore> core;
    std::unique_ptr<MainWindow> mainWindow;
    // Demo mode's panel that plugs the simulated synths in and out.
    std::unique_ptr<juce::DocumentWindow> demoWindow;
};
