/*
 * Plays notes into a MidiKeyboardState from a row of computer keys while the attached keyboard
 * component has focus. Key events only prompt followKeys, which polls each key's down state
 * through System and starts notes; a release is marked pending and ended by the timer later, so a
 * key found down again meanwhile keeps its note. The same timer asks isUpOnServer about held keys
 * and ends a note whose release never arrived after two such checks in a row. handleNoteOff keeps
 * each key's sounding flag in step with notes ended elsewhere, and focus changes either catch up
 * on missed releases or release everything.
 */
#include "gui/synth/ComputerKeyboardPlayer.h"

#include "console/ConsoleLog.h"
#include "gui/ui/HeldKeyReports.h"

namespace
{
// Key k is the k-th character of keyRow, with no modifiers.
juce::KeyPress keyAt (int key) { return juce::KeyPress (ComputerKeyboardPlayer::keyRow[key], 0, 0); }
} // namespace

ComputerKeyboardPlayer::System ComputerKeyboardPlayer::realSystem()
{
    // Live key state, the millisecond counter and HeldKeyReports; the other constructor takes any
    // System in their place.
    return { [] (const juce::KeyPress& key) { return key.isCurrentlyDown(); },
             [] { return juce::Time::getMillisecondCounter(); },
             [] (const juce::KeyPress& key) { return HeldKeyReports::isUpOnServer (key); } };
}

ComputerKeyboardPlayer::ComputerKeyboardPlayer (juce::MidiKeyboardState& stateToPlay, int midiChannel)
    : ComputerKeyboardPlayer (stateToPlay, midiChannel, realSystem())
{
}

ComputerKeyboardPlayer::ComputerKeyboardPlayer (juce::MidiKeyboardState& stateToPlay, int midiChannel,
                                                System systemToUse)
    : state (stateToPlay)
    , channel (juce::jlimit (1, 16, midiChannel))
    , system (std::move (systemToUse))
{
    // keyRow must have exactly keyCount characters, so keyAt(k) and keys[k] name the same key.
    static_assert (std::char_traits<char>::length (keyRow) == keyCount);
    state.addListener (this);
}

ComputerKeyboardPlayer::~ComputerKeyboardPlayer()
{
    // The state listener goes last, after releaseAll has sent its note-offs.
    detach();
    releaseAll();
    state.removeListener (this);
}

void ComputerKeyboardPlayer::attachTo (juce::Component& keyboard, juce::Component& clickArea)
{
    // Detaching first means a second attach leaves no listeners on the old components and does not
    // add the focus listener twice.
    detach();
    target = &keyboard;
    area = &clickArea;
    keyboard.addKeyListener (this);
    // true includes the area's children, so a click anywhere in it reaches mouseDown.
    clickArea.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

void ComputerKeyboardPlayer::detach()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (target != nullptr)
        target->removeKeyListener (this);
    if (area != nullptr)
        area->removeMouseListener (this);
    target = nullptr;
    area = nullptr;
}

void ComputerKeyboardPlayer::setBaseNote (int note)
{
    releaseAll();
    // Notes end before the base moves, so each note-off uses the note its note-on used; the clamp
    // keeps the top key, base + keyCount - 1, at or below 127.
    baseNote = juce::jlimit (0, 127 - (keyCount - 1), note);
}

void ComputerKeyboardPlayer::releaseAll()
{
    // Nothing is left pending once every held key has ended.
    stopTimer();
    for (int k = 0; k < keyCount; ++k)
        if (keys[(size_t)k].held)
            endNote (k);
}

bool ComputerKeyboardPlayer::isSounding (int note) const
{
    // A note is mapped back to its key through baseNote; notes outside the row are not this
    // player's.
    const int k = note - baseNote;
    return k >= 0 && k < keyCount && keys[(size_t)k].sounding;
}

bool ComputerKeyboardPlayer::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    for (int k = 0; k < keyCount; ++k)
        if (key == keyAt (k))
        {
            // The key comes back after a lost release: clearing the flag lets followKeys start its
            // note. Every key of the row is consumed here, so it does not also reach other
            // components.
            if (keys[(size_t)k].lostRelease)
            {
                keys[(size_t)k].lostRelease = false;
                followKeys (true);
            }
            return true;
        }
    return false;
}

bool ComputerKeyboardPlayer::keyStateChanged (bool, juce::Component*)
{
    // Any key change re-polls the whole row.
    followKeys (true);
    // Other keys (arrows, tab) still reach the components that want them.
    return false;
}

void ComputerKeyboardPlayer::followKeys (bool mayStartNotes)
{
    for (int k = 0; k < keyCount; ++k)
    {
        auto& key = keys[(size_t)k];
        if (system.isKeyDown (keyAt (k)))
        {
            // A key whose release was lost stays silent while it is still down.
            if (key.lostRelease)
                continue;
            key.releasePending = false;
            // With mayStartNotes false (focus just returned), keys already down start no note;
            // they only cancel pending releases.
            if (!key.held && mayStartNotes)
            {
                key.held = key.sounding = true;
                state.noteOn (channel, noteOf (k), 1.0f);
                if (!isTimerRunning())
                    startTimer (settleTimerMs);
            }
        }
        else if (key.lostRelease)
        {
            // Seen up after a lost release: the next press plays again.
            key.lostRelease = false;
        }
        else if (key.held && !key.releasePending)
        {
            // The note keeps sounding; settleReleases decides later whether the release stands.
            key.releasePending = true;
            key.seenUpByTimer = false;
            key.upSince = system.now();
            if (!isTimerRunning())
                startTimer (settleTimerMs);
        }
    }
}

void ComputerKeyboardPlayer::settleReleases()
{
    const auto now = system.now();
    bool stillPending = false;
    for (int k = 0; k < keyCount; ++k)
    {
        auto& key = keys[(size_t)k];
        if (!key.releasePending)
            continue;
        if (system.isKeyDown (keyAt (k)))
        {
            key.releasePending = false; // down again: an auto-repeat pair whose press we were not told of
        }
        else if (key.seenUpByTimer && now - key.upSince >= (juce::uint32)releaseSettleMs)
        {
            // Ends only once a tick has already seen the key up and releaseSettleMs have passed
            // since the release, so at least two ticks look at it.
            endNote (k);
        }
        else
        {
            // A callback that comes late (the thread was kept waiting) only marks the key: the window's
            // events that queued up meanwhile, the press of the pair among them, get their turn first.
            key.seenUpByTimer = true;
            stillPending = true;
        }
    }

    // The server is asked at most once each serverCheckMs, and only when System supplies the
    // check.
    const bool askServer = system.isUpOnServer && now - lastServerCheck >= (juce::uint32)serverCheckMs;
    if (askServer)
        lastServerCheck = now;
    bool anyHeld = false;
    for (int k = 0; k < keyCount; ++k)
    {
        auto& key = keys[(size_t)k];
        // Only settled held keys are checked; pending ones were handled above.
        if (!key.held || key.releasePending)
            continue;
        if (askServer)
            key.upOnServerChecks = system.isUpOnServer (keyAt (k)) ? key.upOnServerChecks + 1 : 0;
        if (key.upOnServerChecks >= 2)
        {
            logToConsole ("[LIVE] The release of key '" + juce::String::charToString (keyRow[k]) +
                          "' did not reach the window: its note ends");
            endNote (k);
            // Set after endNote, which resets the key; the flag keeps followKeys from restarting
            // the note while the window still reports the key down.
            key.lostRelease = true;
            continue;
        }
        anyHeld = true;
    }

    // The timer keeps running while anything is pending or held, so the server checks go on.
    if (!stillPending && !anyHeld)
        stopTimer();
}

void ComputerKeyboardPlayer::endNote (int k)
{
    auto& key = keys[(size_t)k];
    const bool wasSounding = key.sounding;
    // Resetting clears held, pending and the counters; the note-off is sent only if the note still
    // sounds, so a note ended elsewhere is not ended twice.
    key = {};
    if (wasSounding)
        state.noteOff (channel, noteOf (k), 0.0f);
}

void ComputerKeyboardPlayer::handleNoteOff (juce::MidiKeyboardState*, int noteChannel, int note, float)
{
    // Ended elsewhere (sustain off, the page hidden): the key, still down, stays silent until pressed again.
    const int k = note - baseNote;
    // Only this player's channel and keys; the note-off sent by endNote lands here too, on a key
    // already reset.
    if (noteChannel == channel && k >= 0 && k < keyCount)
        keys[(size_t)k].sounding = false;
}

void ComputerKeyboardPlayer::globalFocusChanged (juce::Component* focused)
{
    // Focus inside the keyboard: catch up on releases missed meanwhile, without starting notes.
    if (target != nullptr && focused != nullptr && (focused == target.getComponent() || target->isParentOf (focused)))
    {
        // Keys released while the focus was elsewhere were never reported here.
        followKeys (false);
        return;
    }
    // Focus elsewhere ends every note.
    releaseAll();
    // Fallen to the window (or the viewport around the keys): nobody else asked for it.
    if (target != nullptr && focused != nullptr && focused->isParentOf (target))
        claimFocus();
}

void ComputerKeyboardPlayer::mouseDown (const juce::MouseEvent&)
{
    // Runs after the clicked component took the focus it wanted: a text field keeps it.
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) == nullptr)
        claimFocus();
}

// Grabs only when the keyboard is showing and the focus is not already within it, so a grab does
// not repeat on each focus change.
void ComputerKeyboardPlayer::claimFocus()
{
    if (target != nullptr && target->isShowing() && !target->hasKeyboardFocus (true))
        target->grabKeyboardFocus();
}
