/*
 * Checks the FX page: four value boxes with matching bars on consecutive control changes from the
 * distortion CC, and a sync button that shares CC 86 with the LFO page. Received values set box
 * and bar without echo, and moving either a box or a bar updates the other and sends its CC once.
 * The sync code carries a delay half and an LFO half, and the tests trace that each press on this
 * page keeps the LFO half it last heard. Layout cases show that bars appear only on small screens.
 */
#include "model/SynthParameterMap.h"
#include "gui/synth/PeltoSynthFxSection.h"
#include "gui/synth/PeltoSynthLfoSection.h"

#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{
// Box i uses firstCC + i, 12 to 15 as the send test shows.
constexpr int firstCC = SynthCC::distortion;

struct FxPageTest : PageFixture
{
    // The layout test derives its row heights from this 408 by 173 size.
    FxPageTest() { page.setSize (408, 173); }

    PeltoSynthFxSection page { model };
};
} // namespace

TEST_F (FxPageTest, ReceivedValuesSetTheBoxAndItsBar)
{
    const char* captions[] { "DISTORT", "DELAY", "TIME", "FEEDBACK" };
    for (int i = 0; i < PeltoSynthFxSection::valueCount; ++i)
    {
        // Each box gets a different value, 90 to 93, so a value landing in the wrong box shows up.
        receive (firstCC + i, 90 + i);
        EXPECT_EQ (page.getBox (i).titleLabel.getText(), captions[i]);
        EXPECT_EQ (page.getBox (i).getValue(), 90.0 + i);
        EXPECT_EQ (page.getBox (i).valueLabel.getText(), juce::String (90 + i));
        EXPECT_EQ (page.getBar (i).getValue(), 90.0 + i);
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (FxPageTest, BoxesAndBarsSendAndMirrorEachOther)
{
    // A bar move updates its box's value and label, and a box move updates its bar.
    page.getBar (2).setValue (40, juce::sendNotificationSync);
    EXPECT_EQ (page.getBox (2).getValue(), 40.0);
    EXPECT_EQ (page.getBox (2).valueLabel.getText(), "40");

    page.getBox (0).setValue (12, juce::sendNotificationSync);
    EXPECT_EQ (page.getBar (0).getValue(), 12.0);

    page.getBox (1).setValue (127, juce::sendNotificationSync);
    page.getBar (3).setValue (1, juce::sendNotificationSync);

    // Exactly one message per moved control, in move order, so the mirrored control does not send
    // again.
    EXPECT_EQ (wire.takeAll(),
               (std::vector<Sent> { sentCC (14, 40), sentCC (12, 12), sentCC (13, 127), sentCC (15, 1) }));
}

TEST_F (FxPageTest, ReceivedSyncCodeSetsTheButtonAndTheLfoHalf)
{
    struct Case
    {
        int value;
        bool on;
        bool lfoHalf;
    };
    // Each received code sets the button, whose text follows its toggle as AUTO or OFF, and the
    // LFO half remembered for later presses.
    for (const auto& c : { Case { 110, true, true }, Case { 0, true, true }, Case { 50, false, true },
                           Case { 80, true, false }, Case { 51, true, false }, Case { 20, false, false } })
    {
        receive (SynthCC::sync, c.value);
        EXPECT_EQ (page.getSyncButton().getToggleState(), c.on) << c.value;
        EXPECT_EQ (page.getSyncButton().getButtonText(), c.on ? "AUTO" : "OFF") << c.value;
        EXPECT_EQ (page.getLfoSyncFlag(), c.lfoHalf) << c.value;
    }
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (FxPageTest, SyncPressKeepsTheLfoHalf)
{
    // With the LFO half on, presses toggle between 110 and 50; with it off, between 80 and 20, so
    // 20 means neither on, 50 LFO only, 80 delay only and 110 both.
    receive (SynthCC::sync, 50);
    click (page.getSyncButton());
    click (page.getSyncButton());
    receive (SynthCC::sync, 20);
    click (page.getSyncButton());
    click (page.getSyncButton());
    EXPECT_EQ (wire.takeAll(),
               (std::vector<Sent> { sentCC (86, 110), sentCC (86, 50), sentCC (86, 80), sentCC (86, 20) }));
}

TEST_F (FxPageTest, IgnoresOtherParametersAndUnknownSyncCodes)
{
    receive (SynthCC::filterCutoff, 99);
    // 21 is not a sync code this page accepts and filter cutoff belongs to another page, so
    // nothing changes.
    receive (SynthCC::sync, 21);
    EXPECT_EQ (page.getBox (1).getValue(), 0.0);
    EXPECT_EQ (page.getBar (1).getValue(), 0.0);
    EXPECT_FALSE (page.getSyncButton().getToggleState());
    EXPECT_TRUE (wire.messages.empty());
}

TEST_F (FxPageTest, LayoutShowsBarsOnlyOnSmallScreens)
{
    const double w = 408, h = 173;

    // Normal mode: boxes in quarters below a header row, bars hidden.
    page.resized();
    const double r = std::lround (h / 5); // 35
    for (int i = 0; i < PeltoSynthFxSection::valueCount; ++i)
    {
        EXPECT_EQ (page.getBox (i).getBounds(), edges (i * w / 4, r, (i + 1) * w / 4, h)) << i;
        EXPECT_FALSE (page.getBar (i).isVisible()) << i;
    }
    // The sync button takes the last eighth of the header row, 357 to 408.
    EXPECT_EQ (page.getSyncButton().getBounds(), edges (7 * w / 8, 0, w, r));

    // Small mode: bars from row 1 to row 9 above the boxes, which take the rest of the height.
    useScreen (Screen::small);
    page.resized();
    const double s = std::lround (h / 13); // 13
    for (int i = 0; i < PeltoSynthFxSection::valueCount; ++i)
    {
        EXPECT_EQ (page.getBar (i).getBounds(), edges (i * w / 4, s, (i + 1) * w / 4, 9 * s)) << i;
        EXPECT_TRUE (page.getBar (i).isVisible()) << i;
        EXPECT_EQ (page.getBox (i).getBounds(), edges (i * w / 4, 9 * s, (i + 1) * w / 4, h)) << i;
    }
    EXPECT_EQ (page.getSyncButton().getBounds(), edges (7 * w / 8, 0, w, s));

    std::map<juce::String, juce::Rectangle<int>> captions;
    for (auto* child : page.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            captions[label->getText()] = label->getBounds();
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), (float)label->getHeight() * 0.5f);
        }
    // The header splits 0 to 306 for the FX caption and 306 to 357 for SYNC.
    EXPECT_EQ (captions, (std::map<juce::String, juce::Rectangle<int>> {
                             { "FX", edges (0, 0, 3 * w / 4, s) }, { "SYNC", edges (3 * w / 4, 0, 7 * w / 8, s) } }));
}

TEST_F (FxPageTest, Paints)
{
    // Small mode so the bars are drawn; the pixel at (4, 6) is inside the 13-pixel header row.
    useScreen (Screen::small);
    page.resized();
    receive (SynthCC::delayTime, 64);
    const auto image = render (page);
    ASSERT_EQ (image.getWidth(), 408);
    EXPECT_EQ (image.getPixelAt (4, 6).getARGB(), PeltoColours::darkest.getARGB());
}

// The two pages share CC 86 in one model; each press must keep the other page's half.
TEST_F (FxPageTest, SyncHalvesSurviveThroughTheSharedCode)
{
    // Built on the same model, so each page hears the sync values the other sends.
    PeltoSynthLfoSection lfoPage { model };

    click (page.getSyncButton());    // delay on
    click (lfoPage.getSyncButton()); // LFO on, delay stays on
    click (page.getSyncButton());    // delay off, LFO stays on
    click (lfoPage.getSyncButton()); // LFO off

    EXPECT_EQ (wire.takeAll(),
               (std::vector<Sent> { sentCC (86, 80), sentCC (86, 110), sentCC (86, 50), sentCC (86, 20) }));
    // Both toggles end off after the final 20.
    EXPECT_FALSE (page.getSyncButton().getToggleState());
    EXPECT_FALSE (lfoPage.getSyncButton().getToggleState());
}
