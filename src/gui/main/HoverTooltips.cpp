#include "gui/main/HoverTooltips.h"

HoverTooltips::HoverTooltips (juce::Component& areaToWatch)
    : area (areaToWatch)
{
    area.addMouseListener (this, true);
}

HoverTooltips::~HoverTooltips() { area.removeMouseListener (this); }

void HoverTooltips::mouseEnter (const juce::MouseEvent&)
{
    if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow> (&area);
}

// Going from one child to the next is an exit too: only a position outside the
// area ends the tooltips.
void HoverTooltips::mouseExit (const juce::MouseEvent& e)
{
    if (!area.getLocalBounds().contains (e.getEventRelativeTo (&area).getPosition()))
        window = nullptr;
}
