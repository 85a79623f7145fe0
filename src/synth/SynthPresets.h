#pragma once

#include "model/SoundHistory.h"
#include "model/SynthModel.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetTransfer.h"

#include <juce_events/juce_events.h>

#include <memory>

class LocalPatchManager;

// What the PRESET page decides for one synth, without a window: the browser's
// state (PresetBrowser) and the exchanges that wait for the synth (the name
// list, a patch write, a bank send or receive), one at a time. It lives as
// long as the synth's object, so a page that closes or a synth that is being
// identified again loses nothing: a running exchange pauses while the synth
// cannot be reached and goes on from the slot it reached once it answers.
// The page draws this state and forwards the user's clicks here.
//
// Message thread only.
class SynthPresets final : private PresetTransfer::Host,
                           private PresetBrowser::Synth,
                           private SynthModel::Listener,
                           private SynthModel::ReportListener
{
public:
    // What the page hears: something it draws changed, or the selected slot did.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetsChanged() {}
        virtual void selectedSlotChanged (int slot) {}
    };

    SynthPresets (SynthModel& model, SoundHistory& history, LocalPatchManager& library);
    ~SynthPresets() override;

    void addListener (Listener& listener) { listeners.add (&listener); }
    void removeListener (Listener& listener) { listeners.remove (&listener); }

    // The browser's state, for drawing; the user's actions go to getBrowser()
    // and are followed by presetsChanged.
    PresetBrowser& getBrowser() { return browser; }
    const PresetBrowser& getBrowser() const { return browser; }
    LocalPatchManager& getLibrary() override { return library; }

    // Actions that are more than the browser's.
    void reload();
    void stepOctave (int delta);
    int getOctave() const;
    void playTestNote (bool on);
    // Something the user did: a finished exchange's last word goes.
    void userActed();

    // The running or last exchange, or nullptr.
    const PresetTransfer* getTransfer() const { return transfer.get(); }
    bool isTransferRunning() const { return transfer != nullptr && transfer->isRunning(); }
    bool isNameListComplete() const { return nameListComplete; }
    // Why a file may not be imported now, or empty.
    juce::String whyNoImport() const;

    //==============================================================================
    // What the synth's object tells of its link.

    // The synth cannot be reached for a while (it is being identified again):
    // a running exchange waits, and no answer it waits for is taken as late.
    void linkLost();
    // It answers again: a paused exchange goes on from the slot it reached.
    void linkRestored();
    // It is gone, or did not come back: a running exchange ends.
    void synthGone (const juce::String& reason);
    bool isPaused() const { return paused; }

    // Where the synth's patches go while a bank is received (not while paused).
    BankReceiver* getBankReceiver() const { return paused ? nullptr : bankReceiver; }

    static constexpr int testNote = 48;

    // How long an exchange waits for an answer (the synth's object sets it from its transfer timing).
    std::function<int()> answerWait;

private:
    // SynthModel::ReportListener and Listener
    void patchNameReceived (int slot, const juce::String& name) override;
    void patchWriteAcknowledged() override;
    void compareModeChanged (bool on) override;
    void synthIdentified() override;

    // PresetTransfer::Host
    void sendToSynth (const juce::MidiMessage& message) override;
    void sendLibraryPatch (int bank, int slot) override;
    void setBankReceiver (BankReceiver* receiver) override { bankReceiver = receiver; }
    void deviceSlotNamed (int slot, const juce::String& name) override;
    void librarySlotStored (int bank, int slot) override;
    void transferProgress (PresetTransfer& transfer) override;
    void transferEnded (PresetTransfer& transfer) override;
    int answerWaitMs() const override { return answerWait ? answerWait() : PresetTransfer::defaultAnswerTimeoutMs; }

    // PresetBrowser::Synth
    void selectedSlotChanged (int slot) override;
    void loadLibraryPatch (int bank, int slot) override { sendLibraryPatch (bank, slot); }
    void chooseSynthSlot (int slot) override;
    void soundChosen() override;
    void initialiseSound() override;
    void compareChanged (bool on, bool restoreSound) override;
    LocalPatchManager::PatchValues currentSound() const override;
    void writeSynthSlot (int slot, const juce::String& name) override;
    void sendBank (int bank) override;
    void receiveBank (int bank) override;
    juce::String transferInProgress (bool onlyHoldingTheSound) const override;

    PresetTransfer::Host& transferHost() { return *this; }
    void startTransfer (std::unique_ptr<PresetTransfer> next);
    void fetchNameList();
    void holdTheSoundWhileItRuns();
    void changed();

    SynthModel& model;
    SoundHistory& history;
    LocalPatchManager& library;
    PresetBrowser browser { library, *this };

    // The exchange in progress (or the last one), and the one before it, kept
    // until the next starts so that an exchange never goes while it is still calling out.
    std::unique_ptr<PresetTransfer> transfer, previousTransfer;
    BankReceiver* bankReceiver = nullptr;
    bool nameListComplete = false;
    bool paused = false;
    bool goingAway = false;
    juce::String heldBy; // the exchange that holds the sound, named for its undo step

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPresets)
};
