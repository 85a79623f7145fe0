#pragma once

#include "device/DeviceUiTab.h"
#include "device/UiSection.h"
#include "synth/PageBits.h"
#include "synth/SynthPageHost.h"
#include "ui/PeltoBoxSlider.h"
#include "ui/PeltoImageButton.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>

class LocalPatchManager;
class PeltoManager;

// The tab of one synthesiser. It owns the pages, the tab-wide volume and the
// page switching, hands every message from the device to the pages that show
// it, and carries every page's change to the device and to the other pages
// that show the same parameter. Pages never talk to the device or to each
// other: they send through sendFromPage and receive through the router.
class PeltoSynthSection final : public juce::Component,
                                public juce::Slider::Listener,
                                public juce::Button::Listener,
                                public DeviceUiTab,
                                public SynthPageHost
{
public:
    // Slots of the tab, in routing order; the first eight are the registered
    // pages, LIVE is routed to by name.
    enum Slot
    {
        oscSlot,
        lfoSlot,
        filterSlot,
        keybSlot,
        fegSlot,
        aegSlot,
        fxSlot,
        presetSlot,
        liveSlot,
        settingsSlot,
        slotCount
    };
    static constexpr int registeredPageCount = 8;

    // The LIVE page plays the notes of the KEYB page's pads on its keyboard,
    // which then sends them.
    class LiveKeyboard
    {
    public:
        virtual ~LiveKeyboard() = default;
        virtual juce::MidiKeyboardState& getKeyboardState() = 0;
    };

    // The settings page is no UiSection: the tab feeds it directly.
    class SettingsFeed
    {
    public:
        virtual ~SettingsFeed() = default;
        virtual void setChannelFromDevice (int channel) = 0;
        virtual void setFirmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion,
                                      bool updateAvailable) = 0;
    };

    // What a slot holds: the page's component and the ways the tab reaches it.
    struct Page final
    {
        std::unique_ptr<juce::Component> component;
        UiSection* section = nullptr;
        LiveKeyboard* keyboard = nullptr;
        SettingsFeed* settings = nullptr;
        std::function<void (int)> setDeviceIndex;

        template <typename PageType> static Page of (std::unique_ptr<PageType> page)
        {
            Page made;
            auto* raw = page.get();
            if constexpr (std::is_base_of_v<UiSection, PageType>)
                made.section = raw;
            if constexpr (std::is_base_of_v<LiveKeyboard, PageType>)
                made.keyboard = raw;
            if constexpr (std::is_base_of_v<SettingsFeed, PageType>)
                made.settings = raw;
            made.setDeviceIndex = [raw] (int index) { raw->setDeviceIndex (index); };
            made.component = std::move (page);
            return made;
        }
    };

    // Builds the page of a slot; an empty Page leaves the slot empty, and the
    // router and the layout pass over it.
    using PageFactory = std::function<Page (Slot slot, PeltoSynthSection& tab, int deviceIndex)>;

    // The program's pages.
    static Page createStandardPage (Slot slot, PeltoSynthSection& tab, int deviceIndex);

    PeltoSynthSection (PeltoManager& manager, LocalPatchManager& library, int deviceIndex,
                       const PageFactory& createPage = createStandardPage);
    ~PeltoSynthSection() override;

    //==============================================================================
    // DeviceUiTab
    void setFirmwareInfo (juce::String deviceVersion, juce::String latestVersion, bool updateAvailable) override;
    void handleDeviceMessage (juce::MidiMessage message, int byteCount) override;
    void setDeviceIndex (int index) override;

    // SynthPageHost: the one way a page sends.
    void sendFromPage (int pageBit, const juce::MidiMessage& message) override;

    // The settings page's way to the update wizard, which the window shows.
    std::function<void()> onUpdateWizardRequested;
    void requestUpdateWizard()
    {
        if (onUpdateWizardRequested)
            onUpdateWizardRequested();
    }

    // The LIVE page's way back to the editor.
    void closeLivePage();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    PeltoManager& getManager() { return manager; }
    LocalPatchManager& getPatchLibrary() { return library; }
    int getDeviceIndex() const { return deviceIndex; }

    // The page in a slot, or nullptr while the slot is empty.
    juce::Component* getPageComponent (Slot slot) const { return pages[(size_t)slot].component.get(); }
    UiSection* getPageSection (Slot slot) const { return pages[(size_t)slot].section; }

    template <typename PageType> PageType* getPage (Slot slot) const
    {
        return dynamic_cast<PageType*> (getPageComponent (slot));
    }

    PeltoBoxSlider& getVolumeBox() { return volumeBox; }
    juce::Slider& getVolumeBar() { return volumeBar; }
    juce::Label& getVolumeCaption() { return volumeCaption; }
    juce::Label& getLiveCaption() { return liveCaption; }
    juce::Label& getSetupCaption() { return setupCaption; }
    PeltoImageButton& getLiveButton() { return liveButton; }
    PeltoImageButton& getSetupButton() { return setupButton; }
    juce::TextButton& getPageButton (Slot slot) { return pageButtons[(size_t)slot]; }

    // Height of the band at the top that the tab leaves to the tab strip.
    static int topBandHeight (int width, int height, bool smallScreen);

private:
    Page& slot (Slot s) { return pages[(size_t)s]; }
    void addPage (Slot s, const PageFactory& createPage, bool visible);
    void deliverToPage (Slot s, const juce::MidiMessage& message, int byteCount);
    void sendVolume (int value);
    void showChosenPage();
    void layOutNormal (int w, int h);
    void layOutSmall (int w, int h);
    void placePage (Slot s, juce::Rectangle<int> bounds);

    PeltoManager& manager;
    LocalPatchManager& library;

    std::array<Page, slotCount> pages;

    PeltoBoxSlider volumeBox;
    juce::Slider volumeBar;
    juce::Label volumeCaption;
    juce::Label liveCaption;
    juce::Label setupCaption;
    PeltoImageButton liveButton;
    PeltoImageButton setupButton;
    std::array<juce::TextButton, registeredPageCount> pageButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthSection)
};
