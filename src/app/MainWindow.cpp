/*
 * Builds the main window around MainContentComponent on the given ports and library folder. The
 * window has a native title bar, no resize handles, and constrainer limits from 800x450 to
 * 2560x1440 at a 1.4 aspect ratio, and it is centred and shown at once.
 */
#include "app/MainWindow.h"

#include "main/MainContentComponent.h"

MainWindow::MainWindow (const juce::String& title, MidiPortSystem& ports, const juce::File& patchLibraryFolder)
    : DocumentWindow (title, juce::Colour (0xFFD3D3D3), DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new MainContentComponent (ports, patchLibraryFolder), true);
    setResizable (false, false);

    constrainer.setMinimumSize (800, 450);
    constrainer.setMaximumSize (2560, 1440);
    constrainer.setFixedAspectRatio (1.4);
    setConstrainer (&constrainer);

    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

MainWindow::~MainWindow()
{
    // The content goes first: it closes the MIDI ports and stops the updater.
    clearContentComponent();
}

// Closing goes through the application's quit request instead of deleting the window here.
void MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
