#pragma once

#include "device/DeviceEvents.h"
#include "device/DeviceSendPath.h"
#include "device/DeviceState.h"
#include "device/PortPairing.h"

#include <vector>

// What the program knows of each synth's sound, and what its tab is shown: the
// values in each record's DeviceState (current, alternate, compare mode), kept
// from what is sent and what the synth sends, and every message the tab is
// handed (DeviceEvents::deviceMessage). It is one part so that it can give way
// to a model of the sound as a whole. Message thread only.
class SoundMirror final
{
public:
    // Everything given must outlive this.
    SoundMirror (PortPairing& records, DeviceEvents& events, DeviceSendPath& sender);

    // Hands a message to the device's tab.
    void showOnTab (int deviceIndex, const juce::MidiMessage& message, int byteCount);

    // A message on its way to a synth: a patch Control Change is recorded (in the
    // alternate values while comparing), and the tab sees its own octave and sync changes.
    void messageSending (int deviceIndex, const juce::MidiMessage& message);

    // A Control Change from a synth: shown, and recorded like a sent one.
    void controlChangeReceived (int deviceIndex, const juce::MidiMessage& message);

    // A patch dump from a synth that is not being received into the library:
    // it becomes the current and the alternate sound, and is shown.
    void patchDumpReceived (int deviceIndex, int patch, const std::vector<int>& values);

    // Shows the stored values on the tab without sending anything.
    void refreshTabFromState (int deviceIndex) { showValues (deviceIndex, false); }
    void showAlternateValues (int deviceIndex) { showValues (deviceIndex, true); }

    // Shows and sends the current (or, with alternate, the alternate) values.
    void restoreDeviceValues (int deviceIndex, bool alternate);

    // Sends the "INIT" sound and shows it.
    void sendInitPatch (int deviceIndex);

    // A sound loaded from the library (already sent): it becomes both the current
    // and the alternate values, the sound COMPARE goes back to.
    void storeLoadedSound (int deviceIndex, const DeviceState::Values& values);

    void setCompareMode (int deviceIndex, bool on);
    bool isInCompareMode (int deviceIndex) const;

private:
    void showValues (int deviceIndex, bool alternate);
    DeviceState* stateOf (int deviceIndex) const;

    PortPairing& records;
    DeviceEvents& events;
    DeviceSendPath& sender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundMirror)
};
