#include "synth/ConnectedSynth.h"

#include "console/ConsoleLog.h"
#include "device/PeltoProtocol.h"

namespace
{
constexpr int maxNameLength = 24; // what a tab button and the SETTINGS field show whole
} // namespace

ConnectedSynth::ConnectedSynth (int keyToUse, const juce::String& identityToUse, LocalPatchManager& libraryToUse,
                                FirmwareService* firmwareToUse)
    : key (keyToUse)
    , identity (identityToUse)
    , library (libraryToUse)
    , firmware (firmwareToUse)
{
    model.setLink (this);
    presets.answerWait = [this] { return answerWaitMs(); };
}

ConnectedSynth::~ConnectedSynth()
{
    stopTimer();
    pacer.stopTimer();
    model.setLink (nullptr);
}

//==============================================================================
juce::String ConnectedSynth::cleanName (const juce::String& name)
{
    juce::String clean;
    for (auto c = name.getCharPointer(); !c.isEmpty() && clean.length() < maxNameLength;)
    {
        const auto character = c.getAndAdvance();
        clean += character >= 0x20 && character != 0x7F ? character : (juce::juce_wchar)' ';
    }
    return clean.trim().toUpperCase();
}

void ConnectedSynth::setDefaultName (const juce::String& name)
{
    if (name == defaultName)
        return;
    defaultName = name;
    if (userName.isEmpty())
        listeners.call ([] (Listener& l) { l.synthRenamed(); });
}

void ConnectedSynth::setUserName (const juce::String& name)
{
    const auto clean = cleanName (name);
    if (clean == userName)
        return;
    userName = clean;
    if (onUserNameChanged)
        onUserNameChanged (userName);
    listeners.call ([] (Listener& l) { l.synthRenamed(); });
}

//==============================================================================
void ConnectedSynth::changeDeviceChannel (int channel)
{
    if (!PeltoProtocol::isValidChannel (channel))
    {
        logToConsole ("Ignored MIDI channel " + juce::String (channel) + " for " + getName() +
                      ": channels are 1 to 16");
        return;
    }
    logToConsole ("Setting synth " + juce::String (getDeviceIndex()) + " MIDI Channel: " + juce::String (channel));
    model.setChannel (channel);
    send ({ PeltoProtocol::setChannel (channel), channel });
}

void ConnectedSynth::setTransferTiming (int pause, int timeout)
{
    pause = juce::jlimit (0, maxPauseMs, pause);
    timeout = juce::jlimit (minAnswerTimeoutMs, maxAnswerTimeoutMs, timeout);
    if (pause == pauseMs && timeout == answerTimeoutMs)
        return;
    pauseMs = pause;
    answerTimeoutMs = timeout;
    if (onTransferTimingChanged)
        onTransferTimingChanged (pauseMs, answerTimeoutMs);
}

int ConnectedSynth::answerWaitMs() const { return answerTimeoutMs + (int)paced.size() * pauseMs; }

void ConnectedSynth::firmwareInfo (const juce::String& deviceVersion, const juce::String& latestVersion, bool available)
{
    model.setFirmwareVersion (deviceVersion);
    latestFirmware = latestVersion;
    updateAvailable = available;
    listeners.call ([] (Listener& l) { l.firmwareInfoChanged(); });
}

void ConnectedSynth::requestFirmwareInfo()
{
    if (firmware != nullptr)
        firmware->requestFirmwareInfo (identity, model.getFirmwareVersion());
}

//==============================================================================
// Sending

void ConnectedSynth::sendToSynth (const juce::MidiMessage& message) { send ({ message, 0 }); }

void ConnectedSynth::send (const Waiting& item)
{
    if (auto* device = record.get())
    {
        // A slow interface drops bytes of messages that come too close: they go one a pause.
        if (pauseMs > 0 && (!paced.empty() || pacer.isTimerRunning()))
        {
            paced.push_back (item);
            return;
        }
        sendNow (*device, item);
        if (pauseMs > 0)
            pacer.startTimer (pauseMs);
        return;
    }

    // Being identified again: kept for the synth, in order.
    if (waiting.size() >= maxWaitingMessages)
    {
        waiting.pop_front();
        logToConsole ("More than " + juce::String ((int)maxWaitingMessages) + " messages waited for " + getName() +
                      ": the oldest was dropped");
    }
    waiting.push_back (item);
}

void ConnectedSynth::sendNow (MidiDevice& device, const Waiting& item)
{
    device.send (item.message, deviceIndex);
    if (item.channelAfter > 0)
        device.channel = item.channelAfter;
}

void ConnectedSynth::sendPaced()
{
    auto* device = record.get();
    if (paced.empty() || device == nullptr)
    {
        pacer.stopTimer();
        // Unbound meanwhile: what was to go waits for the synth with the rest, in order.
        if (device == nullptr)
            while (!paced.empty())
            {
                waiting.push_front (paced.back());
                paced.pop_back();
            }
        return;
    }
    sendNow (*device, paced.front());
    paced.pop_front();
}

//==============================================================================
// The link

void ConnectedSynth::bind (MidiDevice& device, int index)
{
    stopTimer();
    if (record == &device)
    {
        // Only renumbered.
        deviceIndex = index;
        return;
    }
    const bool again = identifiedOnce;
    record = &device;
    deviceIndex = index;
    portName = device.inputName;

    // The new record knows nothing of the synth yet: it sends on the channel the
    // synth listens on, which this object knows since its first identification.
    if (again)
        device.channel = model.getChannel();

    // What waited reaches the synth before anything else is asked of it.
    auto kept = std::move (waiting);
    waiting.clear();
    if (!kept.empty())
        logToConsole ("Sending " + juce::String ((int)kept.size()) + " message(s) kept for " + getName() +
                      " while it was identified again");
    for (const auto& item : kept)
        send (item);

    reportPending = again;
    listeners.call ([] (Listener& l) { l.linkChanged(); });
}

void ConnectedSynth::unbind()
{
    // The record may be gone already (its weak reference cleared): the link was still lost.
    if (deviceIndex < 0)
        return;
    record = nullptr;
    deviceIndex = -1;
    presets.linkLost();
    startTimer (reidentificationTimeoutMs);
    listeners.call ([] (Listener& l) { l.linkChanged(); });
}

void ConnectedSynth::timerCallback()
{
    stopTimer();
    if (record != nullptr)
        return;
    logToConsole (getName() + " did not answer again within " + juce::String (reidentificationTimeoutMs / 1000) + " s");
    presets.synthGone ("the synth did not answer again within " + juce::String (reidentificationTimeoutMs / 1000) +
                       " s");
}

void ConnectedSynth::gone()
{
    stopTimer();
    record = nullptr;
    deviceIndex = -1;
    pacer.stopTimer();
    paced.clear();
    waiting.clear();
    presets.synthGone ("the synth was unplugged");
}

void ConnectedSynth::soundReported (int slot, const std::vector<int>& values)
{
    if (!identifiedOnce)
    {
        // The sound the synth has when it is first identified is where its history starts.
        model.receivePatchDump (slot, values);
        history.startHere();
        return;
    }

    if (!reportPending)
    {
        model.receivePatchDump (slot, values);
        return;
    }

    // Identified again: the program's sound stands (what waited has reached the
    // synth by now); only what the synth changed meanwhile is taken, as a knob
    // turned on it would be, and COMPARE's stored sound stays.
    model.setPatchSlot (slot, SynthModel::fromSynth);
    for (size_t i = 0; i < values.size() && i < (size_t)PatchParameters::count; ++i)
    {
        const int controller = PatchParameters::patchParameterList[i];
        if (model.get (controller) != values[i])
            model.set (controller, values[i], SynthModel::fromSynth);
    }
}

void ConnectedSynth::identificationCompleted()
{
    const bool first = !identifiedOnce;
    identifiedOnce = true;
    reportPending = false;
    if (first)
        history.startHere();
    model.synthIdentified();
    presets.linkRestored();
}
