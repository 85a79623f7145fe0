/*
 * Fills the search panel's list from SoundSearch over the shared library and hands the chosen
 * place to the page through onChoose. Each way of filling the list (refresh from the controls,
 * showSameSounds, showSimilar) builds a vector of Line, each pairing a match with its display
 * text, and passes it to setLines, which replaces the lines, sets the summary and selects the
 * first row. The ListBox reads those lines back through the model callbacks. choose closes the
 * panel before calling onChoose, so onClose runs ahead of onChoose whenever the panel was visible.
 */
#include "gui/presets/SoundSearchPanel.h"

#include "gui/presets/StarMark.h"
#include "gui/ui/PeltoColours.h"
#include "presets/LocalPatchManager.h"
#include "presets/SoundCategory.h"

namespace
{
// JUCE combo box ids must not be 0, so ANY CATEGORY takes 1 and category i takes i + 2; getFilter
// subtracts the 2 again.
constexpr int anyCategoryId = 1; // then each category from 2

// Example: bank 3, patch 12, patch "Warm Pad" in bank "Pads" gives "3/12  Warm Pad  (Pads)".
juce::String lineText (const SoundSearch::Match& match)
{
    return juce::String (match.bank) + "/" + juce::String (match.patch) + "  " + match.patchName + "  (" +
           match.bankName + ")";
}

// Drawn in a column of its own at the right of a line.
juce::String marksText (const SoundSearch::Match& match)
{
    // The category comes first, then two spaces and the tags separated by single spaces; with no
    // tags it is the category alone.
    auto text = match.category;
    if (!match.marks.tags.isEmpty())
        text << "  " << match.marks.tags.joinIntoString (" ");
    return text;
}
} // namespace

SoundSearchPanel::SoundSearchPanel (const LocalPatchManager& libraryToSearch)
    : library (libraryToSearch)
{
    query.setTextToShowWhenEmpty ("FIND A PATCH OR BANK", PeltoColours::midBlue);
    query.onTextChange = [this] { refresh(); };
    // With nothing selected getSelectedRow gives -1, which becomes row 0; on an empty list choose
    // refuses and the panel stays open.
    query.onReturnKey = [this] { choose (juce::jmax (0, results.getSelectedRow())); };
    query.onEscapeKey = [this] { close(); };
    sameSounds.onClick = [this] { showSameSounds(); };
    favouritesOnly.setColour (juce::ToggleButton::textColourId, PeltoColours::text);
    favouritesOnly.onClick = [this] { refresh(); };
    categoryBox.addItem ("ANY CATEGORY", anyCategoryId);
    // Each id is anyCategoryId + 1 + i, the mapping getFilter reverses.
    for (int i = 0; i < SoundCategory::all().size(); ++i)
        categoryBox.addItem (SoundCategory::all()[i], anyCategoryId + 1 + i);
    // No notification, so building the panel does not run refresh before it is opened.
    categoryBox.setSelectedId (anyCategoryId, juce::dontSendNotification);
    categoryBox.onChange = [this] { refresh(); };
    similar.onClick = [this] { showSimilar(); };
    similar.setTooltip ("The library's sounds closest to the one the synth plays");

    summaryLabel.setJustificationType (juce::Justification::centredLeft);
    summaryLabel.setColour (juce::Label::textColourId, PeltoColours::text);
    results.setColour (juce::ListBox::backgroundColourId, PeltoColours::panel);
    results.setRowHeight (22);

    for (auto* c : std::initializer_list<juce::Component*> { &query, &similar, &sameSounds, &favouritesOnly,
                                                             &categoryBox, &summaryLabel, &results })
        addAndMakeVisible (c);
    // The panel itself takes focus so that keyPressed can see Escape and the arrow keys.
    setWantsKeyboardFocus (true);
}

SoundSearchPanel::~SoundSearchPanel() = default;

void SoundSearchPanel::open()
{
    // toFront(false) raises the panel without taking focus; the focus goes to the query field
    // below, and only while it is showing.
    setVisible (true);
    toFront (false);
    refresh();
    // Selecting the old query lets the first key typed replace it.
    query.selectAll();
    if (query.isShowing())
        query.grabKeyboardFocus();
}

void SoundSearchPanel::close()
{
    // A second close does nothing, so onClose runs once for each hide.
    if (!isVisible())
        return;
    setVisible (false);
    if (onClose)
        onClose();
}

void SoundSearchPanel::setQuery (const juce::String& text)
{
    // Passing false sends no change message, so refresh runs exactly once, called here.
    query.setText (text, false);
    refresh();
}

SoundSearch::Filter SoundSearchPanel::getFilter() const
{
    SoundSearch::Filter filter;
    filter.text = query.getText();
    filter.favouritesOnly = favouritesOnly.getToggleState();
    // Example: ANY CATEGORY (id 1) gives -1, outside the range, so filter.category stays empty; id
    // 4 gives index 2.
    const int category = categoryBox.getSelectedId() - anyCategoryId - 1;
    if (juce::isPositiveAndBelow (category, SoundCategory::all().size()))
        filter.category = SoundCategory::all()[category];
    return filter;
}

void SoundSearchPanel::refresh()
{
    const auto filter = getFilter();
    std::vector<Line> found;
    for (auto& match : SoundSearch (library).find (filter))
        found.push_back ({ match, lineText (match) });
    const auto count = found.size();
    // The count is shown only while something narrows the list; a query of spaces counts as no
    // query because of trim.
    const bool filtering = filter.text.trim().isNotEmpty() || filter.favouritesOnly || filter.category.isNotEmpty();
    setLines (std::move (found), filtering ? juce::String ((int)count) + " FOUND" : juce::String());
}

void SoundSearchPanel::showSameSounds()
{
    std::vector<Line> same;
    // Each group holds the places sharing one sound; its lines all carry the group's number from
    // #1, and the summary counts groups, not lines.
    const auto groups = SoundSearch (library).findIdentical();
    for (size_t g = 0; g < groups.size(); ++g)
        for (const auto& match : groups[g])
            same.push_back ({ match, "#" + juce::String ((int)g + 1) + "  " + lineText (match) });
    setLines (std::move (same), juce::String ((int)groups.size()) + " SOUNDS IN MORE THAN ONE PLACE");
}

void SoundSearchPanel::showSimilar()
{
    // Does nothing while no soundToMatch is set.
    if (soundToMatch)
        showSimilar (soundToMatch());
}

void SoundSearchPanel::showSimilar (const SoundToMatch& wanted)
{
    std::vector<Line> closest;
    // similarListed is passed as the count, and the wanted place so it can be left out; each line
    // starts with its percent.
    for (const auto& found : SoundSearch (library).findSimilar (wanted.sound, similarListed, wanted.bank, wanted.patch))
        closest.push_back ({ found.match, juce::String (found.percent) + "%  " + lineText (found.match) });
    // A blank name falls back to THE SOUND.
    const auto name = wanted.name.trim().isEmpty() ? juce::String ("THE SOUND") : wanted.name.trim().toUpperCase();
    setLines (std::move (closest), "SOUNDS LIKE " + name);
}

void SoundSearchPanel::setLines (std::vector<Line> newLines, const juce::String& summary)
{
    lines = std::move (newLines);
    summaryLabel.setText (summary, juce::dontSendNotification);
    // The ListBox learns the new row count before rows are selected; deselecting first keeps an
    // old selection index from carrying into the new list.
    results.updateContent();
    results.deselectAllRows();
    if (!lines.empty())
        results.selectRow (0);
    results.repaint();
}

bool SoundSearchPanel::choose (int row)
{
    // Out-of-range rows, -1 among them, return false and leave the panel open.
    if (row < 0 || row >= (int)lines.size())
        return false;
    // The match is copied out so it stays valid whatever onClose or onChoose do to lines.
    const auto match = lines[(size_t)row].match;
    close();
    if (onChoose)
        onChoose (match.bank, match.patch);
    return true;
}

bool SoundSearchPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    if (key == juce::KeyPress::downKey || key == juce::KeyPress::upKey)
    {
        const int step = key == juce::KeyPress::downKey ? 1 : -1;
        // Example: 5 lines with row 4 selected, Down asks for 5 and is clamped to 4; nothing
        // selected (-1) and Up asks for -2 and gets 0. With no lines the upper bound is 0.
        const int row = juce::jlimit (0, juce::jmax (0, (int)lines.size() - 1), results.getSelectedRow() + step);
        results.selectRow (row);
        return true;
    }
    return false;
}

int SoundSearchPanel::getNumRows() { return (int)lines.size(); }

void SoundSearchPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= (int)lines.size())
        return;
    g.fillAll (selected ? PeltoColours::text : PeltoColours::panel);
    g.setColour (selected ? PeltoColours::panel : PeltoColours::text);
    // The font is 60% of the row height: 13.2 for the 22-pixel rows.
    g.setFont ((float)height * 0.6f);
    const auto& line = lines[(size_t)row];
    // The star's square is reserved on every line, favourite or not, so the names line up.
    const int starWidth = height;
    if (line.match.marks.favourite)
        StarMark::draw (g, juce::Rectangle<int> (2, 0, starWidth, height).reduced (4).toFloat(),
                        selected ? PeltoColours::panel : PeltoColours::text);
    // The marks take the right third. Example: width 300, height 22: star 22, name text from x 24
    // and 170 wide, marks from x 196 and 100 wide.
    const int marksWidth = width / 3;
    g.drawText (line.text, starWidth + 2, 0, width - starWidth - marksWidth - 8, height,
                juce::Justification::centredLeft, true);
    g.setColour ((selected ? PeltoColours::panel : PeltoColours::text).withAlpha (0.7f));
    g.drawText (marksText (line.match), width - marksWidth - 4, 0, marksWidth, height,
                juce::Justification::centredRight, true);
}

void SoundSearchPanel::listBoxItemClicked (int row, const juce::MouseEvent&) { choose (row); }

void SoundSearchPanel::returnKeyPressed (int row) { choose (row); }

void SoundSearchPanel::paint (juce::Graphics& g)
{
    g.fillAll (PeltoColours::darkest);
    g.setColour (PeltoColours::midBlue);
    g.drawRect (getLocalBounds());
}

void SoundSearchPanel::resized()
{
    auto area = getLocalBounds().reduced (4);
    // The top row is at least 24 pixels tall, or a fourteenth of the area when that is more.
    auto top = area.removeFromTop (juce::jmax (24, area.getHeight() / 14));
    // Example: a 400-wide row gives SAME SOUNDS the right 100, SIMILAR the next 100 less a 4-pixel
    // gap, and the query the remaining 200 less 4.
    const int buttonWidth = top.getWidth() / 4;
    sameSounds.setBounds (top.removeFromRight (buttonWidth));
    similar.setBounds (top.removeFromRight (buttonWidth).withTrimmedRight (4));
    query.setBounds (top.withTrimmedRight (4));
    auto second = area.removeFromTop (24);
    // FAVOURITES takes a quarter of the row and the category a third of the rest, another quarter;
    // the summary gets the remaining half.
    favouritesOnly.setBounds (second.removeFromLeft (second.getWidth() / 4));
    categoryBox.setBounds (second.removeFromLeft (second.getWidth() / 3).reduced (2, 1));
    summaryLabel.setBounds (second);
    results.setBounds (area);
}
