/*
 * Opens the main window at a UI scale that fits the primary display, and keeps it fitted when the
 * scale changes. The constructor picks the scale before building the content and then places the
 * window through fitToScreen. setUiScale is registered with UiScale as its changer for the
 * window's lifetime and reruns that placement through applyScale. The static helpers take a
 * measured Screen and the constrainer and decide whether a scale fits, which scale to use and
 * where the window goes, without touching the desktop.
 */
#include "gui/app/MainWindow.h"

#include "app/AppCore.h"
#include "console/ConsoleLog.h"
#include "gui/main/MainContentComponent.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/UiScale.h"

#include <vector>

MainWindow::MainWindow (const juce::String& title, AppCore& core)
    : DocumentWindow (title, juce::Colour (0xFFD3D3D3), DocumentWindow::allButtons, true)
    , settings (core.getSettings())
{
    setUsingNativeTitleBar (true);

    constrainer.setMinimumSize (800, 450);
    constrainer.setMaximumSize (2560, 1440);
    constrainer.setFixedAspectRatio (1.4);

    // The scale comes before the content: every page measures the screen in its logical pixels.
    const int wanted = settings.getUiScale().value_or (UiScale::desktopStep());
    // When the saved or desktop scale does not fit, fittingScale falls back to another step; the
    // saved setting is not rewritten here.
    const int chosen = fittingScale (measureScreen(), wanted, constrainer);
    if (chosen != wanted)
        logToConsole ("[MainWindow] UI scale " + juce::String (wanted) + "% does not fit this screen: opening at " +
                      juce::String (chosen) + "%");
    if (UiScale::apply (chosen))
        PeltoAppLayoutHelper::deleteInstance();

    setContentOwned (new MainContentComponent (core.getSynths()), true);
    // The window's size right after taking the content is the size fitToScreen aims for at every
    // later scale.
    contentSize = { getWidth(), getHeight() };
    setResizable (false, false);

    // A small screen gets its own layouts in the whole display: the fixed
    // aspect of the large layout does not apply there.
    if (!PeltoAppLayoutHelper::getInstance()->isSmallScreen())
        setConstrainer (&constrainer);

    fitToScreen();
    setVisible (true);
    // The lambda holds this; the destructor removes it before the window goes.
    UiScale::setChanger ([this] (int percent) { return setUiScale (percent); });
}

bool MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (auto* content = getContentComponent(); content != nullptr && content->keyPressed (key))
        return true;
    return DocumentWindow::keyPressed (key);
}

MainWindow::~MainWindow()
{
    UiScale::setChanger (nullptr);
    // The content goes first: it closes the MIDI ports and stops the updater.
    clearContentComponent();
}

void MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

bool MainWindow::setUiScale (int percent)
{
    // Returns true when the asked scale, snapped to a step, is in effect afterwards; false leaves
    // both the scale and the saved setting unchanged.
    percent = UiScale::nearestStep (percent);
    if (percent == UiScale::current())
        return true;
    if (!scaleFits (measureScreen(), percent, constrainer))
    {
        logToConsole ("[MainWindow] UI scale " + juce::String (percent) + "% does not fit this screen: staying at " +
                      juce::String (UiScale::current()) + "%");
        return false;
    }
    applyScale (percent);
    settings.setUiScale (percent);
    logToConsole ("[MainWindow] UI scale " + juce::String (percent) + "%");
    return true;
}

void MainWindow::applyScale (int percent)
{
    // The other windows (MIDI monitor, demo panel) keep their logical bounds: JUCE
    // would otherwise keep their pixels and squeeze their content.
    struct Kept
    {
        // A SafePointer reads as null once its window is deleted, and such a window is skipped
        // below.
        juce::Component::SafePointer<juce::Component> window;
        juce::Rectangle<int> bounds;
    };
    // Bounds are read before the scale changes and set back after it, each pulled inside the
    // primary display's user area when there is one.
    std::vector<Kept> others;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::TopLevelWindow*> (desktop.getComponent (i));
            window != nullptr && window != this)
            others.push_back ({ window, window->getBounds() });

    UiScale::apply (percent);
    PeltoAppLayoutHelper::deleteInstance(); // measured anew, in the new logical pixels

    const auto* display = desktop.getDisplays().getPrimaryDisplay();
    for (auto& kept : others)
        if (kept.window != nullptr)
            kept.window->setBounds (display == nullptr ? kept.bounds
                                                       : kept.bounds.constrainedWithin (display->userArea));
    fitToScreen();
    if (auto* content = getContentComponent())
        content->resized();
    repaint();
}

void MainWindow::fitToScreen()
{
    auto userArea = juce::Rectangle<int> (getWidth(), getHeight());
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        userArea = display->userArea;
    setBounds (firstBounds (userArea, PeltoAppLayoutHelper::getInstance()->isSmallScreen(), contentSize, constrainer));
}

MainWindow::Screen MainWindow::measureScreen() const
{
    Screen screen;
    screen.desktopPercent = UiScale::desktopPercent();
    // Areas are multiplied by the global scale factor, so Screen holds them free of the scale now
    // applied; Screen::at then converts them for any percent to be tried.
    const double factor = juce::Desktop::getInstance().getGlobalScaleFactor();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        screen.total = (display->totalArea.toDouble() * factor).toNearestInt();
        screen.user = (display->userArea.toDouble() * factor).toNearestInt();
    }
    return screen;
}

juce::Rectangle<int> MainWindow::Screen::at (juce::Rectangle<int> area, int percent) const
{
    // The area is scaled by desktopPercent / percent: at the desktop's own percent it stays as
    // measured, and a higher percent leaves fewer logical pixels.
    return (area.toDouble() * (desktopPercent / percent)).toNearestInt();
}

bool MainWindow::scaleFits (const Screen& screen, int percent, const juce::ComponentBoundsConstrainer& limits)
{
    // A scale is refused when it would put the screen on the other side of the small-area test
    // than it is at its own measure.
    const bool smallByItself = PeltoAppLayoutHelper::isSmallArea (screen.total);
    if (PeltoAppLayoutHelper::isSmallArea (screen.at (screen.total, percent)) != smallByItself)
        return false;
    if (smallByItself)
        return true; // the small-screen layouts fill whatever area there is

    const double aspect = limits.getFixedAspectRatio() > 0.0 ? limits.getFixedAspectRatio() : 1.0;
    // The smallest window the limits allow must fit: with 800 by 450 and aspect 1.4, minWidth is
    // max(800, 630) = 800 and minHeight is floor(571.4) = 571.
    const int minWidth =
        juce::roundToInt (juce::jmax ((double)limits.getMinimumWidth(), limits.getMinimumHeight() * aspect));
    const int minHeight = (int)std::floor (minWidth / aspect + 1.0e-6);
    const auto user = screen.at (screen.user, percent);
    return user.getWidth() >= minWidth && user.getHeight() >= minHeight;
}

int MainWindow::fittingScale (const Screen& screen, int wanted, const juce::ComponentBoundsConstrainer& limits)
{
    wanted = UiScale::nearestStep (wanted);
    // Tries the steps at or below the wanted one, walking UiScale::steps from its end, then those
    // above it from its start; if none fits, the step nearest the desktop's own percent is used.
    for (auto step = UiScale::steps.rbegin(); step != UiScale::steps.rend(); ++step)
        if (*step <= wanted && scaleFits (screen, *step, limits))
            return *step;
    for (const int step : UiScale::steps)
        if (step > wanted && scaleFits (screen, step, limits))
            return step;
    return UiScale::nearestStep (screen.desktopPercent);
}

juce::Rectangle<int> MainWindow::firstBounds (juce::Rectangle<int> userArea, bool smallScreen,
                                              juce::Point<int> contentSize,
                                              const juce::ComponentBoundsConstrainer& limits)
{
    // Small screens take the whole user area, whatever the content size.
    if (smallScreen)
        return userArea;

    auto size = contentSize;
    if (size.x > userArea.getWidth() || size.y > userArea.getHeight())
    {
        const double aspect =
            limits.getFixedAspectRatio() > 0.0 ? limits.getFixedAspectRatio() : (double)size.x / (double)size.y;
        // Width is the largest that fits both the area and the maximum size at the aspect, but
        // never below the minimum size: a 1280 by 768 area at 1.4 gives min(1280, 1075.2, 2560,
        // 2016) = 1075.2, so 1075 by 768.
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
