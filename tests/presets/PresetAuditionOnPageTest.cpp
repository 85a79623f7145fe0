#include "PresetPageAlone.h"

#include "device/DeviceChannelControl.h"
#include "gui/synth/PeltoSynthSettingsSection.h"

// The keys of the PRESET page's lists, on a synth model whose link records what
// would reach the synth: Up/Down and Page Up/Down choose as a click does, and
// with the audition on each choice plays one note that ends on the manual clock.

namespace
{
struct ListKeys : PresetPageAlone
{
    ListKeys()
    {
        page_test::click (page->getPresetDisplay()); // the library view
        PatchAudition::Settings settings;
        settings.mode = PatchAudition::Mode::note;
        settings.note = 60;
        presets.getAudition().setSettings (settings);
    }

    // Note ons and offs sent since the last call ("on 60", "off 60"), and whether a sound was loaded.
    std::vector<juce::String> notesSent (bool* loaded = nullptr)
    {
        std::vector<juce::String> notes;
        int controllers = 0;
        for (const auto& sent : wire.takeAll())
        {
            const int status = sent.bytes[0] & 0xF0;
            if (status == 0x90 || status == 0x80)
                notes.push_back ((status == 0x90 ? "on " : "off ") + juce::String (sent.bytes[1]));
            controllers += status == 0xB0 ? 1 : 0;
        }
        if (loaded != nullptr)
            *loaded = controllers >= PatchParameters::count;
        return notes;
    }
};
} // namespace

TEST_F (ListKeys, UpDownAndPageKeysChooseAsAClickDoesAndEachChoiceIsHeardOnce)
{
    using juce::KeyPress;
    struct Step
    {
        const char* what;
        int key;
        int bank, slot; // the selection after the key
    };
    const Step steps[] {
        { "Down", KeyPress::downKey, 0, 15 },
        { "Down past the bank's end", KeyPress::downKey, 1, 0 },
        { "Up back into the bank before", KeyPress::upKey, 0, 15 },
        { "Page Down", KeyPress::pageDownKey, 1, 15 },
        { "Page Up", KeyPress::pageUpKey, 0, 15 },
    };

    auto& users = page->getUserList();
    page_test::click (users.getButton (14));
    bool loaded = false;
    EXPECT_EQ (notesSent (&loaded), (std::vector<juce::String> { "on 60" })) << "a click is heard";
    EXPECT_TRUE (loaded);
    clock.advance (PatchAudition::Settings::defaultLengthMs);
    EXPECT_EQ (notesSent(), (std::vector<juce::String> { "off 60" }));

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_TRUE (users.keyPressed (KeyPress (step.key)));
        EXPECT_EQ (page->getSelectedBank(), step.bank);
        EXPECT_EQ (page->getSelectedSlot(), step.slot);
        EXPECT_TRUE (page->isSelectionLocal());
        EXPECT_EQ (users.getSelectedRow(), step.slot);
        EXPECT_EQ (page->getSelectedName(), library.getPatchName (step.bank, step.slot));
        loaded = false;
        // Keys faster than the audition's length: the last one's note ends as the next begins.
        const std::vector<juce::String> expected { "off 60", "on 60" };
        EXPECT_EQ (notesSent (&loaded), &step == steps ? std::vector<juce::String> { "on 60" } : expected);
        EXPECT_TRUE (loaded);
        clock.advance (PatchAudition::Settings::defaultLengthMs / 2);
    }
    clock.advance (PatchAudition::Settings::defaultLengthMs);
    EXPECT_EQ (notesSent(), (std::vector<juce::String> { "off 60" }));

    // Up and Down on the synth's list step its slots; its one bank takes no Page keys.
    auto& synthSlots = page->getPeltoList();
    EXPECT_TRUE (synthSlots.keyPressed (KeyPress (KeyPress::downKey)));
    EXPECT_FALSE (page->isSelectionLocal());
    EXPECT_EQ (page->getSelectedSlot(), 0);
    EXPECT_EQ (notesSent(), (std::vector<juce::String> { "on 60" }));
    EXPECT_FALSE (synthSlots.keyPressed (KeyPress (KeyPress::pageDownKey)));

    // Leaving the lists ends the audition at once.
    page_test::click (page->getPresetDisplay());
    EXPECT_EQ (notesSent(), (std::vector<juce::String> { "off 60" }));
}

// SETTINGS' AUDITION row is what the lists play, and what the settings file keeps.
TEST_F (ListKeys, TheSettingsPagesAuditionRowSetsWhatAChoicePlays)
{
    struct NoChannels final : DeviceChannelControl
    {
        void changeDeviceChannel (int) override {}
    } channels;
    ProgramSettings file (folder);
    presets.getAudition().keepSettingsIn (&file);
    auto noteSettings = presets.getAudition().getSettings();
    noteSettings.mode = PatchAudition::Mode::note;
    presets.getAudition().setSettings (noteSettings);
    for (const auto screen : { testing_support::Screen::normal, testing_support::Screen::small })
    {
        testing_support::useScreen (screen);
        PeltoSynthSettingsSection settingsPage (channels, {}, nullptr, nullptr, &presets.getAudition());
        for (const auto size : { juce::Point<int> (1100, 580), juce::Point<int> (480, 780) })
        {
            settingsPage.setSize (size.x, size.y);
            for (juce::Component* control : std::initializer_list<juce::Component*> {
                     &settingsPage.getAuditionModeButton (0), &settingsPage.getAuditionModeButton (2),
                     &settingsPage.getAuditionLengthBox() })
                EXPECT_TRUE (settingsPage.getLocalBounds().contains (control->getBounds()))
                    << size.x << "x" << size.y << " " << control->getBounds().toString();
        }
    }
    testing_support::useScreen (testing_support::Screen::normal);
    PeltoSynthSettingsSection settingsPage (channels, {}, nullptr, nullptr, &presets.getAudition());
    settingsPage.setSize (1100, 580);
    EXPECT_TRUE (settingsPage.getAuditionModeButton (1).getToggleState()) << "shows the NOTE set by the fixture";

    page_test::click (settingsPage.getAuditionModeButton (2));
    settingsPage.getAuditionNoteBox().setValue (50, juce::sendNotificationSync);
    settingsPage.getAuditionVelocityBox().setValue (80, juce::sendNotificationSync);
    settingsPage.getAuditionLengthBox().setValue (1000, juce::sendNotificationSync);
    const auto kept = ProgramSettings (folder).getAudition();
    EXPECT_EQ (kept.mode, PatchAudition::Mode::chord);
    EXPECT_EQ (kept.note, 50);
    EXPECT_EQ (kept.velocity, 80);
    EXPECT_EQ (kept.lengthMs, 1000);

    wire.takeAll();
    page_test::click (page->getUserList().getButton (2));
    EXPECT_EQ (notesSent(), (std::vector<juce::String> { "on 50", "on 54", "on 57" }));
    clock.advance (999);
    EXPECT_TRUE (notesSent().empty());
    clock.advance (1);
    EXPECT_EQ (notesSent(), (std::vector<juce::String> { "off 50", "off 54", "off 57" }));

    page_test::click (settingsPage.getAuditionModeButton (0));
    page_test::click (page->getUserList().getButton (3));
    const auto afterOff = notesSent();
    EXPECT_TRUE (afterOff.empty()) << "OFF plays nothing: "
                                   << juce::StringArray (afterOff.data(), (int)afterOff.size()).joinIntoString (" ");
}
