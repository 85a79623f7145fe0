#include "synth/PeltoSynthFxSection.h"
#include "synth/PeltoSynthLfoSection.h"
#include "model/SynthParameterMap.h"

#include "synth/PageTestSupport.h"

using namespace page_test;

namespace
{
constexpr int fx = PageBits::fx;
constexpr int lfo = PageBits::lfo;
constexpr int firstCC = SynthCC::distortion;

struct FxPageTest : PageFixture
{
    FxPageTest() { page.setSize (408, 173); }

    PeltoSynthFxSection page { host, 0 };
};
} // namespace

TEST_F (FxPageTest, ReceivedValuesSetTheBoxAndItsBar)
{
    const char* captions[] { "DISTORT", "DELAY", "TIME", "FEEDBACK" };
    for (int i = 0; i < PeltoSynthFxSection::valueCount; ++i)
    {
        receive (page, firstCC + i, 90 + i);
        EXPECT_EQ (page.getBox (i).titleLabel.getText(), captions[i]);
        EXPECT_EQ (page.getBox (i).getValue(), 90.0 + i);
        EXPECT_EQ (page.getBox (i).valueLabel.getText(), juce::String (90 + i));
        EXPECT_EQ (page.getBar (i).getValue(), 90.0 + i);
    }
    EXPECT_TRUE (host.messages.empty());
}

TEST_F (FxPageTest, BoxesAndBarsSendAndMirrorEachOther)
{
    page.getBar (2).setValue (40, juce::sendNotificationSync);
    EXPECT_EQ (page.getBox (2).getValue(), 40.0);
    EXPECT_EQ (page.getBox (2).valueLabel.getText(), "40");

    page.getBox (0).setValue (12, juce::sendNotificationSync);
    EXPECT_EQ (page.getBar (0).getValue(), 12.0);

    page.getBox (1).setValue (127, juce::sendNotificationSync);
    page.getBar (3).setValue (1, juce::sendNotificationSync);

    EXPECT_EQ (host.takeAll(), (std::vector<Sent> { sentCC (fx, 14, 40), sentCC (fx, 12, 12), sentCC (fx, 13, 127),
                                                    sentCC (fx, 15, 1) }));
}

TEST_F (FxPageTest, ReceivedSyncCodeSetsTheButtonAndTheLfoHalf)
{
    struct Case
    {
        int value;
        bool on;
        bool lfoHalf;
    };
    for (const auto& c : { Case { 110, true, true }, Case { 0, true, true }, Case { 50, false, true },
                           Case { 80, true, false }, Case { 51, true, false }, Case { 20, false, false } })
    {
        receive (page, SynthCC::sync, c.value);
        EXPECT_EQ (page.getSyncButton().getToggleState(), c.on) << c.value;
        EXPECT_EQ (page.getSyncButton().getButtonText(), c.on ? "AUTO" : "OFF") << c.value;
        EXPECT_EQ (page.getLfoSyncFlag(), c.lfoHalf) << c.value;
    }
    EXPECT_TRUE (host.messages.empty());
}

TEST_F (FxPageTest, SyncPressKeepsTheLfoHalf)
{
    receive (page, SynthCC::sync, 50);
    click (page.getSyncButton());
    click (page.getSyncButton());
    receive (page, SynthCC::sync, 20);
    click (page.getSyncButton());
    click (page.getSyncButton());
    EXPECT_EQ (host.takeAll(), (std::vector<Sent> { sentCC (fx, 86, 110), sentCC (fx, 86, 50), sentCC (fx, 86, 80),
                                                    sentCC (fx, 86, 20) }));
}

TEST_F (FxPageTest, IgnoresWhatIsNotItsOwnThreeByteControlChange)
{
    receive (page, SynthCC::delayLevel, 99, 2);
    receive (page, SynthCC::sync, 110, 2);
    receive (page, SynthCC::filterCutoff, 99);
    page.handleDeviceMessage (juce::MidiMessage::programChange (1, 13), 3);
    EXPECT_EQ (page.getBox (1).getValue(), 0.0);
    EXPECT_EQ (page.getBar (1).getValue(), 0.0);
    EXPECT_FALSE (page.getSyncButton().getToggleState());
    EXPECT_TRUE (host.messages.empty());
}

TEST_F (FxPageTest, LayoutShowsBarsOnlyOnSmallScreens)
{
    const double w = 408, h = 173;

    page.resized();
    const double r = std::lround (h / 5); // 35
    for (int i = 0; i < PeltoSynthFxSection::valueCount; ++i)
    {
        EXPECT_EQ (page.getBox (i).getBounds(), edges (i * w / 4, r, (i + 1) * w / 4, h)) << i;
        EXPECT_FALSE (page.getBar (i).isVisible()) << i;
    }
    EXPECT_EQ (page.getSyncButton().getBounds(), edges (7 * w / 8, 0, w, r));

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
    EXPECT_EQ (captions, (std::map<juce::String, juce::Rectangle<int>> {
                             { "FX", edges (0, 0, 3 * w / 4, s) }, { "SYNC", edges (3 * w / 4, 0, 7 * w / 8, s) } }));
}

TEST_F (FxPageTest, Paints)
{
    useScreen (Screen::small);
    page.resized();
    receive (page, SynthCC::delayTime, 64);
    const auto image = render (page);
    ASSERT_EQ (image.getWidth(), 408);
    EXPECT_EQ (image.getPixelAt (4, 6).getARGB(), PeltoColours::darkest.getARGB());
}

// The two pages share CC 86. The tab hands the code a page sends to both of
// them; each press must keep the other page's half.
TEST_F (FxPageTest, SyncHalvesSurviveThroughTheSharedCode)
{
    PeltoSynthLfoSection lfoPage { host, 0 };
    host.onSend = [&] (int, const juce::MidiMessage& message)
    {
        if (message.isController() && message.getControllerNumber() == SynthCC::sync)
        {
            lfoPage.handleDeviceMessage (message, 3);
            page.handleDeviceMessage (message, 3);
        }
    };

    click (page.getSyncButton());    // delay on
    click (lfoPage.getSyncButton()); // LFO on, delay stays on
    click (page.getSyncButton());    // delay off, LFO stays on
    click (lfoPage.getSyncButton()); // LFO off

    EXPECT_EQ (host.takeAll(), (std::vector<Sent> { sentCC (fx, 86, 80), sentCC (lfo, 86, 110), sentCC (fx, 86, 50),
                                                    sentCC (lfo, 86, 20) }));
    EXPECT_FALSE (page.getSyncButton().getToggleState());
    EXPECT_FALSE (lfoPage.getSyncButton().getToggleState());
}
