/*
 * A panel that drives a SoundMaker: MUTATE, AGAIN and RANDOM with an amount and an optional typed
 * seed, plus a BLEND slider between library patches A and B. A blend is one session on the maker:
 * it begins with both patches' values when a drag starts, moves on every value change, and ends on
 * release, while a timer flushes the latest position during the drag. The panel takes over
 * maker.onStatusChanged to show and log each status, and its destructor ends any open blend and
 * clears that handler.
 */
#include "gui/presets/SoundMakerPanel.h"

#include "console/ConsoleLog.h"
#include "gui/ui/PeltoColours.h"
#include "presets/LocalPatchManager.h"

namespace
{
// How often a held blend slider's latest position is offered to the port.
constexpr int flushMs = 10;
} // namespace

SoundMakerPanel::SoundMakerPanel (SoundMaker& makerToUse, LocalPatchManager& libraryToUse, Place a, Place b)
    : maker (makerToUse)
    , library (libraryToUse)
{
    for (auto* label : { &title, &amountCaption, &seedCaption, &status, &blendCaption })
    {
        label->setColour (juce::Label::textColourId, PeltoColours::text);
        addAndMakeVisible (label);
    }
    title.setJustificationType (juce::Justification::centred);

    // The amount runs 1..100 percent in whole steps and starts at 30.
    amount.setRange (1, 100, 1);
    amount.setValue (30, juce::dontSendNotification);
    amount.setTextValueSuffix ("%");
    amount.setTooltip ("How far MUTATE moves each unlocked parameter");
    addAndMakeVisible (amount);

    // Up to ten digits and nothing else; that is enough for every 32-bit seed, and seedToUse
    // rejects larger values.
    seed.setInputRestrictions (10, "0123456789");
    seed.setTextToShowWhenEmpty ("NEW", PeltoColours::greyLight);
    seed.setTooltip ("Empty: every MUTATE and RANDOM draws a new seed. A seed from the status repeats that one");
    addAndMakeVisible (seed);

    mutateButton.setTooltip ("Moves every unlocked parameter by a random step; one undo step");
    againButton.setTooltip ("Undoes the last MUTATE and mutates anew");
    randomButton.setTooltip ("A new sound from ranges that give usable sounds; locked parameters stay");
    mutateButton.onClick = [this] { maker.mutate ((int)amount.getValue(), seedToUse()); };
    againButton.onClick = [this]
    {
        // Before any MUTATE there is nothing to take back: a first one at the amount shown.
        if (maker.hasMutated())
            maker.again (seedToUse());
        else
            maker.mutate ((int)amount.getValue(), seedToUse());
    };
    randomButton.onClick = [this] { maker.randomise (seedToUse()); };
    for (auto* button : { &mutateButton, &againButton, &randomButton, &aButton, &bButton })
        addAndMakeVisible (button);

    aButton.onClick = [this] { choosePlace (true); };
    bButton.onClick = [this] { choosePlace (false); };
    aButton.setTooltip ("The library patch at the left end of BLEND");
    bButton.setTooltip ("The library patch at the right end of BLEND");
    // An interval of 0 makes the slider continuous.
    blend.setRange (0.0, 1.0, 0.0);
    blend.setTooltip ("From A to B: the synth follows while you drag; one undo step when you let go");
    blend.onDragStart = [this] { blendStarted(); };
    blend.onValueChange = [this] { blendMoved(); };
    blend.onDragEnd = [this] { blendEnded(); };
    addAndMakeVisible (blend);
    // setBlendEnds clamps both ends into the library and labels the A and B buttons.
    setBlendEnds (a, b);

    maker.onStatusChanged = [this] { showStatus(); };
    // The first status is only shown, not logged.
    status.setText (maker.getStatus(), juce::dontSendNotification);
    setSize (420, 230);
}

SoundMakerPanel::~SoundMakerPanel()
{
    // A blend still open, for example when the panel closes during a drag, is ended here; the
    // handler is cleared so the maker never calls into a destroyed panel.
    maker.endBlend();
    maker.onStatusChanged = nullptr;
}

void SoundMakerPanel::paint (juce::Graphics& g) { g.fillAll (PeltoColours::panel); }

void SoundMakerPanel::resized()
{
    auto area = getLocalBounds().reduced (8);
    // Six rows with gaps of 6; at the default 420 by 230 the reduced height is 214, so row = (214
    // - 24) / 6 = 31, the five nextRow calls take 185, and the blend slider gets the remaining 29.
    const int row = (area.getHeight() - 4 * 6) / 6;
    const auto nextRow = [&]
    {
        auto r = area.removeFromTop (row);
        area.removeFromTop (6);
        return r;
    };
    title.setBounds (nextRow());
    auto amountRow = nextRow();
    amountCaption.setBounds (amountRow.removeFromLeft (80));
    // The seed field takes 140 px from the right, 50 of them for its caption; the amount slider
    // gets what is left.
    auto seedPart = amountRow.removeFromRight (140);
    seedCaption.setBounds (seedPart.removeFromLeft (50));
    seed.setBounds (seedPart);
    amount.setBounds (amountRow);
    auto buttons = nextRow();
    // The buttons split the row in thirds, and the last one takes any remainder.
    const int w = buttons.getWidth() / 3;
    mutateButton.setBounds (buttons.removeFromLeft (w).reduced (2, 0));
    againButton.setBounds (buttons.removeFromLeft (w).reduced (2, 0));
    randomButton.setBounds (buttons.reduced (2, 0));
    status.setBounds (nextRow());
    auto ends = nextRow();
    blendCaption.setBounds (ends.removeFromLeft (80));
    aButton.setBounds (ends.removeFromLeft (ends.getWidth() / 2).reduced (2, 0));
    bButton.setBounds (ends.reduced (2, 0));
    // Trimming 80 px lines the slider up with the A and B buttons, after the caption's width.
    blend.setBounds (area.withTrimmedLeft (80));
}

juce::uint32 SoundMakerPanel::seedToUse()
{
    const auto typed = seed.getText().trim();
    // Only a typed number from 1 to 0xffffffff is used as given; an empty field, 0 or a larger
    // number draws a new seed.
    if (typed.isNotEmpty() && typed.getLargeIntValue() > 0 && typed.getLargeIntValue() <= 0xffffffffLL)
        return (juce::uint32)typed.getLargeIntValue();
    return SoundMaker::newSeed();
}

void SoundMakerPanel::showStatus()
{
    status.setText (maker.getStatus(), juce::dontSendNotification);
    // The console keeps every seed, so a mutate can be repeated after the callout is closed.
    logToConsole ("Sound: " + maker.getStatus());
}

juce::String SoundMakerPanel::nameOf (Place place) const
{
    // Places are 0-based and displayed 1-based; bank 0, patch 4 shows as "1/5 " followed by the
    // trimmed name.
    return juce::String (place.bank + 1) + "/" + juce::String (place.patch + 1) + " " +
           library.getPatchName (place.bank, place.patch).trim();
}

void SoundMakerPanel::setBlendEnds (Place a, Place b)
{
    const auto held = [] (Place p)
    {
        // Out-of-range places are clamped to the nearest bank and patch; for example, patch -1
        // becomes 0.
        return Place { juce::jlimit (0, LocalPatchManager::numBanks - 1, p.bank),
                       juce::jlimit (0, LocalPatchManager::patchesPerBank - 1, p.patch) };
    };
    placeA = held (a);
    placeB = held (b);
    aButton.setButtonText ("A: " + nameOf (placeA));
    bButton.setButtonText ("B: " + nameOf (placeB));
}

void SoundMakerPanel::choosePlace (bool forA)
{
    juce::PopupMenu menu;
    // One submenu per bank and one item per patch; a choice replaces only the end being chosen and
    // keeps the other.
    for (int bank = 0; bank < LocalPatchManager::numBanks; ++bank)
    {
        juce::PopupMenu patches;
        for (int patch = 0; patch < LocalPatchManager::patchesPerBank; ++patch)
            patches.addItem (juce::String (patch + 1) + " " + library.getPatchName (bank, patch),
                             [this, forA, bank, patch]
                             {
                                 if (forA)
                                     setBlendEnds ({ bank, patch }, placeB);
                                 else
                                     setBlendEnds (placeA, { bank, patch });
                             });
        menu.addSubMenu (juce::String (bank + 1) + " " + library.getBankName (bank), patches);
    }
    const juce::Component::SafePointer<juce::Component> target (forA ? &aButton : &bButton);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target.getComponent()));
}

void SoundMakerPanel::blendStarted()
{
    // A blend already open is never begun a second time; the timer starts only if beginBlend
    // accepts the two patches.
    if (maker.isBlending())
        return;
    if (maker.beginBlend (library.getPatchValues (placeA.bank, placeA.patch),
                          library.getPatchValues (placeB.bank, placeB.patch),
                          "BLEND " + nameOf (placeA) + " / " + nameOf (placeB)))
        startTimer (flushMs);
}

void SoundMakerPanel::blendMoved()
{
    // A move without a drag (keys, a click on the track) is a blend of its own.
    const bool ownStep = !maker.isBlending();
    if (ownStep)
        blendStarted();
    maker.moveBlend (blend.getValue());
    if (ownStep)
        blendEnded();
}

void SoundMakerPanel::blendEnded()
{
    // The timer stops before the blend ends, so no flush runs after endBlend.
    stopTimer();
    maker.endBlend();
}

// While a drag lasts, each tick passes the latest position set by moveBlend on to the maker.
void SoundMakerPanel::timerCallback() { maker.flushBlend(); }
