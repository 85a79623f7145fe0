/*
 * Places every control of the PRESET page from the page's width and height, in one of two
 * arrangements. layOutNormal divides the page into the tab grid's cells and shows the user list,
 * the action column and the Pelto list side by side; layOutCompact gives several parts the same
 * rectangles, so the page shows one of them at a time. Both then lay the alternate buttons over
 * the cells of the main ones and size each list's content to 32 v, which its viewport scrolls. A
 * square page counts as landscape, because the test is h <= w.
 */
#include "gui/presets/PresetPageLayout.h"

#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PageLabels.h"
#include "gui/ui/TabGrid.h"

namespace
{
using SynthPageParts::area;

// A square of the given side centred on the point, passed to area as its left, top, right and
// bottom; for example, a centre of (100, 50) and a side of 20 span 90..110 by 40..60.
juce::Rectangle<int> square (double centreX, double centreY, double side)
{
    return area (centreX - side / 2, centreY - side / 2, centreX + side / 2, centreY + side / 2);
}
} // namespace

void PresetPageLayout::layOutNormal (Parts& p, int w, int h)
{
    const double W = w, H = h;
    const bool landscape = h <= w;
    // The page lies on the tab's grid.
    const auto cells = TabGrid::cellsFor (w, h);
    // u and v are one cell's width and height; for example, w = 800 with 8 columns gives u = 100.
    const double u = W / cells.columns, v = H / cells.rows;
    // The user list is 4.5 cells wide in landscape and 3 in portrait, the centre column runs from
    // there to 6.5 or 5 cells, and the Pelto list takes the rest up to W.
    const double userRight = landscape ? 4.5 * u : 3 * u;
    const double centreLeft = userRight, centreRight = landscape ? 6.5 * u : 5 * u;
    const double bankNameLeft = u, bankNameRight = landscape ? 4 * u : 2.5 * u;

    PageLabels::place (p.userTitle, area (0, 4 * v, userRight, 6 * v), 0.4f);
    // Along the bank row, bankDown takes 0..0.5u, bankBox takes 0.5u..u, the name runs from u to
    // bankNameRight, and bankUp fills the remainder to userRight.
    p.bankDown.setBounds (area (0, 6 * v, 0.5 * u, 8 * v));
    p.bankBox.setBounds (area (0.5 * u, 6 * v, u, 8 * v));
    PageLabels::place (p.bankName, area (bankNameLeft, 6 * v, bankNameRight, 8 * v), 0.4f);
    p.bankUp.setBounds (area (bankNameRight, 6 * v, userRight, 8 * v));
    p.userViewport.setBounds (area (0, 8 * v, userRight, H));
    PageLabels::place (p.peltoTitle, area (centreRight, 4 * v, W, 8 * v), 0.2f);
    p.peltoViewport.setBounds (area (centreRight, 8 * v, W, H));

    // The four action buttons split the height from 4v to actionsBottom evenly: (15 - 4) / 4 =
    // 2.75v each in landscape and 3.75v in portrait.
    const double actionsBottom = landscape ? 15 * v : 19 * v;
    const double row = (actionsBottom - 4 * v) / 4;
    juce::Component* actions[] { &p.initButton, &p.reloadButton, &p.compareButton, &p.saveMoveButton };
    for (int i = 0; i < 4; ++i)
        actions[i]->setBounds (area (centreLeft, 4 * v + i * row, centreRight, 4 * v + (i + 1) * row));
    // These take 4v..8v, the same space as the first action rows, so the page shows one of the two
    // sets at a time.
    p.bankSendButton.setBounds (area (centreLeft, 4 * v, centreRight, 6 * v));
    p.bankReceiveButton.setBounds (area (centreLeft, 6 * v, centreRight, 8 * v));

    // Landscape puts the slot stepper in a row with down on the left; portrait stacks it with up
    // on top.
    if (landscape)
    {
        p.slotDown.setBounds (area (4 * u, 15 * v, 4.5 * u, 22 * v));
        p.presetDisplay.setBounds (area (4.5 * u, 15 * v, 6.5 * u, 22 * v));
        p.slotUp.setBounds (area (6.5 * u, 15 * v, 7 * u, 22 * v));
    }
    else
    {
        p.slotUp.setBounds (area (3 * u, 17 * v, 5 * u, 19 * v));
        p.presetDisplay.setBounds (area (3 * u, 19 * v, 5 * u, 26 * v));
        p.slotDown.setBounds (area (3 * u, 26 * v, 5 * u, 28 * v));
    }

    // The three pads are centred in equal rows from padsTop to H, with octave up at the top; in
    // portrait they are centred at W / 2 with sides u, 1.8u and u.
    const double padsTop = landscape ? 22 * v : 26 * v;
    const double padRow = (H - padsTop) / 3;
    const double padX = landscape ? 5.5 * u : W / 2;
    const double sides[] { landscape ? 0.8 * u : u, landscape ? 1.5 * u : 1.8 * u, landscape ? 0.8 * u : u };
    PeltoTouchPad* pads[] { &p.octaveUpPad, &p.testPad, &p.octaveDownPad };
    for (int i = 0; i < 3; ++i)
        pads[i]->setBounds (square (padX, padsTop + (i + 0.5) * padRow, sides[i]));

    // The alternates read bounds that were set above, so these lines must come after the action
    // loop.
    const auto compareCell = p.compareButton.getBounds();
    p.renameButton.setBounds (compareCell);
    PageLabels::place (p.patchName, compareCell, 0.4f);
    const auto saveCell = p.saveMoveButton.getBounds();
    p.saveButton.setBounds (saveCell.withWidth (saveCell.getWidth() / 2));
    p.exitButton.setBounds (saveCell.withTrimmedLeft (saveCell.getWidth() / 2));

    // The list-switching and back buttons only belong to the compact arrangement; here they get
    // zero size.
    for (auto* c : std::initializer_list<juce::Component*> { &p.userListButton, &p.peltoListButton, &p.backButton })
        c->setBounds ({});

    // The content is 32 v tall whatever height the viewport has, and the viewport scrolls it.
    p.userList.setBounds (0, 0, p.userViewport.getWidth(), juce::roundToInt (32 * v));
    p.peltoList.setBounds (0, 0, p.peltoViewport.getWidth(), juce::roundToInt (32 * v));
}

void PresetPageLayout::layOutCompact (Parts& p, int w, int h)
{
    const double W = w, H = h;
    const bool landscape = h <= w;
    // v is declared outside the branches because both set it and the list heights at the end use
    // it.
    double v = 0;

    if (landscape)
    {
        // Landscape uses 14 by 14 cells. The left 8 columns hold the viewports, the display with
        // its slot buttons, and the action buttons, all overlapping; the right columns hold the
        // titles, the bank row, the pads and the switching buttons.
        const double u = W / 14.0;
        v = H / 14.0;
        p.slotDown.setBounds (area (0, 0, 4 * u, 4 * v));
        p.slotUp.setBounds (area (4 * u, 0, 8 * u, 4 * v));
        p.presetDisplay.setBounds (area (0, 4 * v, 8 * u, H));
        p.compareButton.setBounds (area (0, 0, 7 * u, 2 * v));
        p.saveMoveButton.setBounds (area (0, 2 * v, 7 * u, 4 * v));
        p.initButton.setBounds (area (7 * u, 0, W, 2 * v));
        p.reloadButton.setBounds (area (7 * u, 2 * v, W, 4 * v));
        p.userViewport.setBounds (area (0, 0, 8 * u, H));
        p.peltoViewport.setBounds (area (0, 0, 8 * u, H));
        PageLabels::place (p.userTitle, area (8 * u, 0, W, 2 * v), 0.4f);
        // The Pelto title is 4v tall, so it also covers the band of the bank row.
        PageLabels::place (p.peltoTitle, area (8 * u, 0, W, 4 * v), 0.2f);
        p.bankDown.setBounds (area (8 * u, 2 * v, 9 * u, 4 * v));
        p.bankBox.setBounds (area (9 * u, 2 * v, 10 * u, 4 * v));
        PageLabels::place (p.bankName, area (10 * u, 2 * v, 13 * u, 4 * v), 0.4f);
        p.bankUp.setBounds (area (13 * u, 2 * v, W, 4 * v));
        // From left to right the pads are octave down, test and octave up, centred at 7.5v.
        p.octaveDownPad.setBounds (square (9 * u, 7.5 * v, 2 * u));
        p.testPad.setBounds (square (11 * u, 7.5 * v, 3.5 * u));
        p.octaveUpPad.setBounds (square (13 * u, 7.5 * v, 2 * u));
        p.userListButton.setBounds (area (8 * u, 11 * v, 10 * u, H));
        p.backButton.setBounds (area (10 * u, 11 * v, 12 * u, H));
        p.peltoListButton.setBounds (area (12 * u, 11 * v, W, H));
    }
    else
    {
        // Portrait uses 8 columns c and 26 rows v; the action buttons stack over 0..8v, where they
        // overlap the titles, the bank row and the slot buttons.
        const double c = W / 8.0;
        v = H / 26.0;
        juce::Component* actions[] { &p.initButton, &p.reloadButton, &p.compareButton, &p.saveMoveButton };
        for (int i = 0; i < 4; ++i)
            actions[i]->setBounds (area (0, 2 * i * v, W, 2 * (i + 1) * v));
        PageLabels::place (p.userTitle, area (0, 0, W, 2 * v), 0.4f);
        PageLabels::place (p.peltoTitle, area (0, 0, W, 4 * v), 0.2f);
        p.bankDown.setBounds (area (0, 2 * v, c, 4 * v));
        p.bankBox.setBounds (area (c, 2 * v, 2 * c, 4 * v));
        PageLabels::place (p.bankName, area (2 * c, 2 * v, 7 * c, 4 * v), 0.4f);
        p.bankUp.setBounds (area (7 * c, 2 * v, W, 4 * v));
        p.userViewport.setBounds (area (0, 4 * v, W, 17 * v));
        p.peltoViewport.setBounds (area (0, 4 * v, W, 17 * v));
        p.slotDown.setBounds (area (0, 4 * v, 4 * c, 8 * v));
        p.slotUp.setBounds (area (4 * c, 4 * v, W, 8 * v));
        p.presetDisplay.setBounds (area (0, 8 * v, W, 17 * v));
        // Pads are centred at W/6, W/2 and 5W/6; for W = 400, c = 50, which gives sides of 100,
        // 175 and 100.
        p.octaveDownPad.setBounds (square (W / 6, 20.5 * v, 2 * c));
        p.testPad.setBounds (square (W / 2, 20.5 * v, 3.5 * c));
        p.octaveUpPad.setBounds (square (5 * W / 6, 20.5 * v, 2 * c));
        p.userListButton.setBounds (area (0, 24 * v, 3 * c, H));
        p.backButton.setBounds (area (3 * c, 24 * v, 5 * c, H));
        p.peltoListButton.setBounds (area (5 * c, 24 * v, W, H));
    }

    // These are copied after both branches so that they follow either arrangement.
    p.bankSendButton.setBounds (p.initButton.getBounds());
    p.bankReceiveButton.setBounds (p.reloadButton.getBounds());
    p.renameButton.setBounds (p.compareButton.getBounds());
    PageLabels::place (p.patchName, p.compareButton.getBounds(), 0.4f);
    const auto saveCell = p.saveMoveButton.getBounds();
    p.saveButton.setBounds (saveCell.withWidth (saveCell.getWidth() / 2));
    p.exitButton.setBounds (saveCell.withTrimmedLeft (saveCell.getWidth() / 2));

    // In landscape each switching button is two columns wide, so its text is broken onto two
    // lines.
    p.userListButton.setButtonText (landscape ? "USER\r\nLIST" : "USER LIST");
    p.peltoListButton.setButtonText (landscape ? "PELTO\r\nLIST" : "PELTO LIST");

    p.userList.setBounds (0, 0, p.userViewport.getWidth(), juce::roundToInt (32 * v));
    p.peltoList.setBounds (0, 0, p.peltoViewport.getWidth(), juce::roundToInt (32 * v));
}
