#pragma once

#include "device/DeviceSendPath.h"
#include "device/ForeignControlListener.h"
#include "device/IncomingMidiQueue.h"
#include "device/MidiTrafficTap.h"
#include "device/PortPairing.h"
#include "device/SynthIdentification.h"

#include <juce_events/juce_events.h>

#include <vector>

// Handles what the devices send. Port threads only queue their messages; the
// queue is drained here on the message thread, in arrival order, so handling a
// message never overlaps a change of the records. Each message goes where it
// belongs: handshakes and version reports to the identification, the sound and
// what the synth reports of itself to the synth's model (as typed calls, with
// the synth as their origin), patches of a bank being received to its
// receiver, and an ordinary keyboard's notes to every synth.
class IncomingMidiDispatcher final : private juce::AsyncUpdater
{
public:
    // Everything given must outlive this.
    IncomingMidiDispatcher (IncomingMidiQueue& queue, PortPairing& records, SynthIdentification& identification,
                            DeviceSendPath& sender);
    ~IncomingMidiDispatcher() override;

    // Any thread: something was queued; it is handled on the message thread soon.
    void messagesQueued() { triggerAsyncUpdate(); }

    // Nothing queued is handled any more (the link is going).
    void stop() { cancelPendingUpdate(); }

    // Handles every message queued so far, now (message thread).
    void handlePendingMessages() { handleUpdateNowIfNeeded(); }

    // Messages that arrived for a record that was gone by the time they were handled.
    int getDroppedMessageCount() const { return droppedMessages; }

    // Shown every message taken from the queue and every one passed through (null: nobody).
    void setTrafficTap (MidiTrafficTap* tap) { trafficTap = tap; }

    // Offered a controller's Control Changes before they are passed through (null: nobody).
    void setForeignControlListener (ForeignControlListener* listener) { foreignControls = listener; }

private:
    void handleAsyncUpdate() override;

    void handleMessage (int deviceIndex, const juce::MidiMessage& message);
    void handleDeviceSysEx (int deviceIndex, const juce::MidiMessage& message);
    void handlePatchDump (int deviceIndex, const juce::MidiMessage& message);
    void handlePatchName (int deviceIndex, const juce::MidiMessage& message);
    void handleChannelMessage (int deviceIndex, const juce::MidiMessage& message);
    void passThroughForeignMessage (const juce::MidiMessage& message);
    void showTraffic (MidiTrafficTap::Direction direction, const MidiDevice& device, const juce::MidiMessage& message);
    SynthModel* modelOf (int deviceIndex) const;
    SynthEndpoint* synthOf (int deviceIndex) const;

    IncomingMidiQueue& queue;
    PortPairing& records;
    SynthIdentification& identification;
    DeviceSendPath& sender;

    std::vector<IncomingMidiQueue::Entry> batch;
    int droppedMessages = 0;
    MidiTrafficTap* trafficTap = nullptr;
    ForeignControlListener* foreignControls = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IncomingMidiDispatcher)
};
