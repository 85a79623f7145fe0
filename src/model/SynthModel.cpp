/*
 * Holds every controller's current value and routes each change through one path: check, store,
 * send through the link unless the synth or an outside keyboard made it, then tell parameter
 * listeners and general listeners, skipping the origin. Two patch sets exist: the one in values,
 * which plays now, and otherSet, which is the stored sound or, while comparing, the edited one.
 * COMPARE swaps them by applying the other set. Nested steps are counted so that only the
 * outermost begin and end reach listeners. Reports from the synth go to a separate report listener
 * list and change no sound.
 */
#include "model/SynthModel.h"

namespace
{
// Stands for the synth as the origin of its own changes; it is never told anything.
const SynthModel::Listener synthTag;
// The addresses of these two objects, not their contents, serve as origins. Neither is ever added
// to a list, so excluding one excludes no listener.
const SynthModel::Listener keyboardTag;

// Channel messages are built on channel nibble 0; the link puts the synth's channel in.
constexpr int buildChannel = 1;
// The largest 14-bit pitch wheel value.
constexpr int pitchBendMax = 16383;

// The lists take no const listeners; an origin is only compared, never called.
SynthModel::Listener* excluded (SynthModel::Origin origin) { return const_cast<SynthModel::Listener*> (origin); }
} // namespace

const SynthModel::Origin SynthModel::fromSynth = &synthTag;
const SynthModel::Origin SynthModel::fromKeyboard = &keyboardTag;

SynthModel::SynthModel()
{
    // Every controller starts at its default. otherSet then copies that patch, so the stored and
    // edited sounds start equal and no differences show.
    for (int controller = 0; controller < SynthParameterMap::controllerCount; ++controller)
        values[(size_t)controller] = SynthParameterMap::defaultValue (controller);
    otherSet = getPatch();
}

SynthModel::~SynthModel() = default;

//==============================================================================
void SynthModel::addListener (Listener& listener) { listeners.add (&listener); }

void SynthModel::removeListener (Listener& listener) { listeners.remove (&listener); }

void SynthModel::addParameterListener (int controller, Listener& listener)
{
    // A controller outside the map is ignored, for adding and removing alike, so it never indexes
    // past the array.
    if (SynthParameterMap::isController (controller))
        parameterListeners[(size_t)controller].add (&listener);
}

void SynthModel::removeParameterListener (int controller, Listener& listener)
{
    if (SynthParameterMap::isController (controller))
        parameterListeners[(size_t)controller].remove (&listener);
}

// juce::ListenerList copes with a listener that goes (a page closing) while it is told.
template <typename Call> void SynthModel::tellAllBut (Origin origin, Call&& call)
{
    listeners.callExcluding (excluded (origin), call);
}

void SynthModel::tellDifferencesChanged()
{
    // Every parameter listener is told as well, with no origin to skip.
    tellAllBut (fromProgram, [] (Listener& l) { l.differencesChanged(); });
    for (auto& watching : parameterListeners)
        watching.call ([] (Listener& l) { l.differencesChanged(); });
}

void SynthModel::send (const juce::MidiMessage& message, Origin origin)
{
    // fromProgram and any page origin are sent; the synth's own changes and another device's
    // playing are not echoed. With no link set, nothing goes out.
    if (origin != fromSynth && origin != fromKeyboard && link != nullptr)
        link->sendToSynth (message);
}

//==============================================================================
void SynthModel::set (int controller, int value, Origin origin)
{
    if (!SynthParameterMap::isController (controller) || !SynthParameterMap::isDataByte (value))
        return;

    // The synth asks for the editor's volume by sending none; the editor's volume stays and goes back.
    if (origin == fromSynth && controller == SynthCC::volume && value == SynthParameterMap::volumeRequestValue)
    {
        // Sent as fromProgram because fromSynth would block the send. No listener is told, since
        // nothing changed.
        send (juce::MidiMessage::controllerEvent (buildChannel, controller, values[(size_t)controller]), fromProgram);
        return;
    }

    // Stored before anyone is told, so a listener calling get() sees the new value. Listeners are
    // told even when the value equals the old one.
    values[(size_t)controller] = value;
    send (juce::MidiMessage::controllerEvent (buildChannel, controller, value), origin);

    const auto tell = [=] (Listener& l) { l.parameterChanged (controller, value); };
    // Listeners of this one controller hear first, then the general ones; the origin is skipped in
    // both.
    parameterListeners[(size_t)controller].callExcluding (excluded (origin), tell);
    tellAllBut (origin, tell);
}

int SynthModel::get (int controller) const
{
    // A controller outside the map reads as 0.
    return SynthParameterMap::isController (controller) ? values[(size_t)controller] : 0;
}

void SynthModel::playNote (int note, int velocity, bool on, Origin origin)
{
    if (!SynthParameterMap::isDataByte (note) || !SynthParameterMap::isDataByte (velocity))
        return;
    send (on ? juce::MidiMessage::noteOn (buildChannel, note, (juce::uint8)velocity)
             : juce::MidiMessage::noteOff (buildChannel, note, (juce::uint8)velocity),
          origin);
    tellAllBut (origin, [=] (Listener& l) { l.noteChanged (note, velocity, on); });
}

void SynthModel::setPitchBend (int value, Origin origin)
{
    if (value < 0 || value > pitchBendMax)
        return;
    send (juce::MidiMessage::pitchWheel (buildChannel, value), origin);
    tellAllBut (origin, [=] (Listener& l) { l.pitchBendChanged (value); });
}

//==============================================================================
SynthModel::PatchValues SynthModel::getPatch() const
{
    PatchValues patch {};
    for (int i = 0; i < PatchParameters::count; ++i)
        patch[(size_t)i] = values[(size_t)PatchParameters::patchParameterList[(size_t)i]];
    return patch;
}

// While comparing, the stored sound plays and the edited one waits in otherSet; otherwise it is
// the reverse.
SynthModel::PatchValues SynthModel::getEditedPatch() const { return comparing ? otherSet : getPatch(); }

SynthModel::PatchValues SynthModel::getStoredPatch() const { return comparing ? getPatch() : otherSet; }

std::vector<SynthModel::Difference> SynthModel::getDifferences() const
{
    const auto edited = getEditedPatch();
    const auto storedPatch = getStoredPatch();
    std::vector<Difference> differences;
    for (size_t i = 0; i < edited.size(); ++i)
        if (edited[i] != storedPatch[i])
            differences.push_back ({ PatchParameters::patchParameterList[i], storedPatch[i], edited[i] });
    return differences;
}

bool SynthModel::differsFromStored (int controller) const
{
    const int position = PatchParameters::positionOf (controller);
    // A controller outside the patch has position -1 and never differs.
    if (position < 0)
        return false;
    return getEditedPatch()[(size_t)position] != getStoredPatch()[(size_t)position];
}

void SynthModel::applyPatch (const PatchValues& patch, Origin origin)
{
    for (int i = 0; i < PatchParameters::count; ++i)
        set (PatchParameters::patchParameterList[(size_t)i], juce::jlimit (0, 127, patch[(size_t)i]), origin);
}

void SynthModel::loadPatch (const PatchValues& patch, bool storedToo, Origin origin)
{
    applyPatch (patch, origin);
    if (storedToo)
    {
        // Copied after applying, so otherSet holds exactly the values now stored and the
        // differences are empty.
        otherSet = getPatch();
        tellDifferencesChanged();
    }
}

void SynthModel::receivePatchDump (int slot, const std::vector<int>& dump)
{
    // The step name counts slots from 1; every change below belongs to this one step.
    const ScopedStep step (*this, "SYNTH PATCH " + juce::String (slot + 1));
    auto patch = getPatch();
    for (size_t i = 0; i < std::min (dump.size(), patch.size()); ++i)
        patch[i] = dump[i];
    setPatchSlot (slot, fromSynth);
    applyPatch (patch, fromSynth);
    // Copying the applied values leaves getDifferences empty until the next edit.
    otherSet = getPatch();
    tellDifferencesChanged();
}

void SynthModel::setCompareMode (bool on, Origin origin)
{
    // Asking for the state already held does nothing, so no step or message is made.
    if (on == comparing)
        return;
    const ScopedStep step (*this, on ? "COMPARE ON" : "COMPARE OFF");
    // comparing flips before the other set is applied, so listeners reacting to the applied values
    // already see getEditedPatch and getStoredPatch swapped.
    comparing = on;
    const auto nowPlaying = otherSet;
    otherSet = getPatch();
    tellAllBut (origin, [=] (Listener& l) { l.compareModeChanged (on); });
    // Applied as fromProgram, so every value is sent and every listener is told, including the one
    // that switched COMPARE.
    applyPatch (nowPlaying, fromProgram);
    tellDifferencesChanged();
}

void SynthModel::showDifferences (bool shouldShow)
{
    if (shouldShow == differencesRequested)
        return;
    differencesRequested = shouldShow;
    tellDifferencesChanged();
}

void SynthModel::stopComparing (Origin origin)
{
    if (!comparing)
        return;
    comparing = false;
    // The stored sound that plays becomes otherSet too, so both sets are equal and the edits that
    // waited in otherSet are gone.
    otherSet = getPatch();
    tellAllBut (origin, [] (Listener& l) { l.compareModeChanged (false); });
    tellDifferencesChanged();
}

//==============================================================================
void SynthModel::beginStep (const juce::String& name)
{
    // Only depth 0 to 1 begins a step and only 1 to 0 ends one; an inner step's name is never
    // told.
    if (stepDepth++ == 0)
        tellAllBut (fromProgram, [&] (Listener& l) { l.stepBegan (name); });
}

void SynthModel::endStep()
{
    jassert (stepDepth > 0);
    // The depth never drops below 0, even where the assertion is compiled out.
    if (stepDepth > 0 && --stepDepth == 0)
        tellAllBut (fromProgram, [] (Listener& l) { l.stepEnded(); });
}

//==============================================================================
void SynthModel::patchNameReceived (int slot, const juce::String& name)
{
    // Names for other slots are passed on to report listeners but not kept.
    if (slot == patchSlot)
        patchName = name;
    reportListeners.call ([&] (ReportListener& l) { l.patchNameReceived (slot, name); });
}

void SynthModel::modeReported (int mode)
{
    reportListeners.call ([=] (ReportListener& l) { l.modeReported (mode); });
}

void SynthModel::setChannel (int newChannel)
{
    if (newChannel < 1 || newChannel > 16)
        return;
    channel = newChannel;
    reportListeners.call ([=] (ReportListener& l) { l.channelReported (newChannel); });
}

void SynthModel::setPatchSlot (int slot, Origin origin)
{
    patchSlot = slot;
    reportListeners.call ([=] (ReportListener& l) { l.patchSlotChanged (slot); });
}

void SynthModel::setFirmwareVersion (const juce::String& version)
{
    firmwareVersion = version;
    reportListeners.call ([&] (ReportListener& l) { l.firmwareVersionChanged (version); });
}

void SynthModel::patchWriteAcknowledged()
{
    reportListeners.call ([] (ReportListener& l) { l.patchWriteAcknowledged(); });
}

void SynthModel::synthIdentified()
{
    reportListeners.call ([] (ReportListener& l) { l.synthIdentified(); });
}
