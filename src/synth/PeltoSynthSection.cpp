/*
 * Implements the synthesiser tab that owns every page and routes MIDI between the pages and the
 * device. Pages come from a factory at construction, one per slot. An empty Page leaves a slot's
 * pointers null, and every routine here checks for that. Device messages enter through
 * handleDeviceMessage, which sorts them by kind and hands each Control Change to the pages
 * SynthParameterMap lists for its controller. Page changes enter through sendFromPage, which
 * forwards them to the device through the manager and echoes them into the other pages. Each
 * resize chooses between a fixed grid of all pages and, on small screens, page buttons that switch
 * one page at a time.
 */
#include "synth/PeltoSynthSection.h"

#include "BinaryData.h"
#include "device/PeltoManager.h"
#include "device/PeltoProtocol.h"
#include "synth/SynthPageParts.h"
#include "model/SynthParameterMap.h"
#include "ui/PeltoAppLayoutHelper.h"
#include "ui/PeltoColours.h"

namespace
{
// Both volume controls start at this value until the device reports its own volume.
constexpr int volumeStart = 56;
// All page buttons share this id, so toggling one on turns its siblings off.
constexpr int pageButtonRadioGroup = 2;

// Screen orientations (JUCE's DisplayOrientation flags): the LIVE page wants a
// wide screen on small devices; the editor takes any.
constexpr int landscapeOrientations = juce::Desktop::rotatedClockwise | juce::Desktop::rotatedAntiClockwise;
// closeLivePage restores this when it leaves the LIVE page.
constexpr int allOrientations = juce::Desktop::allOrientations;

// Indexed by slot number: entry i labels pageButtons[i], so the order must follow the first eight
// Slot values.
constexpr const char* pageButtonTexts[PeltoSynthSection::registeredPageCount] { "OSC", "LFO", "FILTER", "KEYB",
                                                                                "FEG", "AEG", "FX",     "PRESET" };

// The pages that take turns on a small screen; KEYB lies under them all.
constexpr PeltoSynthSection::Slot switchedPages[] { PeltoSynthSection::oscSlot,    PeltoSynthSection::lfoSlot,
                                                    PeltoSynthSection::filterSlot, PeltoSynthSection::fegSlot,
                                                    PeltoSynthSection::aegSlot,    PeltoSynthSection::fxSlot,
                                                    PeltoSynthSection::presetSlot };

// fxSlot is 6, so its bit is 64. handleDeviceMessage tests these bits against SynthParameterMap's
// masks, which sendFromPage compares with each page's own pageBit, so both must use one numbering.
constexpr int pageBitOf (PeltoSynthSection::Slot slot) { return 1 << (int)slot; }

using SynthPageParts::area;

void setUpCaption (juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, PeltoColours::text);
    caption.setEditable (false);
    // The volume caption lies on the volume bar on small screens: drags go through to the bar.
    caption.setInterceptsMouseClicks (false, false);
}

// Font height follows the box: a caption 40 pixels high at 0.5 gets a 20-pixel font.
void placeCaption (juce::Label& caption, juce::Rectangle<int> bounds, float fontProportion)
{
    caption.setBounds (bounds);
    caption.setFont (caption.getFont().withHeight ((float)bounds.getHeight() * fontProportion));
}

// Asked afresh on each call, so layout and painting follow the helper's current answer.
bool isSmallScreen() { return PeltoAppLayoutHelper::getInstance()->isSmallScreen(); }
} // namespace

//==============================================================================
PeltoSynthSection::PeltoSynthSection (PeltoManager& managerToUse, LocalPatchManager& libraryToUse, int index,
                                      const PageFactory& createPage)
    : DeviceUiTab (index)
    , manager (managerToUse)
    , library (libraryToUse)
    , liveButton (juce::ImageCache::getFromMemory (BinaryData::keyb_png, BinaryData::keyb_pngSize))
    , setupButton (juce::ImageCache::getFromMemory (BinaryData::setup_png, BinaryData::setup_pngSize))
{
    // Points the inherited component pointer at this object.
    component = this;

    // Creation order is stacking order: KEYB lies at the back.
    for (auto s : { keybSlot, oscSlot, lfoSlot, filterSlot, fegSlot, aegSlot, fxSlot })
        addPage (s, createPage, true);

    volumeBar.setSliderStyle (juce::Slider::LinearBar);
    volumeBar.setRange (0, 127, 1);
    volumeBar.setValue (volumeStart, juce::dontSendNotification);
    volumeBar.addListener (this);
    addAndMakeVisible (volumeBar);

    volumeBox.titleLabel.setText ("VOLUME", juce::dontSendNotification);
    volumeBox.setRange (0, 127, 1);
    volumeBox.setValueAndLabel (volumeStart, juce::dontSendNotification);
    volumeBox.addListener (this);
    addAndMakeVisible (volumeBox);

    setUpCaption (volumeCaption, "PHONES");
    setUpCaption (liveCaption, "LIVE");
    setUpCaption (setupCaption, "SETUP");
    addAndMakeVisible (volumeCaption);
    addAndMakeVisible (liveCaption);
    addAndMakeVisible (setupCaption);

    liveButton.addListener (this);
    addAndMakeVisible (liveButton);
    setupButton.setClickingTogglesState (true);
    setupButton.addListener (this);
    addAndMakeVisible (setupButton);

    // Added after the bottom-bar controls and before the page buttons, so when shown it stacks
    // over the former and under the latter; it starts hidden until SETUP is toggled on.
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
    // Without notification, so buttonClicked does not run while the tab is being built.
    pageButtons[oscSlot].setToggleState (true, juce::dontSendNotification);

    // PRESET and LIVE are added last, so they stack above everything else; LIVE starts hidden.
    addPage (presetSlot, createPage, true);
    addPage (liveSlot, createPage, false);
}

PeltoSynthSection::~PeltoSynthSection()
{
    // The pages may still send while they go (a slider let go): nothing may reach the controls below.
    volumeBox.removeListener (this);
    volumeBar.removeListener (this);
}

// The factory's result is stored even when empty; an empty Page adds no child.
void PeltoSynthSection::addPage (Slot s, const PageFactory& createPage, bool visible)
{
    auto& page = slot (s);
    page = createPage (s, *this, deviceIndex);
    if (page.component == nullptr)
        return;
    if (visible)
        addAndMakeVisible (*page.component);
    else
        addChildComponent (*page.component);
}

//==============================================================================
void PeltoSynthSection::setFirmwareInfo (juce::String deviceVersion, juce::String latestVersion, bool updateAvailable)
{
    // The marker is only set here, never cleared.
    if (updateAvailable)
    {
        setupButton.showMarker();
        setupButton.repaint();
    }
    if (auto* settings = slot (settingsSlot).settings)
        settings->setFirmwareInfo (deviceVersion, latestVersion, updateAvailable);
}

void PeltoSynthSection::setDeviceIndex (int index)
{
    // Empty slots have no setDeviceIndex function and are passed over.
    deviceIndex = index;
    for (auto& page : pages)
        if (page.setDeviceIndex)
            page.setDeviceIndex (index);
}

void PeltoSynthSection::deliverToPage (Slot s, const juce::MidiMessage& message, int byteCount)
{
    if (auto* section = slot (s).section)
        section->deliverDeviceMessage (message, byteCount);
}

void PeltoSynthSection::handleDeviceMessage (juce::MidiMessage message, int byteCount)
{
    // Looked up once for the three branches below, each of which checks it for null.
    auto* live = slot (liveSlot).section;

    if (message.isController())
    {
        const int controller = message.getControllerNumber();
        const int value = message.getControllerValue();

        // A volume of 0 from the device therefore never reaches the volume controls.
        if (controller == SynthCC::volume && value == 0)
        {
            // The synth asks for the volume the editor holds.
            sendVolume ((int)volumeBox.getValue());
        }
        else if (controller == SynthCC::volume)
        {
            // Without notification, so the value is not sent back to the device.
            volumeBox.setValueAndLabel (value, juce::dontSendNotification);
            volumeBar.setValue (value, juce::dontSendNotification);
        }
        else
        {
            // Slots 0 to liveSlot are tried, so the settings page is never reached here. byteCount
            // is fixed at 3, the size of a Control Change. If the mask held only the FX bit, only
            // fxSlot would get the message.
            const int mask = SynthParameterMap::pagesFor (controller);
            for (int s = 0; s <= liveSlot; ++s)
                if (PageBits::contains (mask, pageBitOf ((Slot)s)))
                    deliverToPage ((Slot)s, message, 3);
        }

        // LIVE gets every controller, the volume included, on top of any delivery through the
        // mask.
        if (live != nullptr)
            live->handleDeviceMessage (message, byteCount);
        return;
    }

    if (message.isNoteOnOrOff())
    {
        // Notes go only to the KEYB page.
        deliverToPage (keybSlot, message, 3);
        return;
    }

    if (message.isSysEx())
    {
        // PRESET gets every SysEx message, the handshake included.
        if (auto* preset = slot (presetSlot).section)
            preset->handleDeviceMessage (message, byteCount);

        const auto* bytes = message.getRawData();
        const int size = message.getRawDataSize();
        // -1 is outside any byte value, so a message too short to hold a command byte matches no
        // command below.
        const int command = size > PeltoProtocol::commandPosition ? bytes[PeltoProtocol::commandPosition] : -1;

        // The channel is the byte after the command, so the message must be long enough to hold
        // it.
        if (command == PeltoProtocol::midiChannel && size > PeltoProtocol::commandPosition + 1)
            if (auto* settings = slot (settingsSlot).settings)
                settings->setChannelFromDevice (bytes[PeltoProtocol::commandPosition + 1]);

        // Every SysEx message except the handshake also goes to LIVE.
        if (command != PeltoProtocol::handshake && live != nullptr)
            live->handleDeviceMessage (message, byteCount);
        return;
    }

    // Pitch wheel goes only to LIVE; any other kind of message is dropped.
    if (message.isPitchWheel() && live != nullptr)
        live->handleDeviceMessage (message, byteCount);
}

void PeltoSynthSection::sendFromPage (int pageBit, const juce::MidiMessage& message)
{
    const int length = message.getRawDataSize();

    if (message.isController())
    {
        const int controller = message.getControllerNumber();
        // The device always gets the controller first, whichever page sent it.
        manager.sendToDevice (deviceIndex, message);

        // Pages that own the parameter show a change made elsewhere (LIVE, PRESET).
        if (!PageBits::contains (SynthParameterMap::pagesFor (controller), pageBit))
            handleDeviceMessage (message, length);

        // Octave and sync always reach every page that shows them, whichever sent.
        if (controller == SynthCC::octave)
            handleDeviceMessage (message, 3);
        else if (controller == SynthCC::sync)
            deliverDeviceMessage (message, 3);
    }
    else if (message.isNoteOnOrOff())
    {
        // A note from any page other than KEYB is shown on KEYB's pads, then sent to the device.
        if (!PageBits::contains (pageBit, PageBits::keyb))
        {
            if (auto* keyb = slot (keybSlot).section)
                keyb->handleDeviceMessage (message, length);
            manager.sendToDevice (deviceIndex, message);
        }
        else if (!PageBits::contains (pageBit, PageBits::live))
        {
            // The pads play through the LIVE page's keyboard, which sends the note itself.
            if (auto* keyboard = slot (liveSlot).keyboard)
                keyboard->getKeyboardState().processNextMidiEvent (message);
        }
    }
    else
    {
        // SysEx, pitch wheel and any other kind go straight to the device.
        manager.sendToDevice (deviceIndex, message);
    }

    // LIVE sees every page's message except its own, whatever its kind.
    if (pageBit != PageBits::live)
        if (auto* live = slot (liveSlot).section)
            live->handleDeviceMessage (message, length);
}

void PeltoSynthSection::sendVolume (int value)
{
    manager.sendToDevice (deviceIndex, PeltoProtocol::controlChange (SynthCC::volume, value));
}

//==============================================================================
void PeltoSynthSection::sliderValueChanged (juce::Slider* slider)
{
    // The two volume controls mirror each other; the pages' sliders do not report here, and any
    // other slider returns before sending.
    const double value = slider->getValue();
    if (slider == &volumeBox)
        volumeBar.setValue (value, juce::dontSendNotification);
    else if (slider == &volumeBar)
        volumeBox.setValueAndLabel (value, juce::dontSendNotification);
    else
        return;

    sendVolume ((int)value);
}

void PeltoSynthSection::buttonClicked (juce::Button* button)
{
    // Either slot may be empty, so both pointers are checked before each use.
    auto* settings = slot (settingsSlot).component.get();
    auto* preset = slot (presetSlot).component.get();

    if (button == &setupButton)
    {
        if (setupButton.getToggleState())
        {
            if (settings != nullptr)
            {
                settings->setVisible (true);
                settings->toFront (false);
            }
            // The settings page covers the bottom bar, so the button is brought above it to stay
            // clickable for closing.
            setupButton.toFront (true);
        }
        else
        {
            // Hiding restores the order from construction, where settings and the SETUP button
            // both lie below PRESET.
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
        // Shown and brought to the front with focus, above every other child.
        if (auto* live = slot (liveSlot).component.get())
        {
            live->setVisible (true);
            live->toFront (true);
        }
        // On small screens the LIVE page locks to landscape until closeLivePage lifts it.
        if (isSmallScreen())
            juce::Desktop::getInstance().setOrientationsEnabled (landscapeOrientations);
        return;
    }

    for (int i = 0; i < registeredPageCount; ++i)
        if (button == &pageButtons[(size_t)i])
        {
            // Button i is slot i. KEYB is not among the switched pages, so choosing KEYB hides
            // them all and leaves the KEYB page beneath visible.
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
        // Restacked below PRESET so the editor's order holds again.
        live->setVisible (false);
        if (auto* preset = slot (presetSlot).component.get())
            live->toBehind (preset);
    }
    juce::Desktop::getInstance().setOrientationsEnabled (allOrientations);
    // Lays the tab out again for whatever orientation the screen now takes.
    resized();
}

//==============================================================================
int PeltoSynthSection::topBandHeight (int width, int height, bool smallScreen)
{
    // A small portrait 390 x 844 gives 2 * 844 / 28 = 60; a normal landscape 1024 x 768 gives 4 *
    // 768 / 33 = 93. These are the row units the layouts use, so pages start right below the band.
    const bool portrait = height > width;
    if (smallScreen)
        return juce::roundToInt (portrait ? 2.0 * height / 28.0 : height / 8.0);
    return juce::roundToInt (4.0 * height / (portrait ? 44.0 : 33.0));
}

void PeltoSynthSection::paint (juce::Graphics& g)
{
    // Normal screens paint nothing; the pages fill the grid.
    if (!isSmallScreen())
        return;

    const int top = topBandHeight (getWidth(), getHeight(), true);
    const auto below = getLocalBounds().withTrimmedTop (top);
    g.setColour (PeltoColours::darkest);
    g.fillRect (below);
    g.setColour (PeltoColours::midBlue);
    g.drawRect (below, 1);
}

void PeltoSynthSection::resized()
{
    if (isSmallScreen())
        layOutSmall (getWidth(), getHeight());
    else
        layOutNormal (getWidth(), getHeight());
}

void PeltoSynthSection::placePage (Slot s, juce::Rectangle<int> bounds)
{
    if (auto* page = slot (s).component.get())
        page->setBounds (bounds);
}

void PeltoSynthSection::showChosenPage()
{
    // Everything is hidden first, so at most the one toggled page shows, and none when KEYB is
    // toggled.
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
    // The page buttons are hidden, and every switched page shows at once, PRESET included.
    for (auto& button : pageButtons)
        button.setVisible (false);
    for (auto s : switchedPages)
        if (auto* page = slot (s).component.get())
            page->setVisible (true);

    volumeCaption.setText ("PHONES", juce::dontSendNotification);
    volumeCaption.setColour (juce::Label::backgroundColourId, PeltoColours::darkest);

    const double W = w, H = h;

    if (h <= w)
    {
        // Grid of 11 by 33: at 1100 x 660, u = 100 and v = 20, so OSC spans (0, 80) to (400, 340).
        // Rows 0 to 4v are left to the tab strip.
        const double u = W / 11.0, v = H / 33.0;
        placePage (oscSlot, area (0, 4 * v, 4 * u, 17 * v));
        placePage (fegSlot, area (0, 17 * v, 4 * u, 28 * v));
        placePage (fxSlot, area (0, 28 * v, 4 * u, 33 * v));
        placePage (filterSlot, area (4 * u, 4 * v, 7 * u, 15 * v));
        placePage (keybSlot, area (4 * u, 22 * v, 7 * u, 33 * v));
        placePage (lfoSlot, area (7 * u, 4 * v, 11 * u, 17 * v));
        placePage (aegSlot, area (7 * u, 17 * v, 11 * u, 28 * v));

        placeCaption (volumeCaption, area (7 * u, 28 * v, 8 * u, 29 * v), 0.5f);
        volumeBox.setBounds (area (7 * u, 29 * v, 8 * u, 33 * v));
        placeCaption (liveCaption, area (8 * u, 28 * v, 10 * u, 29 * v), 0.5f);
        liveButton.setBounds (area (8 * u, 29 * v, 10 * u, 33 * v));
        placeCaption (setupCaption, area (10 * u, 28 * v, 11 * u, 29 * v), 0.5f);
        setupButton.setBounds (area (10 * u, 29 * v, 11 * u, 33 * v));

        // SETTINGS and LIVE, when shown, cover everything below the band.
        placePage (settingsSlot, area (0, 4 * v, W, H));
        placePage (liveSlot, area (0, 4 * v, W, H));
    }
    else
    {
        // Grid of 44 rows at full width, with FILTER and KEYB leaving the middle quarter of their
        // row free.
        const double v = H / 44.0;
        placePage (oscSlot, area (0, 4 * v, W / 2, 17 * v));
        placePage (lfoSlot, area (W / 2, 4 * v, W, 17 * v));
        placePage (filterSlot, area (0, 17 * v, 3 * W / 8, 28 * v));
        placePage (keybSlot, area (5 * W / 8, 17 * v, W, 28 * v));
        placePage (fegSlot, area (0, 28 * v, W / 2, 39 * v));
        placePage (aegSlot, area (W / 2, 28 * v, W, 39 * v));
        placePage (fxSlot, area (0, 39 * v, W / 2, 44 * v));

        placeCaption (volumeCaption, area (W / 2, 39 * v, 5 * W / 8, 40 * v), 0.5f);
        volumeBox.setBounds (area (W / 2, 40 * v, 5 * W / 8, 44 * v));
        placeCaption (liveCaption, area (5 * W / 8, 39 * v, 7 * W / 8, 40 * v), 0.5f);
        liveButton.setBounds (area (5 * W / 8, 40 * v, 7 * W / 8, 44 * v));
        placeCaption (setupCaption, area (7 * W / 8, 39 * v, W, 40 * v), 0.5f);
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
    // Brings back the page whose button is toggled, after the normal layout has shown them all.
    showChosenPage();

    volumeCaption.setText ("VOLUME", juce::dontSendNotification);
    // Transparent, because the caption lies over the volume bar.
    volumeCaption.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));

    const double W = w, H = h;

    if (h <= w)
    {
        // Landscape grid of 7 by 8: at 1400 x 800, c = 200 and s = 100, so the switched pages take
        // the left 800 pixels from y = 100, and the buttons take columns 4 to 6.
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
            // i = 7 gives column 5 and row 3, so PRESET's button spans (1000, 300) to (1200, 400).
            const int column = 4 + i % 3, row = 1 + i / 3;
            grid[i]->setBounds (area (column * c, row * s, (column + 1) * c, (row + 1) * s));
        }

        const auto volumeArea = area (4 * c, H - s, 6 * c, H);
        volumeBar.setBounds (volumeArea);
        placeCaption (volumeCaption, volumeArea, 0.3f);
        setupButton.setBounds (area (6 * c, H - s, 7 * c, H));
    }
    else
    {
        // Portrait rows: H / 28 each. The buttons take two rows of four from 2r to 6r, the
        // switched pages 6r to 19r, and the bottom bar 26r to 28r.
        const double r = H / 28.0;
        for (int i = 0; i < registeredPageCount; ++i)
        {
            // i = 5 (AEG) gives column 1 and row 1, so the button spans W / 4 to W / 2 across and
            // 4r to 6r down.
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
        placeCaption (volumeCaption, volumeArea, 0.3f);
        setupButton.setBounds (area (3 * W / 4, 26 * r, W, 28 * r));
    }
}
