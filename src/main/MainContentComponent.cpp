/*
 * Sets up the window's content: it routes console logging into a hidden console overlay, shows a
 * connect caption and a logo, and answers the device manager's callbacks mostly by writing log
 * lines. paint and resized size things from the same height divisors as stripHeightFor, so the
 * caption font scales with the tab strip. The destructor shuts the devices down before any member
 * is destroyed.
 */
#include "main/MainContentComponent.h"

#include "BinaryData.h"
#include "app/PeltoAppLayoutHelper.h"
#include "console/ConsoleLog.h"

MainContentComponent::MainContentComponent (MidiPortSystem& ports, const juce::File& patchLibraryFolder)
    : PeltoManager (ports, patchLibraryFolder)
{
    // The console becomes the log target before the first log lines below; addChildComponent keeps
    // it hidden until toggleConsole shows it.
    ConsoleLog::setTarget (&console);
    addChildComponent (console);
    // Kept on top so that, once shown, it covers the other children.
    console.setAlwaysOnTop (true);
    logToConsole ("Welcome to PeltoApp Console!");
    logToConsole ("PeltoApp Version: " + juce::String ("1.1.0"));

    connectCaption.setText ("PLEASE CONNECT PELTO DEVICE...", juce::dontSendNotification);
    connectCaption.setFont (juce::Font (15.0f));
    connectCaption.setJustificationType (juce::Justification::centred);
    connectCaption.setEditable (false);
    connectCaption.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    addAndMakeVisible (connectCaption);

    // ImageCache keeps the decoded image, so a second component loading the same data gets the
    // cached copy.
    logoImage = juce::ImageCache::getFromMemory (BinaryData::peltoIcon_png, BinaryData::peltoIcon_pngSize);

    // setSize triggers resized, so the caption and console get their bounds here.
    setSize (1092, 780);
}

MainContentComponent::~MainContentComponent()
{
    logToConsole ("~MainContentComponent");

    // Ports and the updater stop before any member goes: their callbacks land here.
    shutdownDevices();
}

//==============================================================================
void MainContentComponent::devicesRenumbered (const juce::Array<int>& deviceIndices)
{
    // Joins the indices for the log, e.g. {0, 2} gives "0, 2".
    juce::StringArray indices;
    for (auto index : deviceIndices)
        indices.add (juce::String (index));
    logToConsole ("[MainContentComponent] Devices renumbered: " + indices.joinIntoString (", "));
}

void MainContentComponent::deviceIdentified (int model, const juce::Array<int>& deviceIndices,
                                             const juce::String& typeText)
{
    // Only the last entry of deviceIndices is reported as the new device's number.
    logToConsole ("[MainContentComponent] Identified " + typeText + " (model " + juce::String (model) + ") as device " +
                  juce::String (deviceIndices.getLast()));
}

void MainContentComponent::deviceRemoved (int deviceIndex)
{
    logToConsole ("[MainContentComponent] Removed device: Removing tab for device " + juce::String (deviceIndex));
}

void MainContentComponent::deviceMessage (int, const juce::MidiMessage&, int) {}

void MainContentComponent::firmwareInfo (int deviceIndex, const juce::String& deviceVersion,
                                         const juce::String& latestVersion, bool updateAvailable)
{
    // An empty latest version is logged as "unknown", and the update note is added only when one
    // is available, e.g. "Device 1 firmware 1.0, latest unknown".
    logToConsole ("[MainContentComponent] Device " + juce::String (deviceIndex) + " firmware " + deviceVersion +
                  ", latest " + (latestVersion.isEmpty() ? juce::String ("unknown") : latestVersion) +
                  (updateAvailable ? ", update available" : ""));
}

void MainContentComponent::updateProgress (int) {}

int MainContentComponent::stripHeightFor (int width, int height, bool smallScreen)
{
    // Example: 1092 x 780 on a normal screen is landscape, 4 * 780 / 33 = 94.5, so 95; 780 x 1092
    // is portrait, 4 * 1092 / 44 = 99.3, so 99.
    const bool portrait = height > width;
    if (smallScreen)
        return juce::roundToInt (2.0 * height / (portrait ? 28.0 : 16.0));
    return juce::roundToInt (4.0 * height / (portrait ? 44.0 : 33.0));
}

void MainContentComponent::toggleConsole() { console.setVisible (!console.isVisible()); }

void MainContentComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto strip = stripHeightFor (w, h, PeltoAppLayoutHelper::getInstance()->isSmallScreen());

    g.fillAll (juce::Colour (0xFF1A1A1A));
    g.setColour (juce::Colour (0xFF505050));
    // Outlines the tab strip and, below it, the rest of the window.
    g.drawRect (0, 0, w, strip, 1);
    g.drawRect (0, strip, w, h - strip, 1);

    // The logo sits centred in the middle fifth of the window: at 1092 x 780 the box is 218 x 156
    // at (437, 312).
    g.drawImageWithin (logoImage, juce::roundToInt (0.4 * w), juce::roundToInt (0.4 * h), juce::roundToInt (0.2 * w),
                       juce::roundToInt (0.2 * h), juce::RectanglePlacement::centred, true);
}

void MainContentComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const bool small = PeltoAppLayoutHelper::getInstance()->isSmallScreen();
    // The same divisors as stripHeightFor, so the caption height is half of h / d1, e.g. 780 / 33
    // * 0.5 = 11.8 on a normal landscape screen.
    const double d1 = small ? (h > w ? 28.0 : 16.0) : (h > w ? 44.0 : 33.0);

    connectCaption.setBounds (0, juce::roundToInt (0.55 * h), w, juce::roundToInt (0.2 * h));
    const auto captionHeight = (float)(h / d1 * 0.5);
    // The font is replaced only when its height actually changes.
    if (connectCaption.getFont().getHeight() != captionHeight)
        connectCaption.setFont (connectCaption.getFont().withHeight (captionHeight));

    // The console covers the lower half, e.g. y 390 and height 390 at h = 780.
    console.setBounds (0, (int)std::floor (0.5 * h), w, (int)std::floor (0.5 * h));
}
