#pragma once

#include "device/DeviceEvents.h"
#include "device/PeltoManager.h"
#include "synth/ConnectedSynth.h"

#include "settings/ProgramSettings.h"

#include <map>
#include <memory>
#include <vector>

class LocalPatchManager;

// The synths the program talks to: one ConnectedSynth per synth identity,
// made when the synth is first identified and kept until its ports are gone,
// and the device link that finds them. Every report of the link is turned
// into something about a synth, addressed by identity, never by position:
// a synth identified again is bound to its own object, whichever record it
// now has. Whoever shows the synths (the window) listens; nothing here needs it.
//
// Message thread only.
class SynthRoster final : private DeviceEvents
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A synth was identified for the first time.
        virtual void synthAdded (ConnectedSynth& synth) = 0;
        // A synth's ports are gone; it is deleted when this returns.
        virtual void synthRemoved (ConnectedSynth& synth) = 0;
        // A synth answered its handshake, new or again (after an update it is the rebooted one).
        virtual void synthIdentified (ConnectedSynth&) {}
        // Firmware transfer progress, 1 to 100 each at most once, or -1 when it failed.
        virtual void updateProgress (int) {}
    };

    // settings (may be null) keeps the synths' names and transfer settings by
    // identity. Everything given must outlive the roster.
    SynthRoster (MidiPortSystem& ports, LocalPatchManager& library, FirmwareService* firmware,
                 ProgramSettings* settings = nullptr);
    ~SynthRoster() override;

    void addListener (Listener& l) { listeners.add (&l); }
    void removeListener (Listener& l) { listeners.remove (&l); }

    PeltoManager& getManager() { return manager; }

    // At start, before anything is shown: takes the answers of the synths that
    // are there, for at most maxMs (a device that answers no handshake, such as
    // a keyboard, costs the whole wait). Their objects exist when this returns,
    // so the window opens with their tabs.
    void takeFirstAnswers (int maxMs);
    LocalPatchManager& getLibrary() { return library; }
    ProgramSettings* getSettings() const { return settings; }

    // Where every synth's backups go (the app's <data folder>/Backups); may be null.
    void setBackupStore (SynthBackupStore* store);
    SynthBackupStore* getBackupStore() const { return backupStore; }

    // One synth's end of backUpAll.
    struct BackupResult
    {
        juce::String identity;
        juce::String synthName;
        SynthPresets::BackupOutcome outcome;
    };
    // Backs up every identified synth at once, each on its own ports, into store
    // (null: each synth's own); done gets one result per synth once all ended
    // (at once, empty, when there is none).
    void backUpAll (SynthBackupStore::Reason reason, std::function<void (const std::vector<BackupResult>&)> done,
                    SynthBackupStore* store = nullptr);

    // The synths in the order they were first identified.
    int size() const { return (int)synths.size(); }
    ConnectedSynth* getSynth (int position) const;
    ConnectedSynth* findByKey (int key) const;
    ConnectedSynth* findByIdentity (const juce::String& identity) const;
    ConnectedSynth* findByDeviceIndex (int deviceIndex) const;

private:
    // DeviceEvents
    void devicesRenumbered (const juce::Array<int>& deviceIndices) override;
    void deviceIdentified (const juce::Array<int>& deviceIndices, const juce::String& typeText) override;
    void deviceRemoved (int deviceIndex) override;
    void firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                       const juce::String& latestVersion, bool updateAvailable) override;
    void updateProgress (int percent) override;

    void rebind();
    void remove (ConnectedSynth& synth);
    void renumberDefaultNames();

    LocalPatchManager& library;
    FirmwareService* const firmware;
    ProgramSettings* const settings;
    SynthBackupStore* backupStore = nullptr;
    int nextKey = 1;

    // The synths outlive the link: no record can reach one that went.
    std::vector<std::unique_ptr<ConnectedSynth>> synths;
    std::map<juce::String, ConnectedSynth*> byIdentity;
    juce::ListenerList<Listener> listeners;
    PeltoManager manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthRoster)
};
