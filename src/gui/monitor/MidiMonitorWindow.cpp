/*
 * Builds the monitor's window around a MidiMonitorComponent that the window owns, and keeps a
 * plain pointer to it for getMonitorComponent. The close button only hides the window and then
 * calls the owner's callback, so nothing is deleted.
 */
#include "gui/monitor/MidiMonitorWindow.h"

#include "gui/ui/PeltoColours.h"

MidiMonitorWindow::MidiMonitorWindow (MidiMonitor& monitor, MidiMonitorComponent::Services services,
                                      std::function<void()> whenClosed)
    : DocumentWindow (title, PeltoColours::greyMid, DocumentWindow::allButtons, true)
    , closed (std::move (whenClosed))
{
    setUsingNativeTitleBar (true);
    auto component = std::make_unique<MidiMonitorComponent> (monitor, std::move (services));
    content = component.get();
    setContentOwned (component.release(), true);
    setResizable (true, false);
    setResizeLimits (600, 300, 4000, 3000);
    centreWithSize (getWidth(), getHeight());
}

void MidiMonitorWindow::closeButtonPressed()
{
    setVisible (false);
    if (closed)
        closed();
}
