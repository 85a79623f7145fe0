#pragma once

#include "device/DeviceChannelControl.h"
#include "device/FirmwareService.h"
#include "device/MidiDevice.h"
#include "device/SynthEndpoint.h"
#include "model/SoundHistory.h"
#include "model/SoundMaker.h"
#include "model/SynthModel.h"
#include "synth/SynthFirmwareCheck.h"
#include "synth/SynthPresets.h"
#include "synth/SynthTransferTiming.h"

#include <juce_events/juce_events.h>

#include <deque>

class LocalPatchManager;

// The program's one object of one synth, made when the synth is first
// identified and kept until its ports are gone: its sound (the model), the
// sound's history, the PRESET page's state and exchanges, its channel, firmware
// and name. The device link binds it to the synth's current record by identity
// each time the synth is identified; while the synth is being identified again
// (any change of the port list makes that happen) it is unbound, and nothing
// is lost meanwhile: what is sent waits and reaches the synth once it answers,
// in order and once, and a running exchange waits and goes on.
//
// It needs no window: the window makes a tab for it that only shows it.
// Message thread only.
class ConnectedSynth final : public SynthEndpoint,
                             public DeviceChannelControl,
                             public SynthFirmwareCheck,
                             public SynthTransferTiming,
                             private SynthModel::Link,
                             private juce::Timer
{
public:
    // What the window shows of the synth itself (its sound has the model's listeners).
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void synthRenamed() {}
        virtual void firmwareInfoChanged() {}
        virtual void linkChanged() {}
    };

    static constexpr int maxPauseMs = 500, minAnswerTimeoutMs = 1000, maxAnswerTimeoutMs = 30000;

    // How long a synth being identified again may take before a waiting exchange gives up.
    static constexpr int reidentificationTimeoutMs = 10000;
    // Messages kept for the synth while it is being identified again; beyond this the oldest go.
    static constexpr size_t maxWaitingMessages = 4096;

    // key: a number that names the synth for as long as the program runs (tabs, logs).
    ConnectedSynth (int key, const juce::String& identity, LocalPatchManager& library, FirmwareService* firmware);
    ~ConnectedSynth() override;

    int getKey() const { return key; }
    const juce::String& getIdentity() const { return identity; }

    SynthModel& getModel() override { return model; }
    SoundHistory& getHistory() { return history; }
    SynthPresets& getPresets() { return presets; }
    // MUTATE, RANDOM, BLEND and the locks they keep, for this synth alone.
    SoundMaker& getSoundMaker() { return soundMaker; }
    LocalPatchManager& getLibrary() { return library; }

    void addListener (Listener& l) { listeners.add (&l); }
    void removeListener (Listener& l) { listeners.remove (&l); }

    //==============================================================================
    // The synth's name: the user's, or the caption the program gives it.
    juce::String getName() const { return userName.isNotEmpty() ? userName : defaultName; }
    const juce::String& getUserName() const { return userName; }
    void setDefaultName (const juce::String& name);
    // Empty: the program's caption again. Cut to a tab's length and made printable.
    void setUserName (const juce::String& name);
    // The roster keeps names in the settings file.
    std::function<void (const juce::String& name)> onUserNameChanged;
    static juce::String cleanName (const juce::String& name);

    // The port it is on, for people (tooltips).
    const juce::String& getPortName() const { return portName; }

    //==============================================================================
    // Channel: DeviceChannelControl. Shown at once; told to the synth now or, while
    // it is being identified again, as soon as it answers.
    void changeDeviceChannel (int channel) override;

    // Transfer timing for slow MIDI interfaces: a pause between the messages sent
    // (0..500 ms; 0 sends at once) and how long an exchange waits for an answer
    // (1..30 s). Kept by the roster in the settings file.
    void setTransferTiming (int pauseMs, int answerTimeoutMs) override;
    int getPauseMs() const override { return pauseMs; }
    int getAnswerTimeoutMs() const override { return answerTimeoutMs; }
    std::function<void (int pauseMs, int answerTimeoutMs)> onTransferTimingChanged;

    // Firmware: what the link or the updater reported, and the question to the server.
    void firmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion, bool updateAvailable);
    const juce::String& getLatestFirmwareVersion() const { return latestFirmware; }
    bool isUpdateAvailable() const { return updateAvailable; }
    // Asks the server; the answer comes back to this synth through firmwareInfo.
    void requestFirmwareInfo() override;
    bool isFirmwareServerReachable() const override { return firmware != nullptr && firmware->isServerReachable(); }
    FirmwareService* getFirmwareService() const { return firmware; }

    //==============================================================================
    // The link's side.
    void bind (MidiDevice& record, int deviceIndex);
    void unbind();
    // The synth's ports are gone: whatever waits for it ends.
    void gone();
    bool isBound() const { return record != nullptr; }
    int getDeviceIndex() const { return record != nullptr ? deviceIndex : -1; }
    bool hasBeenIdentified() const { return identifiedOnce; }
    size_t getWaitingMessageCount() const { return waiting.size(); }

    // SynthEndpoint
    BankReceiver* getBankReceiver() override { return presets.getBankReceiver(); }
    void soundReported (int slot, const std::vector<int>& values) override;
    void identificationCompleted() override;

private:
    // SynthModel::Link
    void sendToSynth (const juce::MidiMessage& message) override;
    void timerCallback() override;

    struct Waiting
    {
        juce::MidiMessage message;
        int channelAfter = 0; // a channel change: the synth listens there once it has this
    };
    void send (const Waiting& item);
    void sendNow (MidiDevice& device, const Waiting& item);
    void sendPaced();
    // How long an exchange waits for an answer to what it sends now: what is still
    // to go out at the pause, then the answer time-out.
    int answerWaitMs() const;

    // Spaces the messages when a pause is set.
    struct Pacer final : juce::Timer
    {
        explicit Pacer (ConnectedSynth& s)
            : synth (s)
        {
        }
        void timerCallback() override { synth.sendPaced(); }
        ConnectedSynth& synth;
    };

    const int key;
    const juce::String identity;
    LocalPatchManager& library;
    FirmwareService* const firmware;

    SynthModel model;
    SoundHistory history { model };
    SynthPresets presets { model, history, library, identity };
    // Its locks last while the synth's object does, not across runs: a lock is part of a
    // session of mutating, and one found again days later would quietly hold a parameter still.
    SoundMaker soundMaker { model, history, [this] { return pauseMs; } };

    juce::WeakReference<MidiDevice> record;
    int deviceIndex = -1;
    juce::String portName;
    std::deque<Waiting> waiting;
    std::deque<Waiting> paced; // bound, but waiting for the pause between messages
    Pacer pacer { *this };
    int pauseMs = 0;
    int answerTimeoutMs = PresetTransfer::defaultAnswerTimeoutMs;

    bool identifiedOnce = false;
    bool reportPending = false; // bound again, its sound report still to come
    juce::String defaultName { "SYNTH" }, userName;
    juce::String latestFirmware;
    bool updateAvailable = false;

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectedSynth)
};
