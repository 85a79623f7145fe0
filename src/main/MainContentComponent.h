#pragma once

#include "console/LoggerComponent.h"
#include "device/PeltoManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The window's one content component. It owns the console and everything
// the user sees; device tabs are added as synths are identified. It is also the
// device manager: the manager's callbacks land here.
class MainContentComponent final : public juce::Component, public PeltoManager
{
public:
    using LoggerComponent = ::LoggerComponent;

    // The ports the device manager watches (the system's, or virtual ones in demo
    // mode and tests) and the folder that holds the patch library's PeltoApp folder.
    MainContentComponent (MidiPortSystem& ports, const juce::File& patchLibraryFolder);
    ~MainContentComponent() override;

    void devicesRenumbered (const juce::Array<int>& deviceIndices) override;
    void deviceIdentified (int model, const juce::Array<int>& deviceIndices, const juce::String& typeText) override;
    void deviceRemoved (int deviceIndex) override;
    void deviceMessage (int deviceIndex, const juce::MidiMessage& message, int byteCount) override;
    void firmwareInfo (int deviceIndex, const juce::String& deviceVersion, const juce::String& latestVersion,
                       bool updateAvailable) override;
    void updateProgress (int percent) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The long press on the logo toggles the console; tests call this directly.
    void toggleConsole();
    LoggerComponent& getConsole() { return console; }

    // Height of the tab strip for a given size (shared by paint and layout).
    static int stripHeightFor (int width, int height, bool smallScreen);

private:
    LoggerComponent console;
    juce::Label connectCaption;
    juce::Image logoImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
