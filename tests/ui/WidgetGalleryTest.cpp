/*
 * Builds every registered gallery widget, puts each above its caption in a Cell, and places the
 * cells on a Board in rows with a title wherever the section changes. The order is fixed: make all
 * the cells, lay them out, pump the message loop, then render the board once. The picture is
 * written as a PNG beside the test home folder and read back to compare its size. Each widget's
 * own area must then differ from the panel colour somewhere.
 */
#include "WidgetGallery.h"
#include "support/MessagePump.h"
#include "gui/ui/PeltoColours.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
// Pixel sizes for the layout; a row wraps before any cell would pass maxRowWidth.
constexpr int margin = 16, gap = 18, titleHeight = 26, captionHeight = 16, maxRowWidth = 1180;

// One widget with its caption underneath.
struct Cell final : Component
{
    Cell (std::unique_ptr<Component> w, const String& text)
        : widget (std::move (w))
        , caption (text)
    {
        addAndMakeVisible (*widget);
        // The caption is measured in the 11 point font it is drawn in, plus 4 pixels; the cell is
        // as wide as the wider of widget and caption, and the widget height plus a 4 pixel gap
        // plus the caption strip tall.
        const int textWidth = (int)std::ceil (Font (11.0f).getStringWidthFloat (caption)) + 4;
        setSize (jmax (widget->getWidth(), textWidth), widget->getHeight() + 4 + captionHeight);
        // A narrow widget, such as a 24 pixel bend slider under a wider caption, is centred across
        // the cell.
        widget->setTopLeftPosition ((getWidth() - widget->getWidth()) / 2, 0);
    }

    void paint (Graphics& g) override
    {
        g.setColour (Colours::white.withAlpha (0.75f));
        g.setFont (Font (11.0f));
        g.drawText (caption, 0, getHeight() - captionHeight, getWidth(), captionHeight, Justification::centred, false);
    }

    std::unique_ptr<Component> widget;
    String caption;
};

struct Board final : Component
{
    void paint (Graphics& g) override
    {
        // The board is filled with the panel colour that the test's final pixel check compares
        // against.
        g.fillAll (PeltoColours::panel);
        g.setColour (PeltoColours::text);
        g.setFont (Font (15.0f));
        for (const auto& [title, y] : titles)
            g.drawText (title, margin, y, getWidth() - 2 * margin, titleHeight - 6, Justification::bottomLeft, false);
        g.setColour (PeltoColours::midBlue);
        // Each underline runs 4 pixels above the bottom of its title band, below the title text,
        // which ends 6 pixels above that bottom.
        for (const auto& [title, y] : titles)
            g.fillRect (margin, y + titleHeight - 4, getWidth() - 2 * margin, 1);
    }

    // Lays the cells out in rows, one or more per section, and sizes the board.
    void layOut (const std::vector<String>& sectionOfCell)
    {
        int y = margin, width = 0;
        String currentSection;
        int x = margin, rowHeight = 0;

        for (size_t i = 0; i < cells.size(); ++i)
        {
            auto& cell = *cells[i];
            // A section is compared only with the previous cell's, so one section registered in
            // two separate places gets two titles.
            const bool newSection = i == 0 || sectionOfCell[i] != currentSection;
            if (newSection || x + cell.getWidth() > maxRowWidth)
            {
                // The first row adds no gap: y starts at the 16 pixel margin, the first title goes
                // at 16, and the cells begin at 16 + 26 + 8 = 50.
                y += rowHeight + (i == 0 ? 0 : gap);
                x = margin;
                rowHeight = 0;
                if (newSection)
                {
                    currentSection = sectionOfCell[i];
                    titles.push_back ({ currentSection, y });
                    y += titleHeight + 8;
                }
            }
            cell.setTopLeftPosition (x, y);
            x += cell.getWidth() + gap;
            rowHeight = jmax (rowHeight, cell.getHeight());
            // After the step x is one gap past the cell's right edge, so x - gap + margin is that
            // edge plus the margin.
            width = jmax (width, x - gap + margin);
        }
        // The board is at least 400 pixels wide and ends one margin below the last row.
        setSize (jmax (width, 400), y + rowHeight + margin);
    }

    std::vector<std::unique_ptr<Cell>> cells;
    std::vector<std::pair<String, int>> titles;
};

// The base fixture installs the application look before the test body, so the factories build
// their widgets with it.
struct WidgetGallery : ui_test::LookAndFeelFixture
{
};

File galleryFile()
{
    // The scratch home lives in the build folder; the picture goes beside it.
    return File (PELTO_TEST_HOME).getParentDirectory().getChildFile ("widget-gallery.png");
}
} // namespace

TEST_F (WidgetGallery, RendersEveryWidgetIntoOnePicture)
{
    const auto& entries = widget_gallery::entries();
    ASSERT_FALSE (entries.empty());

    Board board;
    std::vector<String> sections;
    for (const auto& entry : entries)
    {
        // Each failure inside the loop is tagged with the entry's caption.
        SCOPED_TRACE (entry.caption.toStdString());
        auto widget = entry.make();
        ASSERT_NE (widget, nullptr);
        // The entry size applies only when the factory left the widget empty, so a size a factory
        // set itself is kept.
        if (widget->getBounds().isEmpty())
            widget->setSize (entry.width, entry.height);
        EXPECT_FALSE (widget->getBounds().isEmpty());

        board.cells.push_back (std::make_unique<Cell> (std::move (widget), entry.caption));
        board.addAndMakeVisible (*board.cells.back());
        sections.push_back (entry.section);
    }
    // sections runs parallel to board.cells, one name per cell in the same order.
    board.layOut (sections);

    // Let what the widgets posted to the message loop arrive first.
    testing_support::pumpFor (50);

    const auto picture = ui_test::render (board);
    const auto file = galleryFile();
    // FileOutputStream writes after any existing content, so the old picture is deleted first.
    file.deleteFile();
    {
        // The inner scope closes the stream, so the whole file is written before it is read back.
        FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (PNGImageFormat().writeImageToStream (picture, out));
    }
    std::cout << "widget gallery: " << file.getFullPathName() << " (" << picture.getWidth() << " x "
              << picture.getHeight() << ")" << std::endl;

    const auto readBack = ImageFileFormat::loadFrom (file);
    EXPECT_EQ (readBack.getBounds(), picture.getBounds());

    // Every widget drew something of its own over the board.
    for (const auto& cell : board.cells)
    {
        // The widget's bounds are relative to its cell, so the cell position is added to get board
        // coordinates; the caption strip lies outside this area and does not count.
        const auto area = cell->widget->getBounds() + cell->getPosition();
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += picture.getPixelAt (x, y) != PeltoColours::panel ? 1 : 0;
        EXPECT_GT (changed, 0) << cell->caption;
    }
}
