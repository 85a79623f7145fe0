#pragma once

#include "common/OneShotWait.h"
#include "device/BankReceiver.h"
#include "device/PeltoProtocol.h"
#include "presets/SoundFileContent.h"

#include <vector>

class LocalPatchManager;

// One exchange of the PRESET page that waits for the synth: the name list, a
// patch write, a bank send or a bank receive. Each is a small state machine
// with one end, done or failed with a message. Every wait gives up after
// the host's answer wait (by default defaultAnswerTimeoutMs) without an answer;
// nothing is tried again by itself. The waits are measured on a ManualClock while
// one exists (tests, the fuzzer).
class PresetTransfer
{
public:
    static constexpr int defaultAnswerTimeoutMs = 3000;

    // What a transfer needs of its page.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual void sendToSynth (const juce::MidiMessage& message) = 0;
        // Sends a library patch as its 32 Control Changes and shows it on every page.
        virtual void sendLibraryPatch (int bank, int slot) = 0;
        // Sends a patch from elsewhere (a file, a backup) the same way.
        virtual void sendPatch (const PatchContent& patch) = 0;
        // The slot the synth is on now, and the sound it plays sent to it again
        // (a receive gives both back at its end).
        virtual int synthSlot() const = 0;
        virtual void playCurrentSound() = 0;
        virtual LocalPatchManager& getLibrary() = 0;
        virtual void setBankReceiver (BankReceiver* receiver) = 0;
        virtual void deviceSlotNamed (int slot, const juce::String& name) = 0;
        virtual void librarySlotStored (int bank, int slot) = 0;
        virtual void transferProgress (PresetTransfer& transfer) = 0;
        virtual void transferEnded (PresetTransfer& transfer) = 0;
        // How long to wait for an answer to what was just sent (a slow
        // interface's pause between messages and its longer time-out count).
        virtual int answerWaitMs() const { return defaultAnswerTimeoutMs; }
    };

    enum class State
    {
        idle,
        running,
        done,
        failed
    };

    // name is what the log lines call it ("Bank send").
    PresetTransfer (Host& host, const juce::String& name);
    virtual ~PresetTransfer();

    void start();

    // What the synth reported, as it reaches the page; true when it belonged to
    // this transfer and the page is to do nothing more with it.
    bool patchNamed (int slot, const juce::String& patchName);
    bool writeAcknowledged();

    // Ends a running transfer at once: the synth went, or its object goes.
    void abort (const juce::String& reason);
    // The user ends it (Ctrl+C on the command line) while the synth still
    // answers: it ends failed, leaving the synth as it would have at its end.
    virtual void cancel (const juce::String& reason) { abort (reason); }

    // The synth cannot be reached for a while (it is being identified again):
    // nothing times out and no report is taken until resume, which asks again
    // for what the transfer waited for (the slot it had reached).
    void pause();
    void resume();
    bool isPaused() const noexcept { return paused; }

    State getState() const noexcept { return state; }
    bool isRunning() const noexcept { return state == State::running; }
    const juce::String& getName() const noexcept { return name; }

    // What the page shows: the progress, the end or the failure (upper case; empty for quiet transfers).
    const juce::String& getStatusText() const noexcept { return statusText; }
    int getLastSlotDone() const noexcept { return lastSlotDone; }

    // While true, the page keeps the current sound as it is (no sound is chosen, stepped or reloaded).
    virtual bool holdsTheSound() const { return true; }

    // Names go to the synth as printable ASCII, at most 16 characters: anything
    // else becomes '?', so no byte of 0x80 or more reaches a System Exclusive message.
    static juce::String deviceName (const juce::String& name);

protected:
    virtual void begin() = 0;
    virtual bool handlePatchName (int slot, const juce::String& patchName) = 0;
    virtual bool handleWriteAcknowledged() { return false; }
    virtual void cleanUp() {}
    // Asks again for what the transfer waited for when it was paused.
    virtual void repeatStep() { begin(); }
    // What the transfer is waiting for, for the failure message ("slot 6").
    virtual juce::String awaited() const = 0;

    void awaitAnswer();
    void showProgress (const juce::String& text);
    void succeed (const juce::String& text, const juce::String& logLine);
    void fail (const juce::String& reason);

    Host& host;
    int lastSlotDone = -1;

private:
    void timedOut();
    void end (State endState);

    OneShotWait answerWait { [this] { timedOut(); } };

    const juce::String name;
    State state = State::idle;
    bool paused = false;
    juce::String statusText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetTransfer)
};
