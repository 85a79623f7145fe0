#include "ContentTestSupport.h"

using namespace content_test;

// Two synths show the same caption on their tab buttons; the tooltips tell
// them apart by port and, once it is reported, firmware version.
TEST_F (ContentFixture, EachTabButtonsTooltipNamesItsPortAndFirmware)
{
    addSynth (1).setFirmwareVersion (1, 3);
    addSynth (2).setFirmwareVersion (2, 0);
    ASSERT_TRUE (tickUntilIdentified (2));

    auto& bar = content->getTabBar();
    ASSERT_EQ (bar.getNumButtons(), 2);
    const auto portOf = [this] (int position) { return tab (position).getSynth().getPortName(); };
    EXPECT_EQ (bar.getButton (0)->getButtonText(), bar.getButton (1)->getButtonText());
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE (bar.getButton (k)->getTooltip().startsWith ("PORT: " + portOf (k)));

    for (int tick = 0; tick < 6; ++tick)
    {
        content->getManager().timerCallback();
        settle();
    }

    juce::StringArray tooltips;
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_TRUE (bar.getButton (k)->getTooltip().startsWith ("PORT: " + portOf (k) + "\nFIRMWARE: "));
        tooltips.add (bar.getButton (k)->getTooltip().fromFirstOccurrenceOf ("FIRMWARE: ", false, false));
    }
    tooltips.sort (false);
    EXPECT_EQ (tooltips, juce::StringArray ("1.3", "2.0"));
}
