/*
 * Checks the SETTINGS page's layout on both screen kinds in wide and tall shapes, using a table of
 * expected bounds and font heights. Each case builds the page against a one-port device manager in
 * a fresh scratch folder, then sizes it. It then compares the version value, update button,
 * channel caption, three channel buttons, two font heights and the title's top edge.
 */
#include "SynthSectionTestSupport.h"

#include "gui/synth/PeltoSynthSettingsSection.h"

using namespace tab_test;

namespace
{
// Rectangles are x, y, width, height. Channels 1, 9 and 16 are the first button, the first of the
// second eight, and the last, which pins both the one-row and the two-row arrangements.
struct LayoutCase
{
    const char* name;
    Screen screen;
    int width, height;
    juce::Rectangle<int> versionValue, updateButton, channelCaption, channel1, channel9, channel16;
    float versionFont, channelCaptionFont;
};

// Wide normal case: 1100 / 16 = 68.75 per button. Channel 9 then starts at 8 × 68.75 = 550, and
// channel 16 at 15 × 68.75 = 1031.25, rounded to 1031, each 69 wide. In the small cases, rows of
// eight give 800 / 8 = 100 and 480 / 8 = 60 per button, and channel 9 opens the second row at x 0.
const LayoutCase layoutCases[] {
    // a = 20, c = 100: one row of sixteen buttons
    { "normal, wide",
      Screen::normal,
      1100,
      580,
      { 0, 40, 400, 80 },
      { 400, 40, 700, 80 },
      { 0, 120, 1100, 20 },
      { 0, 140, 69, 60 },
      { 550, 140, 69, 60 },
      { 1031, 140, 69, 60 },
      16.0f,
      10.0f },
    // a = 30, c = 100
    { "normal, tall",
      Screen::normal,
      800,
      1200,
      { 0, 60, 400, 120 },
      { 400, 60, 400, 120 },
      { 0, 180, 800, 30 },
      { 0, 210, 50, 90 },
      { 400, 210, 50, 90 },
      { 750, 210, 50, 90 },
      36.0f,
      6.0f },
    // a = 30: two rows of eight
    { "small, wide",
      Screen::small,
      800,
      420,
      { 0, 60, 400, 90 },
      { 400, 60, 400, 90 },
      { 0, 150, 800, 30 },
      { 0, 180, 100, 90 },
      { 0, 270, 100, 90 },
      { 700, 270, 100, 90 },
      27.0f,
      15.0f },
    // a = 30: everything full width, one under the other
    { "small, tall",
      Screen::small,
      480,
      780,
      { 0, 60, 480, 120 },
      { 0, 210, 480, 120 },
      { 0, 330, 480, 30 },
      { 0, 360, 60, 60 },
      { 0, 420, 60, 60 },
      { 420, 420, 60, 60 },
      36.0f,
      15.0f },
};
} // namespace

TEST (SettingsLayout, PlacesTheVersionTheUpdateButtonAndTheChannelButtonsInEachOfTheFourLayouts)
{
    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (c.name);
        useScreen (c.screen);
        // A fresh folder per case keeps one case's saved state out of the next.
        const auto folder = testing_support::makeScratchFolder ("pelto-settings-layout");
        {
            VirtualMidiPorts ports;
            OneDeviceManager manager (ports, folder);
            PeltoSynthSettingsSection page (manager.synth, {});
            page.setSize (c.width, c.height);

            EXPECT_EQ (page.getVersionLabel().getBounds(), c.versionValue);
            EXPECT_EQ (page.getUpdateButton().getBounds(), c.updateButton);
            EXPECT_EQ (page.getChannelCaption().getBounds(), c.channelCaption);
            EXPECT_EQ (page.getChannelButton (1).getBounds(), c.channel1);
            EXPECT_EQ (page.getChannelButton (9).getBounds(), c.channel9);
            EXPECT_EQ (page.getChannelButton (16).getBounds(), c.channel16);
            EXPECT_FLOAT_EQ (page.getVersionLabel().getFont().getHeight(), c.versionFont);
            EXPECT_FLOAT_EQ (page.getChannelCaption().getFont().getHeight(), c.channelCaptionFont);
            EXPECT_EQ (page.getTitle().getBounds().getY(), 0);
        }
        folder.deleteRecursively();
        forgetScreen();
    }
}
