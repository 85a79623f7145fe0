#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one home of the window's grid. A normal screen is cut into 11 x 33 cells
// when it is wider than high and 8 x 44 otherwise; the strip of tab buttons and
// the logo takes the top four rows, and every tab, page and the update wizard
// start below it. A small screen has a grid of its own per page, but the same
// strip rule (two rows of 16 or 28).
class TabGrid final
{
public:
    // True when the first display is 500 pixels or less either way: the
    // one-page-at-a-time layout.
    static bool isSmallScreen();

    struct Cells
    {
        double columns, rows;
    };
    static Cells cellsFor (int width, int height);

    // What the window's height and width are divided by for the strip's row and
    // the logo's width (a tab button is two logo widths).
    struct StripDivisors
    {
        double height, logo;
    };
    static StripDivisors stripDivisors (int width, int height, bool smallScreen);

    // The height of the strip above every tab, and the width of the logo in it.
    static int stripHeight (int width, int height, bool smallScreen);
    static int logoWidth (int width, int height, bool smallScreen);

    // The strip's right end, as wide as a tab button: the shown tab's UNDO and
    // REDO. The tab buttons scroll in what lies between the logo and it.
    static juce::Rectangle<int> historyControlsArea (int width, int height, bool smallScreen);

private:
    TabGrid() = delete;
};
