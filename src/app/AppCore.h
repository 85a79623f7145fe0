#pragma once

#include "presets/LocalPatchManager.h"
#include "update/PeltoUpdater.h"

#include <memory>
#include <vector>

class MidiPortSystem;
class PeltoSynthSimulator;

// The window-free parts of the program, made once at start: the MIDI ports
// (the system's, or virtual ones with simulated synths in demo mode), the patch
// library and the firmware updater. The window's device manager borrows them,
// so this object outlives the window.
class AppCore final
{
public:
    // demoSynthCount > 0 plugs that many simulated synths into virtual ports
    // instead of using the system's. dataFolder holds the PeltoApp folder; the
    // library tells the user of a rebuilt file through presentNotice.
    AppCore (int demoSynthCount, const juce::File& dataFolder, LocalPatchManager::NoticePresenter presentNotice);
    ~AppCore();

    MidiPortSystem& getPorts() { return *ports; }
    LocalPatchManager& getPatchLibrary() { return library; }
    PeltoUpdater& getUpdater() { return updater; }

    // The simulated synths of demo mode (empty otherwise).
    const std::vector<std::unique_ptr<PeltoSynthSimulator>>& getSimulators() const { return simulators; }

private:
    // The synths leave their ports before the ports go.
    std::unique_ptr<MidiPortSystem> ports;
    std::vector<std::unique_ptr<PeltoSynthSimulator>> simulators;
    LocalPatchManager library;
    PeltoUpdater updater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppCore)
};
