#include "UpdateContentFixture.h"

using namespace update_content_test;

namespace
{
// The brightest pixel of the part of the box where the text goes (its outline and arrows left out).
float brightestTextPixel (juce::ComboBox& box)
{
    const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
    float brightest = 0.0f;
    for (int y = 4; y < image.getHeight() - 4; ++y)
        for (int x = 4; x < image.getWidth() / 2; ++x)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
    return brightest;
}
} // namespace

TEST_F (UpdateContentFixture, TheDeviceListsPlaceholderIsReadableOnTheWizardsGrey)
{
    auto& list = wizard().getDeviceList();
    list.setBounds (0, 0, 400, 40);
    list.setSelectedId (0, juce::dontSendNotification);
    ASSERT_EQ (list.getSelectedItemIndex(), -1);

    list.setTextWhenNothingSelected ("SELECT DEVICE");
    const float withPlaceholder = brightestTextPixel (list);
    list.setTextWhenNothingSelected ({});
    const float empty = brightestTextPixel (list);
    list.setTextWhenNothingSelected ("SELECT DEVICE");

    // Half the brightness of the text colour, on the dark grey of the wizard.
    EXPECT_GT (withPlaceholder, 0.45f);
    EXPECT_GT (withPlaceholder - empty, 0.3f);
}
