#pragma once

#include "gui/monitor/MidiMonitorComponent.h"

// The MIDI monitor's own window, beside the main one. Closing it only hides
// it: the owner stops the traffic from reaching the monitor.
class MidiMonitorWindow final : public juce::DocumentWindow
{
public:
    static constexpr const char* title = "PeltoApp MIDI monitor";

    MidiMonitorWindow (MidiMonitor& monitor, MidiMonitorComponent::Services services, std::function<void()> closed);

    MidiMonitorComponent& getMonitorComponent() { return *content; }
    void closeButtonPressed() override;

private:
    MidiMonitorComponent* content = nullptr; // owned by the window
    const std::function<void()> closed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitorWindow)
};
