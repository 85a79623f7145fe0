#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// Plays a keyboard state from the computer keyboard: the keys of keyRow are the
// notes upwards from a base note, as on JUCE's on-screen keyboard, and a key
// held down is one note however long it is held.
//
// Why a release is not believed at once: with the X server's auto-repeat on, a
// held key is reported as a release followed at once by a new press, many times
// a second. JUCE drops such a release only when the press has already reached
// the program when the release is handled (and carries the same time stamp);
// often it has not yet (it follows a few milliseconds later), and JUCE reports
// the key as let go and then pressed again. Here a key that goes up ends its
// note only once it has stayed up for releaseSettleMs, seen so by two timer
// callbacks: the press of an auto-repeat pair comes well within that and keeps
// the note, while a real release costs that much delay.
//
// It plays while the keyboard component it is attached to has the keyboard
// focus, lets go of its notes when the focus goes elsewhere, and gives that
// component the focus whenever the user clicks on the area around it (the
// page) and whenever the focus falls to the window holding it. The second one
// matters under X: JUCE asks for the X focus on a click into a window that has
// not got it and handles the click at once (the keyboard takes the focus);
// when the X server's word that the window has the focus arrives, JUCE gives
// the focus to the window itself, unless a component had it when the window
// last lost the X focus. Message thread only.
class ComputerKeyboardPlayer final : public juce::KeyListener,
                                     public juce::FocusChangeListener,
                                     public juce::MouseListener,
                                     private juce::MidiKeyboardStateListener,
                                     private juce::Timer
{
public:
    static constexpr const char* keyRow = "awsedftgyhujkolp;";
    static constexpr int keyCount = 17;
    // Well above the gap inside an auto-repeat pair (12 ms at most, measured
    // under Xvfb on a busy machine), below the gap a player leaves between two
    // strokes of one key.
    static constexpr int releaseSettleMs = 40;

    // What the player asks of the system; tests give their own.
    struct System final
    {
        std::function<bool (const juce::KeyPress&)> isKeyDown;
        std::function<juce::uint32()> now;
        // The window system's own word that a key is up now; empty: never asked.
        std::function<bool (const juce::KeyPress&)> isUpOnServer;
    };
    // KeyPress::isCurrentlyDown, the millisecond counter and HeldKeyReports::isUpOnServer.
    static System realSystem();

    // A release can be lost (the focus moving while the key goes up, on a busy
    // machine): while a note sounds, the window system is asked this often
    // whether its key is still down, and a key it says is up twice running ends.
    static constexpr int serverCheckMs = 100;

    // Notes go to state on channel (1 to 16) with full velocity.
    ComputerKeyboardPlayer (juce::MidiKeyboardState& state, int channel);
    ComputerKeyboardPlayer (juce::MidiKeyboardState& state, int channel, System system);
    ~ComputerKeyboardPlayer() override;

    // Takes the keys that reach keyboard while it (or a child) has the focus;
    // a mouse button pressed anywhere in clickArea (the keyboard among its
    // children) gives the keyboard the focus, unless text is being typed
    // there. Both must outlive the player or be detached first.
    void attachTo (juce::Component& keyboard, juce::Component& clickArea);
    void detach();

    void setBaseNote (int note); // the note of "a"; notes held go first
    int getBaseNote() const { return baseNote; }

    // Every note it holds ends now.
    void releaseAll();
    bool isSounding (int note) const;

    // KeyListener
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;

    // FocusChangeListener: away from the keyboard every note ends; focus that
    // falls to the window (any component holding the keyboard) goes to it.
    void globalFocusChanged (juce::Component* focused) override;

    // MouseListener, for the click area.
    void mouseDown (const juce::MouseEvent&) override;

    // Ends the notes whose keys have stayed up for releaseSettleMs, and those
    // the window system says are up; the timer calls it every settleTimerMs
    // while a key is held, tests with their own clock.
    static constexpr int settleTimerMs = 10;
    void settleReleases();

private:
    void followKeys (bool mayStartNotes);
    void claimFocus();
    int noteOf (int key) const { return baseNote + key; }
    void endNote (int key);

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override;
    void timerCallback() override { settleReleases(); }

    juce::MidiKeyboardState& state;
    const int channel;
    System system;
    juce::Component::SafePointer<juce::Component> target, area;
    int baseNote = 48;

    struct Key final
    {
        bool held = false;     // down as far as the player knows
        bool sounding = false; // its note plays (the state may end it while the key stays down)
        bool releasePending = false;
        bool seenUpByTimer = false;
        juce::uint32 upSince = 0;
        int upOnServerChecks = 0;
        // Ended on the window system's word: JUCE still counts the key as down
        // until it is pressed again, which alone starts its note again.
        bool lostRelease = false;
    };
    std::array<Key, keyCount> keys;
    juce::uint32 lastServerCheck = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComputerKeyboardPlayer)
};
