/*
 * Keeps one ConnectedSynth for each synth identity that the device link (manager) reports, through
 * the DeviceEvents overrides that the link calls back. deviceIdentified either makes a new synth
 * or rebinds a known one to its current device index. devicesRenumbered rebinds every synth by
 * identity, and deviceRemoved drops one. synths owns the objects in first-identified order, and
 * byIdentity points at the same objects, so every add or remove changes both and then renumbers
 * the default names.
 */
#include "synth/SynthRoster.h"

#include "console/ConsoleLog.h"

#include <algorithm>

// manager is declared after synths, byIdentity and listeners, so it is built last and destroyed
// first; the poll in the body can already report synths into members that are fully built.
SynthRoster::SynthRoster (MidiPortSystem& ports, LocalPatchManager& libraryToUse, FirmwareService* firmwareToUse,
                          ProgramSettings* settingsToUse)
    : library (libraryToUse)
    , firmware (firmwareToUse)
    , settings (settingsToUse)
    , manager (ports, *this, firmwareToUse)
{
    // Synths already there are asked at once, not at the first tick: their tabs
    // come as the window opens.
    manager.timerCallback();
}

SynthRoster::~SynthRoster()
{
    // The link goes first (the member order sees to it); the synths are told nothing more.
    listeners.clear();
}

void SynthRoster::takeFirstAnswers (int maxMs)
{
    // A negative maxMs is clamped to 0, which skips the loop but still leaves the one
    // handlePendingMessages after it.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)juce::jmax (0, maxMs);
    // Only a device that was sent a handshake and never replied holds the wait; a device that was
    // never sent one does not.
    auto waitingForAnswers = [this]
    {
        for (int i = 0; i < manager.getNumDevices(); ++i)
            if (const auto* device = manager.getDevice (i); device->handshakesSent > 0 && !device->replied)
                return true;
        return false;
    };
    while (juce::Time::getMillisecondCounter() < end)
    {
        // Messages are handled before the check, so answers that arrived during the last sleep
        // already count.
        manager.handlePendingMessages();
        if (!waitingForAnswers())
            break;
        juce::Thread::sleep (2);
    }
    // One last pass takes in anything that arrived at the deadline or after the final check.
    manager.handlePendingMessages();
}

ConnectedSynth* SynthRoster::getSynth (int position) const
{
    // Negative or too-large positions give nullptr instead of indexing out of range.
    return juce::isPositiveAndBelow (position, size()) ? synths[(size_t)position].get() : nullptr;
}

// Keys come from nextKey and are never reused, so at most one synth matches.
ConnectedSynth* SynthRoster::findByKey (int key) const
{
    for (const auto& synth : synths)
        if (synth->getKey() == key)
            return synth.get();
    return nullptr;
}

ConnectedSynth* SynthRoster::findByIdentity (const juce::String& identity) const
{
    const auto found = byIdentity.find (identity);
    return found != byIdentity.end() ? found->second : nullptr;
}

ConnectedSynth* SynthRoster::findByDeviceIndex (int deviceIndex) const
{
    // Gives nullptr both when no device has this index and when its identity has no synth yet.
    const auto* device = manager.getDevice (deviceIndex);
    return device != nullptr ? findByIdentity (device->getIdentity()) : nullptr;
}

void SynthRoster::setBackupStore (SynthBackupStore* store)
{
    backupStore = store;
    // Synths made later get the store in deviceIdentified.
    for (auto& synth : synths)
        synth->getPresets().setBackupStore (store);
}

void SynthRoster::backUpAll (SynthBackupStore::Reason reason,
                             std::function<void (const std::vector<BackupResult>&)> done, SynthBackupStore* store)
{
    // Shared by every completion callback and freed when the last of them lets go of its copy.
    struct Gathering
    {
        std::vector<BackupResult> results;
        size_t waiting = 0;
        std::function<void (const std::vector<BackupResult>&)> done;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->done = std::move (done);

    std::vector<ConnectedSynth*> chosen;
    for (auto& synth : synths)
        if (synth->hasBeenIdentified())
            chosen.push_back (synth.get());
    // Slots and the counter are set before any backUp starts, so a backup that ends inside its own
    // call finds its slot and cannot bring waiting to zero early.
    gathering->results.resize (chosen.size());
    gathering->waiting = chosen.size();
    // With no identified synth, done gets the empty vector at once.
    if (chosen.empty())
    {
        if (gathering->done)
            gathering->done (gathering->results);
        return;
    }

    for (size_t i = 0; i < chosen.size(); ++i)
    {
        gathering->results[i].identity = chosen[i]->getIdentity();
        gathering->results[i].synthName = chosen[i]->getName();
        // Each ends once (also when its synth goes); the last one to end tells.
        chosen[i]->getPresets().backUp (
            reason,
            [gathering, i] (const SynthPresets::BackupOutcome& outcome)
            {
                gathering->results[i].outcome = outcome;
                // With 3 synths waiting goes 3, 2, 1, 0, and only the third ending calls done,
                // with every slot filled.
                if (--gathering->waiting == 0 && gathering->done)
                    gathering->done (gathering->results);
            },
            store);
    }
}

//==============================================================================
void SynthRoster::deviceIdentified (const juce::Array<int>& deviceIndices, const juce::String&)
{
    // Only the last of the reported indices is used.
    const int index = deviceIndices.getLast();
    auto* device = manager.getDevice (index);
    if (device == nullptr)
        return;

    const auto identity = device->getIdentity();
    auto* synth = findByIdentity (identity);
    const bool isNew = synth == nullptr;
    if (isNew)
    {
        // The key is taken before the synth is stored, so even a removed synth's key is never
        // given again.
        auto made = std::make_unique<ConnectedSynth> (nextKey++, identity, library, firmware);
        synth = made.get();
        synth->getPresets().setBackupStore (backupStore);
        synth->getPresets().getAudition().keepSettingsIn (settings);
        if (settings != nullptr)
        {
            // Saved name and timing are restored by identity, and the callbacks write later
            // changes back under the same identity.
            synth->setUserName (settings->getSynthName (identity));
            const auto transfer = settings->getTransfer (identity);
            synth->setTransferTiming (transfer.pauseMs, transfer.answerTimeoutMs);
            synth->onUserNameChanged = [this, identity] (const juce::String& name)
            { settings->setSynthName (identity, name); };
            synth->onTransferTimingChanged = [this, identity] (int pauseMs, int answerTimeoutMs) {
                settings->setTransfer (identity, { pauseMs, answerTimeoutMs });
            };
        }
        // Stored in the map and the vector together, so a lookup by identity and by position find
        // the same object.
        byIdentity[identity] = synth;
        synths.push_back (std::move (made));
        renumberDefaultNames();
        logToConsole ("Synth " + juce::String (synth->getKey()) + " identified on device " + juce::String (index) +
                      ": " + device->inputName);
    }
    else
    {
        // The position is used for the log line only.
        const auto position =
            std::find_if (synths.begin(), synths.end(), [synth] (const auto& s) { return s.get() == synth; }) -
            synths.begin();
        logToConsole ("Updating device indicies: " + juce::String ((int)position) + " to " + juce::String (index));
    }

    // Both new and known synths are bound here, so a synth identified again follows its new device
    // index.
    synth->bind (*device, index);
    manager.bindSynth (*synth, index);
    // Listeners hear synthAdded before synthIdentified, so the synth exists for them before it is
    // reported as answering.
    if (isNew)
        listeners.call ([synth] (Listener& l) { l.synthAdded (*synth); });
    listeners.call ([synth] (Listener& l) { l.synthIdentified (*synth); });
}

void SynthRoster::devicesRenumbered (const juce::Array<int>&) { rebind(); }

void SynthRoster::rebind()
{
    // position only moves on when nothing was removed, because erase shifts the next synth into
    // the same slot.
    for (size_t position = 0; position < synths.size();)
    {
        auto& synth = *synths[position];
        if (!manager.hasDeviceWithIdentity (synth.getIdentity()))
        {
            // Its ports went while the list was rebuilt: nothing will answer for it.
            remove (synth);
            continue;
        }

        // A device with this identity is there but none is identified: the synth stays, unbound.
        const int index = manager.findIdentifiedDevice (synth.getIdentity());
        if (index < 0)
            synth.unbind();
        else if (index != synth.getDeviceIndex())
        {
            // Rebinding happens only when the index actually changed.
            synth.bind (*manager.getDevice (index), index);
            manager.bindSynth (synth, index);
        }
        ++position;
    }
}

void SynthRoster::deviceRemoved (int deviceIndex)
{
    if (auto* synth = findByDeviceIndex (deviceIndex))
        remove (*synth);
}

void SynthRoster::remove (ConnectedSynth& synth)
{
    logToConsole ("Synth " + juce::String (synth.getKey()) + " is gone: " + synth.getPortName());
    // Listeners are told while the synth still exists; the unique_ptr erase below deletes it.
    listeners.call ([&synth] (Listener& l) { l.synthRemoved (synth); });
    synth.gone();
    // The map entry goes before the vector entry, because getIdentity needs the object alive.
    byIdentity.erase (synth.getIdentity());
    synths.erase (std::find_if (synths.begin(), synths.end(), [&] (const auto& s) { return s.get() == &synth; }));
    renumberDefaultNames();
}

// With three synths the names are SYNTH, SYNTH 2, SYNTH 3; the first is never numbered.
void SynthRoster::renumberDefaultNames()
{
    // "SYNTH" alone, or numbered when there is more than one.
    for (size_t i = 0; i < synths.size(); ++i)
        synths[i]->setDefaultName (synths.size() > 1 && i > 0 ? "SYNTH " + juce::String ((int)i + 1) : "SYNTH");
}

void SynthRoster::firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                                const juce::String& latestVersion, bool updateAvailable)
{
    // Reports for an identity with no synth are dropped.
    if (auto* synth = findByIdentity (synthIdentity))
        synth->firmwareInfo (deviceVersion, latestVersion, updateAvailable);
}

void SynthRoster::updateProgress (int percent)
{
    // Progress reaches listeners unchanged, -1 included.
    listeners.call ([percent] (Listener& l) { l.updateProgress (percent); });
}
