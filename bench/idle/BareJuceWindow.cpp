#include "gui/PeltoJuceHeaders.h"

// The yardstick for PeltoApp at rest: JUCE's own cost of an application with
// one empty window on screen, built from the same JUCE with the same settings.
// bench/idle_cpu.sh runs it beside PeltoApp.
namespace
{
class BareWindow final : public juce::DocumentWindow
{
public:
    BareWindow()
        : DocumentWindow ("Bare JUCE window", juce::Colour (0xFFD3D3D3), DocumentWindow::allButtons, true)
    {
        setUsingNativeTitleBar (true);
        setResizable (false, false);
        centreWithSize (800, 480);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class BareApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "BareJuceWindow"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    // Started beside a running PeltoApp: JUCE's own second-start check must not end it.
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String&) override { window = std::make_unique<BareWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<BareWindow> window;
};
} // namespace

START_JUCE_APPLICATION (BareApplication)
