/*
 * Keeps a row of tab buttons, one per device index, with a parallel array so that buttons[k]
 * always pairs with deviceIndices[k]. Every add, remove and renumber must keep the two the same
 * length and order. Clicks arrive through the Button::Listener callback, which relights the
 * buttons and reports the device to the TabBarOwner. Double-clicks arrive through mouse listeners
 * registered on each button. Buttons are laid out side by side at equal widths in resized, which
 * adding and removing call themselves.
 */
#include "gui/ui/PeltoButtonBar.h"

#include "BinaryData.h"
#include "console/ConsoleLog.h"

namespace
{
// The grey colours for every tab button, in the order StateColours::from takes them: normal, hover
// and active fills, then the three text colours, then the outline.
const StateColours tabButtonColours =
    StateColours::from (PeltoColours::greyDark, PeltoColours::greyMid, PeltoColours::panel, PeltoColours::text,
                        PeltoColours::text, PeltoColours::text, PeltoColours::greyLight);
} // namespace

// The synth picture is loaded once here and shared by every button that addDeviceButton creates.
PeltoButtonBar::PeltoButtonBar (TabBarOwner& ownerToUse)
    : owner (ownerToUse)
    , synthPicture (juce::ImageCache::getFromMemory (BinaryData::synth_png, BinaryData::synth_pngSize))
{
}

PeltoButtonBar::~PeltoButtonBar()
{
    logToConsole ("~PeltoButtonBar");
    while (!buttons.empty())
        buttons.pop_back();
}

PeltoImageTextButton* PeltoButtonBar::getButton (int position) const
{
    // Out-of-range positions, negative ones included, give nullptr instead of indexing the vector.
    return juce::isPositiveAndBelow (position, getNumButtons()) ? buttons[(size_t)position].get() : nullptr;
}

void PeltoButtonBar::addDeviceButton (const juce::String& captionText, int deviceIndex)
{
    logToConsole ("[PeltoButtonBar] Adding Synth Button with index: " + juce::String (deviceIndex));

    // The button and its device index are appended together, so that position k in buttons matches
    // deviceIndices[k].
    buttons.push_back (std::make_unique<PeltoImageTextButton> (captionText, synthPicture));
    deviceIndices.add (deviceIndex);

    auto& button = *buttons.back();
    addAndMakeVisible (button);
    button.addListener (this);
    // This listener includes children, so a double-click on anything inside the button reaches the
    // bar's mouseDoubleClick.
    button.addMouseListener (this, true);
    button.setColours (tabButtonColours);

    // This lights every button whose index equals deviceIndex, the new one among them, and darkens
    // the rest without notifying anyone.
    selectDevice (deviceIndex);
    if (getNumButtons() == 1)
        buttons.front()->setToggleState (true, juce::dontSendNotification);

    // The owner usually resizes the bar for the new count, but a new button must get its
    // place even when the bar's size happens not to change.
    resized();
}

void PeltoButtonBar::setDeviceDetails (int deviceIndex, const juce::String& portName,
                                       const juce::String& firmwareVersion)
{
    // An unknown device index gives -1, and the call does nothing.
    const int position = deviceIndices.indexOf (deviceIndex);
    if (position < 0)
        return;
    auto text = "PORT: " + portName;
    if (firmwareVersion.isNotEmpty())
        text << "\nFIRMWARE: " << firmwareVersion;
    buttons[(size_t)position]->setTooltip (text);
}

void PeltoButtonBar::setDeviceCaption (int deviceIndex, const juce::String& caption)
{
    const int position = deviceIndices.indexOf (deviceIndex);
    // The caption is set only when it differs, so repeated updates with the same name leave the
    // button untouched.
    if (position >= 0 && buttons[(size_t)position]->getCaption() != caption)
        buttons[(size_t)position]->setCaption (caption);
}

// An unknown index gives -1. removeButtonAt then removes nothing but still relights and relays out
// the bar.
void PeltoButtonBar::removeDeviceButton (int deviceIndex) { removeButtonAt (deviceIndices.indexOf (deviceIndex)); }

void PeltoButtonBar::removeButtonAt (int position)
{
    if (juce::isPositiveAndBelow (position, getNumButtons()))
    {
        logToConsole ("[PeltoButtonBar] Removing tab index " + juce::String (position) + ", Device Index " +
                      juce::String (deviceIndices[position]));
        removeChildComponent (buttons[(size_t)position].get());
        buttons.erase (buttons.begin() + position);
        deviceIndices.remove (position);
        // After a removal, the first remaining tab becomes the selected one.
        selectedPosition = 0;
    }

    // This loop also runs when nothing was removed. The button at selectedPosition is lit and the
    // owner shows its device. If selectedPosition matches no button, as with its initial -1, every
    // button is darkened and the owner is not told.
    for (int k = 0; k < getNumButtons(); ++k)
    {
        const bool lit = k == selectedPosition;
        buttons[(size_t)k]->setToggleState (lit, juce::dontSendNotification);
        if (lit)
            owner.showTabForDevice (deviceIndices[k]);
    }

    resized();
}

void PeltoButtonBar::setDeviceIndices (const juce::Array<int>& indices)
{
    // Only existing positions are renumbered, and extra entries in indices are ignored. For
    // example, three buttons and indices {5, 7} give 5, 7, 0.
    for (int k = 0; k < getNumButtons(); ++k)
        deviceIndices.set (k, k < indices.size() ? indices[k] : 0);
}

void PeltoButtonBar::selectDevice (int deviceIndex)
{
    for (int k = 0; k < getNumButtons(); ++k)
        buttons[(size_t)k]->setToggleState (deviceIndices[k] == deviceIndex, juce::dontSendNotification);
}

void PeltoButtonBar::buttonClicked (juce::Button* button)
{
    const auto found = std::find_if (buttons.begin(), buttons.end(),
                                     [button] (const auto& candidate) { return candidate.get() == button; });
    if (found == buttons.end())
        return;

    const int position = (int)std::distance (buttons.begin(), found);
    const int deviceIndex = deviceIndices[position];

    selectDevice (deviceIndex);
    selectedPosition = position;
    owner.tabChosen (deviceIndex);
}

void PeltoButtonBar::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The event component may be the button itself or one of its children. Every button that holds
    // it asks the owner to rename its device.
    for (size_t k = 0; k < buttons.size(); ++k)
        if (e.eventComponent == buttons[k].get() || buttons[k]->isParentOf (e.eventComponent))
            owner.tabRenameRequested (deviceIndices[(int)k]);
}

void PeltoButtonBar::resized()
{
    const int n = getNumButtons();
    if (n == 0)
        return;

    // The width is split by integer division: 500 pixels over 3 buttons gives 166 each and leaves
    // the last 2 pixels empty.
    const int buttonWidth = getWidth() / n;
    for (int k = 0; k < n; ++k)
        buttons[(size_t)k]->setBounds (k * buttonWidth, 0, buttonWidth, getHeight());
}
