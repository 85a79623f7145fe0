/*
 * Hosts the synth tab. It creates each page through a factory into slots and adds the volume, LIVE
 * and SETUP controls and a row of page buttons. The layout is either one grid with every page
 * visible or, on a small screen, one switched page at a time. The order in which children are
 * added sets their stacking, and the button handlers re-stack the settings and live pages around
 * the PRESET page. The tab listens to the connected synth and the model's reports, forwarding the
 * channel and firmware details to the settings page. Any page may be absent, so each use checks
 * for null.
 */
#include "gui/synth/PeltoSynthSection.h"
#include "gui/ui/PageLabels.h"

#include "BinaryData.h"
#include "gui/synth/SynthPageParts.h"
#include "gui/ui/PeltoAppLayoutHelper.h"
#include "gui/ui/PeltoColours.h"
#include "gui/ui/TabGrid.h"
#include "model/SynthParameterMap.h"

namespace
{
// Radio group shared by the page buttons, so only one of them stays on.
constexpr int pageButtonRadioGroup = 2;

// Screen orientations (JUCE's DisplayOrientation flags): the LIVE page wants a
// wide screen on small devices; the editor takes any.
constexpr int landscapeOrientations = juce::Desktop::rotatedClockwise | juce::Desktop::rotatedAntiClockwise;
constexpr int allOrientations = juce::Desktop::allOrientations;

// Indexed by Slot: button i shows slot i, so this order must match the Slot values.
constexpr const char* pageButtonTexts[PeltoSynthSection::registeredPageCount] { "OSC", "LFO", "FILTER", "KEYB",
                                                                                "FEG", "AEG", "FX",     "PRESET" };

// The pages that take turns on a small screen; KEYB lies under them all.
constexpr PeltoSynthSection::Slot switchedPages[] { PeltoSynthSection::oscSlot,    PeltoSynthSection::lfoSlot,
                                                    PeltoSynthSection::filterSlot, PeltoSynthSection::fegSlot,
                                                    PeltoSynthSection::aegSlot,    PeltoSynthSection::fxSlot,
                                                    PeltoSynthSection::presetSlot };

using SynthPageParts::area;

} // namespace

//==============================================================================
PeltoSynthSection::PeltoSynthSection (ConnectedSynth& synthToShow, const PageFactory& createPage)
    : synth (synthToShow)
    , liveButton (juce::ImageCache::getFromMemory (BinaryData::keyb_png, BinaryData::keyb_pngSize))
    , setupButton (juce::ImageCache::getFromMemory (BinaryData::setup_png, BinaryData::setup_pngSize))
{
    // Both listeners are removed first in the destructor, before the pages go.
    model.addReportListener (*this);
    synth.addListener (*this);

    // Creation order is stacking order: KEYB lies at the back.
    for (auto s : { keybSlot, oscSlot, lfoSlot, filterSlot, fegSlot, aegSlot, fxSlot })
        addPage (s, createPage, true);

    // The bar is the small-screen face of the volume; layOutSmall places it, while layOutNormal
    // places volumeBox instead.
    volumeBar.setSliderStyle (juce::Slider::LinearBar);
    volumeBar.setRange (0, 127, 1);
    volumeBar.setValue (SynthParameterMap::volumeStart, juce::dontSendNotification);
    addAndMakeVisible (volumeBar);

    volumeBox.titleLabel.setText ("VOLUME", juce::dontSendNotification);
    volumeBox.setRange (0, 127, 1);
    volumeBox.setValueAndLabel (SynthParameterMap::volumeStart, juce::dontSendNotification);
    addAndMakeVisible (volumeBox);

    // The box and the bar are one parameter: moving either shows in the other.
    bindings.addBox (SynthCC::volume, volumeBox);
    // The bar shows incoming volume values and sends its own moves, while addBox above ties the
    // box to the same CC.
    bindings.add (SynthCC::volume, [this] (int value) { volumeBar.setValue (value, juce::dontSendNotification); })
        .sendsMovesOf (volumeBar);

    PageLabels::setUpCaption (volumeCaption, "PHONES");
    PageLabels::setUpCaption (liveCaption, "LIVE");
    PageLabels::setUpCaption (setupCaption, "SETUP");
    addAndMakeVisible (volumeCaption);
    addAndMakeVisible (liveCaption);
    addAndMakeVisible (setupCaption);

    liveButton.addListener (this);
    addAndMakeVisible (liveButton);
    // SETUP toggles, so its state tells whether the settings page is open; LIVE is a plain button
    // and its page is closed through closeLivePage.
    setupButton.setClickingTogglesState (true);
    setupButton.addListener (this);
    addAndMakeVisible (setupButton);

    // The settings page is added after these controls so it stacks above them when shown, but it
    // starts hidden.
    addPage (settingsSlot, createPage, false);

    for (int i = 0; i < registeredPageCount; ++i)
    {
        auto& button = pageButtons[(size_t)i];
        button.setButtonText (pageButtonTexts[i]);
        button.setClickingTogglesState (true);
        button.setRadioGroupId (pageButtonRadioGroup);
        button.addListener (this);
        addAndMakeVisible (button);
    }
    // OSC starts chosen; showChosenPage reads this on a small screen.
    pageButtons[oscSlot].setToggleState (true, juce::dontSendNotification);

    // PRESET is added after the page buttons and LIVE last, so both stack above them; LIVE starts
    // hidden until its button is clicked.
    addPage (presetSlot, createPage, true);
    addPage (liveSlot, createPage, false);

    // In the strip's free end, above every page (the PRESET page lies over the whole tab).
    addAndMakeVisible (undoRedo);

    // What the synth said before the tab was made.
    channelReported (model.getChannel());
    // Firmware details are forwarded here only when something is already known.
    if (synth.getLatestFirmwareVersion().isNotEmpty() || synth.isUpdateAvailable())
        firmwareInfoChanged();
}

PeltoSynthSection::~PeltoSynthSection()
{
    // The pages may still send while they go (the notes the LIVE page holds end), and reach only pages still here.
    synth.removeListener (*this);
    // Removing both listeners first keeps synth and model callbacks from reaching a tab whose
    // pages are being torn down.
    model.removeReportListener (*this);
    // Pages are destroyed in reverse slot order inside the destructor body, while the tab's other
    // members still exist.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        it->component = nullptr;
}

// The factory may return an empty page for a slot; that slot is left without a component and every
// later use checks for null. Hidden pages are still added as children, so setVisible can show them
// later.
void PeltoSynthSection::addPage (Slot s, const PageFactory& createPage, bool visible)
{
    auto& page = slot (s);
    page = createPage (s, *this);
    if (page.component == nullptr)
        return;
    if (visible)
        addAndMakeVisible (*page.component);
    else
        addChildComponent (*page.component);
}

//==============================================================================
void PeltoSynthSection::firmwareInfoChanged()
{
    if (synth.isUpdateAvailable())
    {
        // The marker is shown here when an update is available; this method does not hide it.
        setupButton.showMarker();
        setupButton.repaint();
    }
    // settings is the page's typed pointer and is null when the factory gave no settings page.
    if (auto* settings = slot (settingsSlot).settings)
        settings->setFirmwareInfo (model.getFirmwareVersion(), synth.getLatestFirmwareVersion(),
                                   synth.isUpdateAvailable());
    // onDetailsChanged is optional and called only when set.
    if (onDetailsChanged)
        onDetailsChanged();
}

void PeltoSynthSection::synthRenamed()
{
    if (onDetailsChanged)
        onDetailsChanged();
}

void PeltoSynthSection::channelReported (int channel)
{
    if (auto* settings = slot (settingsSlot).settings)
        settings->setChannelFromDevice (channel);
}

void PeltoSynthSection::playOnLiveKeyboard (int note, int velocity, bool on)
{
    // Feeds the note into the live keyboard's state on MIDI channel 1, so its keys show it; the
    // velocity is cast to a byte, so it is expected in 0–127.
    if (auto* keyboard = slot (liveSlot).keyboard)
        keyboard->getKeyboardState().processNextMidiEvent (
            on ? juce::MidiMessage::noteOn (1, note, (juce::uint8)velocity)
               : juce::MidiMessage::noteOff (1, note, (juce::uint8)velocity));
}

//==============================================================================
void PeltoSynthSection::buttonClicked (juce::Button* button)
{
    auto* settings = slot (settingsSlot).component.get();
    auto* preset = slot (presetSlot).component.get();

    if (button == &setupButton)
    {
        // Opening puts the settings page on top and the SETUP button above it, so the button can
        // close the page again.
        if (setupButton.getToggleState())
        {
            if (settings != nullptr)
            {
                settings->setVisible (true);
                settings->toFront (false);
            }
            setupButton.toFront (true);
        }
        else
        {
            // Closing restores the stacking below PRESET, since toFront had lifted both the page
            // and the button above it.
            if (settings != nullptr)
            {
                settings->setVisible (false);
                if (preset != nullptr)
                    settings->toBehind (preset);
            }
            if (preset != nullptr)
                setupButton.toBehind (preset);
        }
        return;
    }

    if (button == &liveButton)
    {
        if (auto* live = slot (liveSlot).component.get())
        {
            live->setVisible (true);
            live->toFront (true);
        }
        // On a small screen the live page asks for landscape; closeLivePage allows every
        // orientation again.
        if (TabGrid::isSmallScreen())
            juce::Desktop::getInstance().setOrientationsEnabled (landscapeOrientations);
        return;
    }

    // Page button i shows slot i and hides the other switched pages. KEYB is not a switched page,
    // so its button hides all of them and leaves the KEYB page beneath in view.
    for (int i = 0; i < registeredPageCount; ++i)
        if (button == &pageButtons[(size_t)i])
        {
            for (auto s : switchedPages)
                if (auto* page = slot (s).component.get())
                    page->setVisible (s == (Slot)i);
            return;
        }
}

void PeltoSynthSection::closeLivePage()
{
    if (auto* live = slot (liveSlot).component.get())
    {
        live->setVisible (false);
        if (auto* preset = slot (presetSlot).component.get())
            live->toBehind (preset);
    }
    juce::Desktop::getInstance().setOrientationsEnabled (allOrientations);
    // Re-lays out so the bounds fit the tab once every orientation is allowed again.
    resized();
}

//==============================================================================
void PeltoSynthSection::paint (juce::Graphics& g)
{
    if (!TabGrid::isSmallScreen())
        return;

    // On a small screen the area below the tab strip gets a dark fill and a one-pixel blue frame;
    // the normal layout paints nothing.
    const int top = TabGrid::stripHeight (getWidth(), getHeight(), true);
    const auto below = getLocalBounds().withTrimmedTop (top);
    g.setColour (PeltoColours::darkest);
    g.fillRect (below);
    g.setColour (PeltoColours::midBlue);
    g.drawRect (below, 1);
}

void PeltoSynthSection::resized()
{
    const bool small = TabGrid::isSmallScreen();
    if (small)
        layOutSmall (getWidth(), getHeight());
    else
        layOutNormal (getWidth(), getHeight());
    // undoRedo is brought to the front after each layout, so it stays above pages raised by
    // toFront, such as LIVE.
    undoRedo.setBounds (TabGrid::historyControlsArea (getWidth(), getHeight(), small));
    undoRedo.toFront (false);
}

bool PeltoSynthSection::keyPressed (const juce::KeyPress& key)
{
    // Returns whether the undo/redo key handler used the key.
    return UndoRedoControls::handleKey (key, getHistory());
}

void PeltoSynthSection::placePage (Slot s, juce::Rectangle<int> bounds)
{
    if (auto* page = slot (s).component.get())
        page->setBounds (bounds);
}

void PeltoSynthSection::showChosenPage()
{
    // All switched pages are hidden first, then only those whose button is on are shown; with KEYB
    // on, none shows and KEYB lies beneath.
    for (auto s : switchedPages)
        if (auto* page = slot (s).component.get())
            page->setVisible (false);

    for (auto s : switchedPages)
        if (pageButtons[(size_t)s].getToggleState())
            if (auto* page = slot (s).component.get())
                page->setVisible (true);
}

void PeltoSynthSection::layOutNormal (int w, int h)
{
    // The normal layout shows every page at once, so the page buttons are hidden.
    for (auto& button : pageButtons)
        button.setVisible (false);
    for (auto s : switchedPages)
        if (auto* page = slot (s).component.get())
            page->setVisible (true);

    volumeCaption.setText ("PHONES", juce::dontSendNotification);
    volumeCaption.setColour (juce::Label::backgroundColourId, PeltoColours::darkest);

    const double W = w, H = h;
    const auto cells = TabGrid::cellsFor (w, h);
    // u and v are one grid column and row; with 11 columns over 1100 px, u is 100 and the OSC page
    // spans x 0–400.
    const double u = W / cells.columns, v = H / cells.rows;

    // Landscape or square reaches column 11 and row 33 below a four-row top; portrait uses halves
    // and eighths of the width over 44 rows.
    if (h <= w)
    {
        placePage (oscSlot, area (0, 4 * v, 4 * u, 17 * v));
        placePage (fegSlot, area (0, 17 * v, 4 * u, 28 * v));
        placePage (fxSlot, area (0, 28 * v, 4 * u, 33 * v));
        placePage (filterSlot, area (4 * u, 4 * v, 7 * u, 15 * v));
        placePage (keybSlot, area (4 * u, 22 * v, 7 * u, 33 * v));
        placePage (lfoSlot, area (7 * u, 4 * v, 11 * u, 17 * v));
        placePage (aegSlot, area (7 * u, 17 * v, 11 * u, 28 * v));

        PageLabels::place (volumeCaption, area (7 * u, 28 * v, 8 * u, 29 * v), 0.5f);
        volumeBox.setBounds (area (7 * u, 29 * v, 8 * u, 33 * v));
        PageLabels::place (liveCaption, area (8 * u, 28 * v, 10 * u, 29 * v), 0.5f);
        liveButton.setBounds (area (8 * u, 29 * v, 10 * u, 33 * v));
        PageLabels::place (setupCaption, area (10 * u, 28 * v, 11 * u, 29 * v), 0.5f);
        setupButton.setBounds (area (10 * u, 29 * v, 11 * u, 33 * v));

        // Settings and LIVE cover everything below the top four rows and sit over the grid when
        // shown.
        placePage (settingsSlot, area (0, 4 * v, W, H));
        placePage (liveSlot, area (0, 4 * v, W, H));
    }
    else
    {
        placePage (oscSlot, area (0, 4 * v, W / 2, 17 * v));
        placePage (lfoSlot, area (W / 2, 4 * v, W, 17 * v));
        placePage (filterSlot, area (0, 17 * v, 3 * W / 8, 28 * v));
        placePage (keybSlot, area (5 * W / 8, 17 * v, W, 28 * v));
        placePage (fegSlot, area (0, 28 * v, W / 2, 39 * v));
        placePage (aegSlot, area (W / 2, 28 * v, W, 39 * v));
        placePage (fxSlot, area (0, 39 * v, W / 2, 44 * v));

        PageLabels::place (volumeCaption, area (W / 2, 39 * v, 5 * W / 8, 40 * v), 0.5f);
        volumeBox.setBounds (area (W / 2, 40 * v, 5 * W / 8, 44 * v));
        PageLabels::place (liveCaption, area (5 * W / 8, 39 * v, 7 * W / 8, 40 * v), 0.5f);
        liveButton.setBounds (area (5 * W / 8, 40 * v, 7 * W / 8, 44 * v));
        PageLabels::place (setupCaption, area (7 * W / 8, 39 * v, W, 40 * v), 0.5f);
        setupButton.setBounds (area (7 * W / 8, 40 * v, W, 44 * v));

        placePage (settingsSlot, area (0, 4 * v, W, H));
        placePage (liveSlot, area (0, 4 * v, W, H));
    }

    // The PRESET page lies over the whole tab and places its controls in what the grid leaves free.
    placePage (presetSlot, getLocalBounds());
}

void PeltoSynthSection::layOutSmall (int w, int h)
{
    for (auto& button : pageButtons)
        button.setVisible (true);
    // Page buttons are back, so only the page whose button is on stays visible.
    showChosenPage();

    volumeCaption.setText ("VOLUME", juce::dontSendNotification);
    // Transparent background, so the caption doesn't hide the bar it sits on.
    volumeCaption.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));

    const double W = w, H = h;

    if (h <= w)
    {
        // Seven columns by eight rows: pages take columns 0–3 below row 0, and the buttons take
        // columns 4–6. With W 700 and H 400, c is 100 and s is 50.
        const double c = W / 7.0, s = H / 8.0;
        for (auto p : { oscSlot, lfoSlot, filterSlot, fegSlot, aegSlot, fxSlot })
            placePage (p, area (0, s, 4 * c, H));
        for (auto p : { keybSlot, settingsSlot, presetSlot, liveSlot })
            placePage (p, area (0, s, W, H));

        // Three rows of three: the page buttons, then the LIVE button in the last cell.
        juce::Component* grid[9] { &pageButtons[oscSlot],  &pageButtons[lfoSlot],    &pageButtons[filterSlot],
                                   &pageButtons[keybSlot], &pageButtons[fegSlot],    &pageButtons[aegSlot],
                                   &pageButtons[fxSlot],   &pageButtons[presetSlot], &liveButton };
        for (int i = 0; i < 9; ++i)
        {
            // Example: i 7 (PRESET) gives column 5, row 3; i 8 (LIVE) gives column 6, row 3, which
            // is x 600–700 and y 150–200 at the sizes above.
            const int column = 4 + i % 3, row = 1 + i / 3;
            grid[i]->setBounds (area (column * c, row * s, (column + 1) * c, (row + 1) * s));
        }

        const auto volumeArea = area (4 * c, H - s, 6 * c, H);
        volumeBar.setBounds (volumeArea);
        PageLabels::place (volumeCaption, volumeArea, 0.3f);
        setupButton.setBounds (area (6 * c, H - s, 7 * c, H));
    }
    else
    {
        // Portrait uses 28 rows. Two rows of four page buttons take 2r–6r, switched pages 6r–19r,
        // and the bottom two rows hold LIVE, volume and SETUP. Full-size pages run from 2r to the
        // bottom, overlapping the buttons.
        const double r = H / 28.0;
        for (int i = 0; i < registeredPageCount; ++i)
        {
            // i 5 (AEG) gives column 1, row 1: x from W/4 to W/2, y from 4r to 6r.
            const int column = i % 4, row = i / 4;
            pageButtons[(size_t)i].setBounds (
                area (column * W / 4, (2 + 2 * row) * r, (column + 1) * W / 4, (4 + 2 * row) * r));
        }

        for (auto p : { oscSlot, lfoSlot, filterSlot, fegSlot, aegSlot, fxSlot })
            placePage (p, area (0, 6 * r, W, 19 * r));
        for (auto p : { keybSlot, settingsSlot, presetSlot, liveSlot })
            placePage (p, area (0, 2 * r, W, 28 * r));

        liveButton.setBounds (area (0, 26 * r, W / 4, 28 * r));
        const auto volumeArea = area (W / 4, 26 * r, 3 * W / 4, 28 * r);
        volumeBar.setBounds (volumeArea);
        PageLabels::place (volumeCaption, volumeArea, 0.3f);
        setupButton.setBounds (area (3 * W / 4, 26 * r, W, 28 * r));
    }
}
