#include "gui/app/MainWindow.h"

#include "app/AppCore.h"
#include "gui/main/MainContentComponent.h"
#include "gui/ui/PeltoAppLayoutHelper.h"

MainWindow::MainWindow (const juce::String& title, AppCore& core)
    : DocumentWindow (title, juce::Colour (0xFFD3D3D3), DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new MainContentComponent (core.getSynths()), true);
    setResizable (false, false);

    constrainer.setMinimumSize (800, 450);
    constrainer.setMaximumSize (2560, 1440);
    constrainer.setFixedAspectRatio (1.4);

    // A small screen gets its own layouts in the whole display: the fixed
    // aspect of the large layout does not apply there.
    const bool smallScreen = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    if (!smallScreen)
        setConstrainer (&constrainer);

    auto userArea = juce::Rectangle<int> (getWidth(), getHeight());
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        userArea = display->userArea;
    setBounds (firstBounds (userArea, smallScreen, { getWidth(), getHeight() }, constrainer));
    setVisible (true);
}

bool MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (auto* content = getContentComponent(); content != nullptr && content->keyPressed (key))
        return true;
    return DocumentWindow::keyPressed (key);
}

MainWindow::~MainWindow()
{
    // The content goes first: it closes the MIDI ports and stops the updater.
    clearContentComponent();
}

void MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

juce::Rectangle<int> MainWindow::firstBounds (juce::Rectangle<int> userArea, bool smallScreen,
                                              juce::Point<int> contentSize,
                                              const juce::ComponentBoundsConstrainer& limits)
{
    if (smallScreen)
        return userArea;

    auto size = contentSize;
    if (size.x > userArea.getWidth() || size.y > userArea.getHeight())
    {
        const double aspect =
            limits.getFixedAspectRatio() > 0.0 ? limits.getFixedAspectRatio() : (double)size.x / (double)size.y;
        double width = juce::jmin ((double)userArea.getWidth(), userArea.getHeight() * aspect,
                                   (double)limits.getMaximumWidth(), limits.getMaximumHeight() * aspect);
        width = juce::jmax (width, (double)limits.getMinimumWidth(), limits.getMinimumHeight() * aspect);
        // The small allowance keeps 1075.2 / 1.4 from coming out one pixel short.
        size = { (int)width, (int)std::floor (width / aspect + 1.0e-6) };
    }

    // Centred; a window larger than the area keeps its title bar on screen.
    auto bounds = juce::Rectangle<int> (size.x, size.y).withCentre (userArea.getCentre());
    return bounds.withPosition (juce::jmax (bounds.getX(), userArea.getX()),
                                juce::jmax (bounds.getY(), userArea.getY()));
}
