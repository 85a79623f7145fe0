/*
 * Lays out rowCount rows, each a number label and a RowButton, with all buttons in one radio
 * group. The list passes the user's input to the Owner: left clicks become listItemSelected, and
 * arrow and page keys become listStepped. Right clicks call onRowMenu without touching the
 * selection. Every setter checks the row with isRow and ignores rows outside the range. Selection
 * set from code sends no notification. RowButton also draws an optional star and caption over its
 * normal face.
 */
#include "gui/presets/PeltoSynthPresetListSection.h"

#include "gui/presets/StarMark.h"
#include "gui/ui/PeltoColours.h"

namespace
{
constexpr int radioGroup = 1;
constexpr float numberFontHeight = 15.0f;

// The bounds check shared by every per-row accessor: rows 0 to rowCount - 1.
bool isRow (int row) { return juce::isPositiveAndBelow (row, PeltoSynthPresetListSection::rowCount); }
} // namespace

PeltoSynthPresetListSection::PeltoSynthPresetListSection (Owner& ownerToUse)
    : owner (ownerToUse)
{
    for (int i = 0; i < rowCount; ++i)
    {
        auto& number = numberLabels[(size_t)i];
        number.setText (juce::String (i), juce::dontSendNotification);
        number.setFont (juce::Font (numberFontHeight));
        number.setColour (juce::Label::backgroundColourId, PeltoColours::darkest);
        number.setColour (juce::Label::outlineColourId, PeltoColours::midBlue);
        addAndMakeVisible (number);

        auto& button = buttons[(size_t)i];
        button.setButtonText ("USER " + juce::String (i));
        // With clicks toggling the state and one radio group id, turning a row on turns the others
        // off.
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup);
        button.setColour (juce::TextButton::buttonColourId, PeltoColours::panel);
        button.addListener (this);
        // i is captured by value, so each row's menu reports its own index.
        button.onMenu = [this, i]
        {
            if (onRowMenu)
                onRowMenu (i);
        };
        addAndMakeVisible (button);
    }
}

PeltoSynthPresetListSection::~PeltoSynthPresetListSection()
{
    for (auto& button : buttons)
        button.removeListener (this);
}

void PeltoSynthPresetListSection::setItemText (int row, const juce::String& text)
{
    if (!isRow (row))
        return;
    buttons[(size_t)row].setButtonText (text);
    repaint();
}

juce::String PeltoSynthPresetListSection::getItemText (int row) const
{
    return isRow (row) ? buttons[(size_t)row].getButtonText() : juce::String();
}

void PeltoSynthPresetListSection::selectItem (int row)
{
    if (!isRow (row))
        return;
    // With dontSendNotification, buttonClicked does not run and the owner is not told; the radio
    // group still turns the other rows off.
    buttons[(size_t)row].setToggleState (true, juce::dontSendNotification);
    repaint();
}

void PeltoSynthPresetListSection::deselectAll()
{
    for (auto& button : buttons)
        button.setToggleState (false, juce::dontSendNotification);
}

void PeltoSynthPresetListSection::setItemColour (int row, juce::Colour colour)
{
    if (isRow (row))
        buttons[(size_t)row].setColour (juce::TextButton::buttonColourId, colour);
}

void PeltoSynthPresetListSection::setItemMarks (int row, bool starred, const juce::String& caption)
{
    if (!isRow (row))
        return;
    auto& button = buttons[(size_t)row];
    // Unchanged marks skip the repaint; showBrowser sets the marks of every row on each update.
    if (button.starred == starred && button.caption == caption)
        return;
    button.starred = starred;
    button.caption = caption;
    button.repaint();
}

bool PeltoSynthPresetListSection::isItemStarred (int row) const { return isRow (row) && buttons[(size_t)row].starred; }

juce::String PeltoSynthPresetListSection::getItemCaption (int row) const
{
    return isRow (row) ? buttons[(size_t)row].caption : juce::String();
}

void PeltoSynthPresetListSection::RowButton::mouseDown (const juce::MouseEvent& e)
{
    // A popup-menu press never reaches TextButton, so it neither toggles nor selects the row; it
    // only calls onMenu.
    if (!e.mods.isPopupMenu())
        TextButton::mouseDown (e);
    else if (onMenu)
        onMenu();
}

void PeltoSynthPresetListSection::RowButton::mouseUp (const juce::MouseEvent& e)
{
    // The release and drag of the same right click are swallowed too, so the button never sees
    // half a click.
    if (!e.mods.isPopupMenu())
        TextButton::mouseUp (e);
}

void PeltoSynthPresetListSection::RowButton::mouseDrag (const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        TextButton::mouseDrag (e);
}

void PeltoSynthPresetListSection::RowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    TextButton::paintButton (g, highlighted, down);
    if (!starred && caption.isEmpty())
        return;
    // At the left end, small, in the colour of the row's text: the right end
    // lies under the list's scroll bar.
    const auto text =
        findColour (getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    auto area = getLocalBounds().reduced (3).toFloat();
    const float side = juce::jmin (area.getHeight(), 14.0f);
    // The star gets a square of at most 14 pixels plus 4 pixels of space, and the caption takes
    // the left quarter of what remains.
    auto starArea = area.removeFromLeft (side + 4);
    if (starred)
        StarMark::draw (g, starArea.withSizeKeepingCentre (side, side), text);
    if (caption.isNotEmpty())
    {
        g.setColour (text.withAlpha (0.6f));
        g.setFont (juce::jmin (area.getHeight(), 11.0f));
        // The last argument lets drawText shorten a caption that does not fit and end it with an
        // ellipsis.
        g.drawText (caption, area.removeFromLeft (area.getWidth() / 4).reduced (2, 0),
                    juce::Justification::centredLeft, true);
    }
}

int PeltoSynthPresetListSection::getSelectedRow() const
{
    // The first toggled row wins; the radio group keeps at most one row on.
    for (int i = 0; i < rowCount; ++i)
        if (buttons[(size_t)i].getToggleState())
            return i;
    return -1;
}

void PeltoSynthPresetListSection::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < rowCount; ++i)
    {
        if (button != &buttons[(size_t)i])
            continue;
        // A click that leaves the button off (it cannot, in a radio group, but a
        // programmatic click can) tells nobody.
        if (button->getToggleState())
            owner.listItemSelected (i, button->getButtonText(), this);
        return;
    }
}

bool PeltoSynthPresetListSection::keyPressed (const juce::KeyPress& key)
{
    // Keys with any modifier are left alone, so shortcuts such as command-F pass on to the page.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::upKey)
        return owner.listStepped (this, code == juce::KeyPress::downKey ? 1 : -1, 0);
    if (code == juce::KeyPress::pageDownKey || code == juce::KeyPress::pageUpKey)
        return owner.listStepped (this, 0, code == juce::KeyPress::pageDownKey ? 1 : -1);
    return false;
}

void PeltoSynthPresetListSection::paint (juce::Graphics& g) { g.fillAll (juce::Colours::transparentBlack); }

void PeltoSynthPresetListSection::resized()
{
    const int w = getWidth(), h = getHeight();
    // Rows are about a sixteenth of the height, rounded down to an even number of pixels: h = 500
    // gives 500 / 32 = 15, times 2, so 30-pixel rows.
    const int r = (h / 32) * 2;
    // The number column is a sixth of the width in portrait and an eighth in landscape: w = 480 in
    // landscape gives a 60-pixel column.
    const int c = w < h ? w / 6 : w / 8;
    for (int i = 0; i < rowCount; ++i)
    {
        numberLabels[(size_t)i].setBounds (0, i * r, c, r);
        buttons[(size_t)i].setBounds (c, i * r, w - c, r);
    }
}
