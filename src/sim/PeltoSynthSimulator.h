#pragma once

#include "model/SynthParameterMap.h"
#include "sim/VirtualMidiPorts.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// A Pelto synthesiser on the far side of virtual MIDI ports: what the program
// talks to in tests and in demo mode. It answers the handshake and the device
// data request, keeps 16 named patch slots and its current sound, follows
// Control Changes and Program Changes on its own MIDI channel (answering a
// Program Change with the slot's dump and name), stores patch writes and
// answers them with the new name and an acknowledgement, sends its 16 slot
// names when asked with patch number 0x7F, takes its channel from the program, and has an
// update mode that takes a firmware image (sim/SynthFirmware.h) and reboots
// with the new version.
//
// It handles what it receives on a thread of its own, in order, as an
// instrument's processor would; its replies reach the program's input port on
// the ports' delivery thread. Every public operation is thread-safe.
class PeltoSynthSimulator final
{
public:
    // Port names as the program lists them: `input` in its input list (what the
    // synth sends arrives there), `output` in its output list.
    struct PortNames final
    {
        juce::String input, output;
    };
    static PortNames sameName (const juce::String& name);               // "Pelto Synth", "Pelto Synth"
    static PortNames inOutNames (const juce::String& base, int number); // "Pelto Synth In 1", "Pelto Synth Out 1"

    // Faults on demand, so tests can show that bad input loses nothing.
    struct Misbehaviour final
    {
        int replyDelayMs = 0;            // waits this long before each message it sends in reply
        bool silent = false;             // answers nothing (still follows what it receives)
        int acknowledgementsToDrop = 0;  // stores the next n patch writes without acknowledging them
        bool garbage = false;            // sends a burst of junk before each group of replies
        bool outOfRangeSlots = false;    // reports patch numbers 16..31 in dumps and names
        int disappearAfterMessages = -1; // handles n more messages; unplugs itself on the next (it is lost)
        int dropAcknowledgement = 0;     // the n-th patch write from now (1 = the next) is stored, not acknowledged
        int vanishAtPatchWrite = 0;      // unplugs itself when the n-th patch write from now arrives (not stored)
        int vanishAtProgramChange = 0;   // unplugs itself when the n-th Program Change from now arrives
        int vanishAtNameListRequest = 0; // unplugs itself when the n-th request for all 16 names arrives
    };

    struct Slot final
    {
        juce::String name;
        std::array<int, PatchParameters::count> values {}; // patch parameter order
    };

    enum class UpdateState
    {
        notInUpdateMode,
        waiting,   // in update mode, no image yet
        receiving, // blocks arriving
        rejected   // the last image was bad; see getUpdateProblem()
    };

    using Logger = std::function<void (const juce::String&)>;

    // Starts plugged in under the normal names, on channel 1, firmware 1.0, with
    // slots "SIM PATCH 1" to "SIM PATCH 16" (each sounding different) and slot 0 loaded.
    explicit PeltoSynthSimulator (VirtualMidiPorts& ports, PortNames names = sameName ("Pelto Synth"),
                                  PortNames updateNames = sameName ("Pelto Synth Updater"));
    ~PeltoSynthSimulator();

    //==============================================================================
    // Cable and power.
    void plugIn();          // under the normal names, out of update mode; nothing if already plugged
    void unplug();          // loses whatever it has not handled yet
    void enterUpdateMode(); // unplugs and comes back under the update names
    bool isPlugged() const;
    bool isInUpdateMode() const;
    PortNames getPortNames() const; // the names it shows now (normal or update)

    // Waits until everything received so far has been handled and answered (late
    // answers included); false on timeout.
    bool waitUntilIdle (int timeoutMs = 5000);

    //==============================================================================
    // The panel.
    void turnKnob (int controller, int value); // changes the sound and sends the Control Change on its channel
    void sendAsSynth (const juce::MidiMessage& message); // any message, as if the synth sent it (tests of bad input)
    void playNote (int note, int velocity); // a key of its own: Note On on its channel (velocity 0 lets go)
    void releaseNote (int note);            // Note Off on its channel
    void switchPage (int mode);             // its panel's page switch: keeps the mode and reports it (04)
    void setFirmwareVersion (int major, int minor);
    void setMisbehaviour (const Misbehaviour& faults);
    void setRebootDelay (int milliseconds); // update mode to normal ports after a good image (default 200)

    // How late it answers what the program sends (the handshake, the device data
    // request, a patch write's acknowledgement, a Program Change's dump and name,
    // the name list), as hardware does: the answers wait on a thread of their own
    // while it goes on following what arrives; they keep their order, and an
    // unplug drops those still waiting. 0 (the default) answers at once; at most
    // maxAnswerLatencyMs.
    static constexpr int maxAnswerLatencyMs = 10000;
    void setAnswerLatencyMs (int milliseconds);
    int getAnswerLatencyMs() const;

    // Called with "received ..." and "sent ..." lines, on the simulator's threads.
    void setLogger (Logger logger);
    // A logger for demo mode: logToConsole ("[SIM n] " + line).
    static Logger consoleLogger (int number);

    //==============================================================================
    // What tests look at.
    int getControllerValue (int controller) const; // current sound, by Control Change number
    std::array<int, PatchParameters::count> getSound() const;
    int getPatchNumber() const;
    juce::String getPatchName() const;             // name of the current sound
    Slot getSlot (int slot) const;                 // slot 0..15
    void setSlot (int slot, const Slot& contents); // as if stored on the panel; names are sent as 7-bit bytes
    int getChannel() const;                        // 1..16
    int getMode() const;
    juce::String getFirmwareVersion() const;
    UpdateState getUpdateState() const;
    juce::String getUpdateProblem() const;

    // Every message received (the last 4096 are kept), and how many arrived in all.
    std::vector<juce::MidiMessage> getReceived() const;
    int getReceivedCount() const;
    void clearReceived();

    struct Impl;

private:
    void sendFromPanel (const juce::MidiMessage& message); // channel messages go out on its channel

    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoSynthSimulator)
};
