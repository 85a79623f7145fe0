/*
 * Keeps each record's DeviceState in step with the Control Changes sent to and received from a
 * synth and with its patch dumps, and hands the tab the messages that show those values. Records
 * are looked up by index through PortPairing on every call, so an index past the end or a record
 * without a state makes most methods do nothing. While compare mode is on, changes go into the
 * alternate values instead of the current ones. Values are sent out through DeviceSendPath.
 */
#include "device/SoundMirror.h"

#include "model/SynthParameterMap.h"
#include "device/PeltoProtocol.h"

namespace
{
// A Control Change is three bytes (status, controller, value); every message shown here is one.
constexpr int channelMessageByteCount = 3;
} // namespace

SoundMirror::SoundMirror (PortPairing& recordsToUse, DeviceEvents& eventsToUse, DeviceSendPath& senderToUse)
    : records (recordsToUse)
    , events (eventsToUse)
    , sender (senderToUse)
{
}

// Null for an index outside the records (getDevice checks the range) or for a record that has no
// state yet.
DeviceState* SoundMirror::stateOf (int deviceIndex) const
{
    auto* device = records.getDevice (deviceIndex);
    return device != nullptr ? device->state.get() : nullptr;
}

void SoundMirror::showOnTab (int deviceIndex, const juce::MidiMessage& message, int byteCount)
{
    events.deviceMessage (deviceIndex, message, byteCount);
}

void SoundMirror::messageSending (int deviceIndex, const juce::MidiMessage& message)
{
    const auto* device = records.getDevice (deviceIndex);
    // Only a synth-model record with a state keeps values; every other message goes out
    // unrecorded.
    if (device == nullptr || device->model != PeltoProtocol::modelSynth || device->state == nullptr ||
        !message.isController())
        return;

    const int controller = message.getControllerNumber();
    // Negative for a controller that is not a patch parameter, which has no place in the stored
    // values.
    const int position = PatchParameters::positionOf (controller);
    if (position < 0)
        return;

    auto& state = *device->state;
    DeviceState::write (state.compareMode ? state.alternateValues : state.values, position,
                        message.getControllerValue());

    // The tab sees its own change to these two parameters.
    if (PeltoProtocol::isEchoedController (controller))
        showOnTab (deviceIndex, message, channelMessageByteCount);
}

void SoundMirror::controlChangeReceived (int deviceIndex, const juce::MidiMessage& message)
{
    // Unlike a sent message, the model is not checked: any record with a state is shown the change
    // and records it.
    auto* state = stateOf (deviceIndex);
    if (state == nullptr)
        return;
    showOnTab (deviceIndex, message, channelMessageByteCount);
    const int position = PatchParameters::positionOf (message.getControllerNumber());
    DeviceState::write (state->compareMode ? state->alternateValues : state->values, position,
                        message.getControllerValue());
}

void SoundMirror::patchDumpReceived (int deviceIndex, int patch, const std::vector<int>& values)
{
    auto& state = *stateOf (deviceIndex);
    state.patchNumber = patch;
    // Each value goes to its list position in both sets, so compare mode afterwards starts from
    // the dumped sound.
    for (size_t i = 0; i < values.size(); ++i)
    {
        DeviceState::write (state.values, (int)i, values[i]);
        DeviceState::write (state.alternateValues, (int)i, values[i]);
    }
    refreshTabFromState (deviceIndex);
}

void SoundMirror::showValues (int deviceIndex, bool alternate)
{
    const auto* state = stateOf (deviceIndex);
    if (state == nullptr)
        return;

    // A copy of the chosen set; each parameter is rebuilt as a Control Change in
    // patchParameterList order.
    const auto values = alternate ? state->alternateValues : state->values;
    for (int i = 0; i < PatchParameters::count; ++i)
        showOnTab (deviceIndex,
                   PeltoProtocol::controlChange (PatchParameters::patchParameterList[(size_t)i],
                                                 DeviceState::read (values, i)),
                   channelMessageByteCount);
}

void SoundMirror::restoreDeviceValues (int deviceIndex, bool alternate)
{
    const auto* state = stateOf (deviceIndex);
    if (state == nullptr)
        return;

    // The tab is shown the values first, then the same set is sent.
    showValues (deviceIndex, alternate);

    // Sending records each value again; a copy keeps the list being sent unchanged.
    const auto values = alternate ? state->alternateValues : state->values;
    for (int i = 0; i < PatchParameters::count; ++i)
        sender.sendToDevice (deviceIndex, PeltoProtocol::controlChange (PatchParameters::patchParameterList[(size_t)i],
                                                                        DeviceState::read (values, i)));
}

void SoundMirror::sendInitPatch (int deviceIndex)
{
    for (int i = 0; i < PatchParameters::count; ++i)
    {
        const auto message = PeltoProtocol::controlChange (PatchParameters::patchParameterList[(size_t)i],
                                                           PatchParameters::initialPatchValues[(size_t)i]);
        // Sent, then shown, one parameter at a time; no record is looked up here.
        sender.sendToDevice (deviceIndex, message);
        showOnTab (deviceIndex, message, channelMessageByteCount);
    }
}

void SoundMirror::storeLoadedSound (int deviceIndex, const DeviceState::Values& values)
{
    // Both sets become the loaded sound; an unknown index is ignored.
    if (auto* state = stateOf (deviceIndex))
        state->values = state->alternateValues = values;
}

void SoundMirror::setCompareMode (int deviceIndex, bool on)
{
    if (auto* state = stateOf (deviceIndex))
        state->compareMode = on;
}

bool SoundMirror::isInCompareMode (int deviceIndex) const
{
    // False for an unknown index or a record without a state.
    const auto* state = stateOf (deviceIndex);
    return state != nullptr && state->compareMode;
}
