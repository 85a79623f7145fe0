#pragma once

#include "app/MainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiPortSystem;
class PeltoSynthSimulator;

class PeltoApp final : public juce::JUCEApplication
{
public:
    using MainWindow = ::MainWindow;

    PeltoApp();
    ~PeltoApp() override;

    const juce::String getApplicationName() override { return "PeltoApp"; }
    const juce::String getApplicationVersion() override { return "1.1.0"; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }

    // Without a display JUCE crashes on the first window; callers check first.
    static bool hasDisplay();

private:
    void startDemo (int synthCount);
    void showDemoPanel();

    // Declared before the window: the window's device manager closes its ports
    // on these before they go.
    std::unique_ptr<MidiPortSystem> ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> simulators;
    std::unique_ptr<MainWindow> mainWindow;
    // Demo mode's panel that plugs the simulated synths in and out.
    std::unique_ptr<juce::DocumentWindow> demoWindow;
};
