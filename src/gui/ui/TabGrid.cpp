/*
 * Turns a window size into the top strip's height, the logo's width and the undo/redo area. On a
 * normal screen the divisors come from the orientation's cell grid; a small screen uses fixed ones
 * and a two-row strip instead of four.
 */
#include "gui/ui/TabGrid.h"

#include "gui/ui/PeltoAppLayoutHelper.h"

namespace
{
constexpr double normalStripRows = 4.0;
constexpr double smallStripRows = 2.0;
} // namespace

TabGrid::StripDivisors TabGrid::stripDivisors (int width, int height, bool smallScreen)
{
    const bool portrait = height > width;
    if (smallScreen)
        return portrait ? StripDivisors { 28.0, 8.0 } : StripDivisors { 16.0, 14.0 };
    const auto cells = cellsFor (width, height);
    // Cells is declared columns first, so the landscape {11, 33} has 33 rows: the strip divides by
    // 33 and the logo by 11.
    return { cells.rows, cells.columns };
}

bool TabGrid::isSmallScreen() { return PeltoAppLayoutHelper::getInstance()->isSmallScreen(); }

TabGrid::Cells TabGrid::cellsFor (int width, int height)
{
    return height > width ? Cells { 8.0, 44.0 } : Cells { 11.0, 33.0 };
}

int TabGrid::stripHeight (int width, int height, bool smallScreen)
{
    const double rows = smallScreen ? smallStripRows : normalStripRows;
    // Example: a normal 1100 x 660 window gives a strip of 4 * 660 / 33 = 80, a logo of 1100 / 11
    // = 100, and an undo/redo area at x 900, 200 wide and 80 high.
    return juce::roundToInt (rows * height / stripDivisors (width, height, smallScreen).height);
}

int TabGrid::logoWidth (int width, int height, bool smallScreen)
{
    return juce::roundToInt (width / stripDivisors (width, height, smallScreen).logo);
}

juce::Rectangle<int> TabGrid::historyControlsArea (int width, int height, bool smallScreen)
{
    const int controlsWidth = 2 * logoWidth (width, height, smallScreen);
    return { width - controlsWidth, 0, controlsWidth, stripHeight (width, height, smallScreen) };
}
