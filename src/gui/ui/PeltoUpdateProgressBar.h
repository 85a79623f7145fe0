#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The update wizard's progress display: the percentage as a ring, and a row of
// four markers below it whose animation tells what the wizard is waiting for.
class PeltoUpdateProgressBar final : public juce::Component, private juce::Timer
{
public:
    enum Mode
    {
        lookingForDevice = 0,
        deviceFound = 1,
        transferring = 2,
        finished = 3,
        waitingForReboot = 4
    };

    static constexpr int frameMs = 50;

    PeltoUpdateProgressBar();
    ~PeltoUpdateProgressBar() override;

    void setValue (int percent);
    int getValue() const { return value; }

    // Sets the mode and starts the animation if it is not running.
    void setMode (int newMode);
    int getMode() const { return mode; }

    // Stops the animation on its first frame.
    void stopAnimation();
    bool isAnimating() const { return isTimerRunning(); }
    int getFrame() const { return frame; }

    // Which of the four markers is lit in a mode and frame.
    static bool isMarkerLit (int mode, int frame, int marker);

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;

private:
    void timerCallback() override;
    juce::Rectangle<float> ringArea() const;

    int value = 0;
    int mode = lookingForDevice;
    int frame = 0;
    juce::Path outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoUpdateProgressBar)
};
