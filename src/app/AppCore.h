#pragma once

#include "backup/SynthBackupStore.h"
#include "presets/LocalPatchManager.h"
#include "synth/SynthRoster.h"
#include "update/PeltoUpdater.h"

#include <memory>
#include <vector>

class MidiPortSystem;
class DemoController;
class PeltoSynthSimulator;

// The window-free parts of the program, made once at start: the MIDI ports
// (the system's, or virtual ones with simulated synths and a controller in demo mode), the patch
// library, the firmware updater, the program's settings file and the synths
// (SynthRoster, with the device link that finds them, which looks at the ports
// at once). The window only shows them, so this object outlives the window.
class AppCore final
{
public:
    struct Options
    {
        // > 0 plugs that many simulated synths into virtual ports instead of using the system's.
        int demoSynthCount = 0;
        // How late the simulated synths answer.
        int demoLatencyMs = 0;
        // Virtual ports even when no synth is plugged into them (a job's --demo 0).
        bool demo = false;
        // The window shows at once whether new firmware is out; a job that
        // installs none has no reason to contact the server.
        bool askFirmwareServerAtStart = true;
    };

    // dataFolder holds the PeltoApp folder; the library tells the user of a
    // rebuilt file through presentNotice.
    AppCore (const Options& options, const juce::File& dataFolder, LocalPatchManager::NoticePresenter presentNotice);
    ~AppCore();

    MidiPortSystem& getPorts() { return *ports; }
    LocalPatchManager& getPatchLibrary() { return library; }
    PeltoUpdater& getUpdater() { return updater; }
    SynthRoster& getSynths() { return *synths; }
    ProgramSettings& getSettings() { return settings; }
    // The synths' backups, in <data folder>/PeltoApp/Backups.
    SynthBackupStore& getBackups() { return backups; }

    // The simulated synths of demo mode (empty otherwise).
    const std::vector<std::unique_ptr<PeltoSynthSimulator>>& getSimulators() const { return simulators; }
    // Demo mode's controller keyboard (none otherwise), for trying MIDI learn.
    DemoController* getDemoController() { return demoController.get(); }

private:
    void plugDemoSynths (int demoSynthCount, int demoLatencyMs);

    // The synths leave their ports before the ports go.
    std::unique_ptr<MidiPortSystem> ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> simulators;
    std::unique_ptr<DemoController> demoController;
    LocalPatchManager library;
    PeltoUpdater updater;
    ProgramSettings settings;
    SynthBackupStore backups;
    // Made last: its link looks at the ports as it is made.
    std::unique_ptr<SynthRoster> synths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppCore)
};
