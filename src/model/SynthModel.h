#pragma once

#include "model/SynthParameterMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// What the program knows of one synth's sound and state, and the one way to
// change it. Every change, from a page, the library or the synth itself, goes
// through set(): the value is stored, sent to the synth unless the synth is
// where it came from, and told to every listener except the one it came from.
// That one rule is why no page ever sees its own change come back, and why a
// page needs to know nothing of the others.
//
// Message thread only.
class SynthModel final
{
public:
    // The narrow way out to the synth: the link puts the synth's channel into
    // channel messages and knows which port the synth is on today.
    class Link
    {
    public:
        virtual ~Link() = default;
        virtual void sendToSynth (const juce::MidiMessage& message) = 0;
    };

    // Changes of the sound. Everything is optional: a listener overrides what it shows.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged (int controller, int value) {}
        virtual void noteChanged (int note, int velocity, bool on) {}
        virtual void pitchBendChanged (int value) {}
        virtual void compareModeChanged (bool on) {}
        // What differs from the stored sound, or whether it is shown, may have
        // changed: the stored sound was replaced, COMPARE switched, or the
        // differences were asked for. Parameter listeners hear it too.
        virtual void differencesChanged() {}

        // Brackets around changes that belong together: a named step (a patch
        // loaded, an envelope preset) or a gesture (a drag, press to release).
        virtual void stepBegan (const juce::String& name) {}
        virtual void stepEnded() {}
    };

    // What the synth reports of itself, apart from its sound: names, mode,
    // channel, slot, firmware, acknowledgements, identification. Everything is optional.
    class ReportListener
    {
    public:
        virtual ~ReportListener() = default;
        virtual void patchNameReceived (int slot, const juce::String& name) {}
        virtual void modeReported (int mode) {}
        virtual void channelReported (int channel) {}
        virtual void patchSlotChanged (int slot) {}
        virtual void firmwareVersionChanged (const juce::String& version) {}
        // The synth stored a written patch (bank sends and single writes wait for this).
        virtual void patchWriteAcknowledged() {}
        // The synth answered everything its identification asked: first, or again.
        virtual void synthIdentified() {}
    };

    // Who made a change: the listener that made it (a page, a binding), the
    // synth, or the program (a part that shows nothing itself). Listeners are
    // never told of changes they made themselves.
    using Origin = const Listener*;
    static const Origin fromSynth;
    // Another device played the synth (a keyboard, a controller): it is shown,
    // and the link passes the message on as it was played. Unlike the synth's
    // own messages, nothing in it is a request of the synth's (a volume of 0 is a volume).
    static const Origin fromKeyboard;
    static constexpr Origin fromProgram = nullptr;

    using PatchValues = std::array<int, PatchParameters::count>;

    SynthModel();
    ~SynthModel();

    // nullptr: nothing is sent (the synth is being identified again, or tests).
    void setLink (Link* newLink) { link = newLink; }

    //==============================================================================
    // Listeners. One that watches a single parameter costs nothing when others change.
    void addListener (Listener& listener);
    void removeListener (Listener& listener);
    void addParameterListener (int controller, Listener& listener);
    void addReportListener (ReportListener& listener) { reportListeners.add (&listener); }
    void removeReportListener (ReportListener& listener) { reportListeners.remove (&listener); }
    void removeParameterListener (int controller, Listener& listener);

    //==============================================================================
    // The one write path. A value outside 0..127 or a number outside 0..127 is
    // ignored. While comparing, patch parameters land in the stored sound's set.
    void set (int controller, int value, Origin origin);
    int get (int controller) const;

    // A message that changes nothing the model holds (a program change, the
    // library's System Exclusive exchanges) goes out the same way.
    void sendToSynth (const juce::MidiMessage& message) { send (message, fromProgram); }

    // Notes and pitch bend are no state of the sound, but travel the same way.
    void playNote (int note, int velocity, bool on, Origin origin);
    void setPitchBend (int value, Origin origin); // 0..16383, centre 8192

    //==============================================================================
    // Whole sounds.

    // The 32 values in patch order: the set that plays now, the edited sound,
    // and the stored one (as loaded or received) that COMPARE plays.
    PatchValues getPatch() const;
    PatchValues getEditedPatch() const;
    PatchValues getStoredPatch() const;

    // A sound chosen in the program (library load, INIT): every value is sent
    // and shown. With storedToo it also becomes what COMPARE compares against.
    void loadPatch (const PatchValues& values, bool storedToo, Origin origin);

    // The synth's own patch dump: both sets, nothing sent back. Fewer than 32
    // values change only the first ones.
    void receivePatchDump (int slot, const std::vector<int>& values);

    // Where the edited sound differs from the stored one, in patch order.
    struct Difference
    {
        int controller;
        int stored;
        int edited;
    };
    std::vector<Difference> getDifferences() const;
    bool differsFromStored (int controller) const;

    // Whether the pages mark what differs: while COMPARE is on, and while the
    // user asks for the differences.
    void showDifferences (bool shouldShow);
    bool areDifferencesShown() const { return comparing || differencesRequested; }

    // COMPARE: switches to the other set, sends it and shows it.
    void setCompareMode (bool on, Origin origin);
    bool isComparing() const { return comparing; }

    // Ends comparing without going back: the stored sound that plays stays and
    // the edits are dropped, with nothing sent or shown (a new sound comes next).
    void stopComparing (Origin origin);

    //==============================================================================
    // Changes that belong together. A step may be empty-named: a gesture, named
    // by what it changed. Steps nest; only the outermost counts.
    void beginStep (const juce::String& name = {});
    void endStep();

    class ScopedStep final
    {
    public:
        ScopedStep (SynthModel& m, const juce::String& name = {})
            : model (m)
        {
            model.beginStep (name);
        }
        ~ScopedStep() { model.endStep(); }

    private:
        SynthModel& model;
        JUCE_DECLARE_NON_COPYABLE (ScopedStep)
    };

    //==============================================================================
    // What the synth reports of itself.
    void patchNameReceived (int slot, const juce::String& name);
    void modeReported (int mode);
    void setChannel (int channel); // 1..16, anything else ignored
    int getChannel() const { return channel; }
    void setPatchSlot (int slot, Origin origin);
    int getPatchSlot() const { return patchSlot; }
    const juce::String& getPatchName() const { return patchName; }
    void setFirmwareVersion (const juce::String& version);
    const juce::String& getFirmwareVersion() const { return firmwareVersion; }
    void patchWriteAcknowledged();
    void synthIdentified();

private:
    template <typename Call> void tellAllBut (Origin origin, Call&& call);
    void send (const juce::MidiMessage& message, Origin origin);
    void applyPatch (const PatchValues& patch, Origin origin);
    void tellDifferencesChanged();

    Link* link = nullptr;
    std::array<int, SynthParameterMap::controllerCount> values {};
    PatchValues
        otherSet {}; // the patch values that do not play now: the stored sound, or while comparing the edited one
    bool comparing = false;
    bool differencesRequested = false;
    int stepDepth = 0;
    int channel = 1;
    int patchSlot = 0;
    juce::String patchName;
    juce::String firmwareVersion { "1.0" };

    juce::ListenerList<Listener> listeners;
    juce::ListenerList<ReportListener> reportListeners;
    std::array<juce::ListenerList<Listener>, SynthParameterMap::controllerCount> parameterListeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SynthModel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthModel)
};
