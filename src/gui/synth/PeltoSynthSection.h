#pragma once

#include "gui/synth/ParameterBinding.h"
#include "gui/synth/UndoRedoControls.h"
#include "gui/ui/PeltoBoxSlider.h"
#include "gui/ui/PeltoImageButton.h"
#include "gui/ui/RightClickKeepsValue.h"
#include "model/SoundHistory.h"
#include "model/SynthModel.h"
#include "synth/ConnectedSynth.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>

class LocalPatchManager;

// The tab of one synthesiser: the pages, the tab-wide volume and the page
// switching, drawing the synth's object (ConnectedSynth), which the core owns.
// Pages read and change the synth's model, never MIDI: the model sends each
// change to the synth and tells every other page that shows it, so pages never
// talk to the device or to each other.
class PeltoSynthSection final : public juce::Component,
                                public juce::Button::Listener,
                                private ConnectedSynth::Listener,
                                private SynthModel::ReportListener
{
public:
    // Slots of the tab; the first eight are the pages with a page button.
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

    // The settings page is fed by the tab.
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
        LiveKeyboard* keyboard = nullptr;
        SettingsFeed* settings = nullptr;

        template <typename PageType> static Page of (std::unique_ptr<PageType> page)
        {
            Page made;
            auto* raw = page.get();
            if constexpr (std::is_base_of_v<LiveKeyboard, PageType>)
                made.keyboard = raw;
            if constexpr (std::is_base_of_v<SettingsFeed, PageType>)
                made.settings = raw;
            made.component = std::move (page);
            return made;
        }
    };

    // Builds the page of a slot; an empty Page leaves the slot empty, and the
    // layout passes over it.
    using PageFactory = std::function<Page (Slot slot, PeltoSynthSection& tab)>;

    // The program's pages.
    static Page createStandardPage (Slot slot, PeltoSynthSection& tab);

    explicit PeltoSynthSection (ConnectedSynth& synth, const PageFactory& createPage = createStandardPage);
    ~PeltoSynthSection() override;

    ConnectedSynth& getSynth() { return synth; }
    // The synth's sound and state, which every page of the tab shows; the
    // device link writes what the synth sends into it.
    SynthModel& getModel() { return synth.getModel(); }
    // Undo and redo of that sound, for as long as the synth is there.
    SoundHistory& getHistory() { return synth.getHistory(); }

    // The tab bar shows the synth's name, port and firmware: told when they change.
    std::function<void()> onDetailsChanged;
    UndoRedoControls& getUndoRedoControls() { return undoRedo; }

    // The KEYB page's pads play on the LIVE page's keyboard, which sends the
    // notes; without a LIVE page they are not played.
    void playOnLiveKeyboard (int note, int velocity, bool on);

    // The settings page's way to the update wizard, which the window shows.
    std::function<void()> onUpdateWizardRequested;
    void requestUpdateWizard()
    {
        if (onUpdateWizardRequested)
            onUpdateWizardRequested();
    }

    // The SETTINGS page's MAPPINGS: the window, which keeps MIDI learn, lists them beside the button.
    std::function<void (juce::Component& beside)> onMappingsRequested;

    // The LIVE page's way back to the editor.
    void closeLivePage();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // Undo and redo keys, from wherever the focus is in the tab (the window hands on its own).
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    LocalPatchManager& getPatchLibrary() { return synth.getLibrary(); }

    // The page in a slot, or nullptr while the slot is empty.
    juce::Component* getPageComponent (Slot slot) const { return pages[(size_t)slot].component.get(); }

    template <typename PageType> PageType* getPage (Slot slot) const
    {
        return dynamic_cast<PageType*> (getPageComponent (slot));
    }

    PeltoBoxSlider& getVolumeBox() { return volumeBox; }
    juce::Slider& getVolumeBar() { return volumeBar; }
    const ParameterBindings& getBindings() const { return bindings; }
    juce::Label& getVolumeCaption() { return volumeCaption; }
    juce::Label& getLiveCaption() { return liveCaption; }
    juce::Label& getSetupCaption() { return setupCaption; }
    PeltoImageButton& getLiveButton() { return liveButton; }
    PeltoImageButton& getSetupButton() { return setupButton; }
    juce::TextButton& getPageButton (Slot slot) { return pageButtons[(size_t)slot]; }

private:
    // ConnectedSynth::Listener
    void firmwareInfoChanged() override;
    void synthRenamed() override;
    // SynthModel::ReportListener
    void channelReported (int channel) override;

    Page& slot (Slot s) { return pages[(size_t)s]; }
    void addPage (Slot s, const PageFactory& createPage, bool visible);
    void showChosenPage();
    void layOutNormal (int w, int h);
    void layOutSmall (int w, int h);
    void placePage (Slot s, juce::Rectangle<int> bounds);

    ConnectedSynth& synth;
    SynthModel& model { synth.getModel() };
    UndoRedoControls undoRedo { synth.getHistory() };

    std::array<Page, slotCount> pages;

    PeltoBoxSlider volumeBox;
    RightClickKeepsValue<juce::Slider> volumeBar;
    juce::Label volumeCaption;
    juce::Label liveCaption;
    juce::Label setupCaption;
    PeltoImageButton liveButton;
    PeltoImageButton setupButton;
    std::array<juce::TextButton, registeredPageCount> pageButtons;

    // After the volume controls, which they listen to.
    ParameterBindings bindings { model };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthSection)
};
