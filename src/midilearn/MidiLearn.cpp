/*
 * Keeps the controller-to-parameter mappings and at most one pending learn. foreignControlChange
 * either completes the learn, through learned, the optional move question and place, or passes
 * mapped CC values to drive. drive opens one model step per model, port and controller, and
 * checkWaits closes each step after gestureEndMs without movement and ends a learn after
 * learnTimeoutMs. Every change to the mappings or to the learning state is reported through
 * changed, which calls onChange.
 */
#include "midilearn/MidiLearn.h"

#include "console/ConsoleLog.h"
#include "model/SynthParameterMap.h"

namespace
{
// Period of checkWaits, so a timeout or gesture end is noticed up to about 100 ms late.
constexpr int checkIntervalMs = 100;
}

MidiLearn::MidiLearn (ModelFinder finder, Clock clockToUse)
    : findModel (std::move (finder))
    , clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
    if (!clockToUse)
        startTimer (checkIntervalMs);
}

MidiLearn::~MidiLearn()
{
    // The timer stops first so checkWaits cannot run during teardown; then every open gesture gets
    // its endStep, if its model still exists.
    stopTimer();
    for (auto& gesture : gestures)
        endGesture (gesture);
}

void MidiLearn::startLearning (const juce::String& synthIdentity, int parameter)
{
    // A new learn replaces any pending one and restarts the timeout from now.
    learning = Learning { synthIdentity, parameter, clock() };
    logToConsole ("MIDI learn: waiting for a controller for " + SynthParameterMap::displayName (parameter));
    changed();
}

void MidiLearn::cancelLearning()
{
    // Cancelling when nothing is being learned does nothing and does not call onChange.
    if (!learning)
        return;
    learning.reset();
    logToConsole ("MIDI learn cancelled");
    changed();
}

bool MidiLearn::isLearning (const juce::String& synthIdentity, int parameter) const
{
    return learning && learning->synth == synthIdentity && learning->parameter == parameter;
}

void MidiLearn::forget (const juce::String& synthIdentity, int parameter)
{
    // The size is compared so that onChange fires only when something was removed.
    const auto before = mappings.size();
    mappings.erase (std::remove_if (mappings.begin(), mappings.end(),
                                    [&] (const MidiLearnMapping& m)
                                    { return m.synth == synthIdentity && m.parameter == parameter; }),
                    mappings.end());
    if (mappings.size() != before)
        changed();
}

void MidiLearn::setMode (const juce::String& synthIdentity, int parameter, MidiLearnMapping::Mode mode)
{
    // onChange fires once for each matching mapping whose mode really changed.
    for (auto& mapping : mappings)
        if (mapping.synth == synthIdentity && mapping.parameter == parameter && mapping.mode != mode)
        {
            mapping.mode = mode;
            changed();
        }
}

// The pointer points into the vector and is invalidated by any later change to the mappings.
const MidiLearnMapping* MidiLearn::findMapping (const juce::String& synthIdentity, int parameter) const
{
    for (const auto& mapping : mappings)
        if (mapping.synth == synthIdentity && mapping.parameter == parameter)
            return &mapping;
    return nullptr;
}

// Taken as given: no duplicate check and no onChange.
void MidiLearn::setMappings (std::vector<MidiLearnMapping> newMappings) { mappings = std::move (newMappings); }

//==============================================================================
bool MidiLearn::foreignControlChange (const juce::String& port, const juce::MidiMessage& message)
{
    // Returning false leaves non-controller messages to other listeners.
    if (!message.isController())
        return false;
    const int controller = message.getControllerNumber();

    // While learning, the next CC from any port becomes the mapping and is not applied to the
    // parameter; the learn is cleared first, so it stays ended whatever the move question answers.
    if (learning)
    {
        MidiLearnMapping wanted;
        wanted.port = port;
        wanted.controller = controller;
        wanted.synth = learning->synth;
        wanted.parameter = learning->parameter;
        learning.reset();
        learned (wanted);
        return true;
    }

    bool taken = false;
    // Returns true if at least one mapping with this port and controller took the value.
    for (const auto& mapping : std::vector<MidiLearnMapping> (mappings)) // a model's listener may change the mappings
        if (mapping.port == port && mapping.controller == controller)
        {
            drive (mapping, message.getControllerValue());
            taken = true;
        }
    return taken;
}

void MidiLearn::learned (const MidiLearnMapping& wanted)
{
    // A mapping with the same source and the same target is simply replaced by place, without a
    // question.
    const auto existing =
        std::find_if (mappings.begin(), mappings.end(),
                      [&] (const MidiLearnMapping& m) { return m.sameSource (wanted) && !m.sameTarget (wanted); });
    // With no move question set, the mapping is placed at once.
    if (existing == mappings.end() || !askToMove)
    {
        place (wanted);
        return;
    }

    // The answer may come after this object is gone; the weak reference then makes it do nothing,
    // and wanted is captured by value.
    askToMove (*existing, wanted,
               [wanted, weak = juce::WeakReference<MidiLearn> (this)] (bool move)
               {
                   auto* self = weak.get();
                   if (self == nullptr)
                       return;
                   if (move)
                       self->place (wanted);
                   else
                   {
                       logToConsole ("MIDI learn: CC " + juce::String (wanted.controller) + " of " + wanted.port +
                                     " kept where it was");
                       // The learn was cleared without notifying anyone, so this tells listeners
                       // it has ended.
                       self->changed();
                   }
               });
}

void MidiLearn::place (const MidiLearnMapping& wanted)
{
    // One controller CC drives one parameter, and one parameter follows one controller CC.
    mappings.erase (std::remove_if (mappings.begin(), mappings.end(),
                                    [&] (const MidiLearnMapping& m)
                                    { return m.sameSource (wanted) || m.sameTarget (wanted); }),
                    mappings.end());
    mappings.push_back (wanted);
    logToConsole ("MIDI learn: CC " + juce::String (wanted.controller) + " of " + wanted.port + " drives " +
                  SynthParameterMap::displayName (wanted.parameter));
    changed();
}

void MidiLearn::drive (const MidiLearnMapping& mapping, int value)
{
    // A synth with no model, or no finder, drops the value.
    auto* model = findModel ? findModel (mapping.synth) : nullptr;
    if (model == nullptr)
        return; // the synth is not connected now: the mapping waits for it

    const auto target =
        MidiLearnMapping::targetValue (mapping.parameter, mapping.mode, value, model->get (mapping.parameter));
    // No value, or the value the parameter already has, opens no gesture and sends nothing.
    if (!target || *target == model->get (mapping.parameter))
        return;

    // Gestures are keyed by model, port and controller: the first movement calls beginStep, and
    // later movements only refresh lastMs, so a continuous turn of the knob becomes one step.
    auto gesture =
        std::find_if (gestures.begin(), gestures.end(),
                      [&] (const Gesture& g) {
                          return g.model.get() == model && g.port == mapping.port && g.controller == mapping.controller;
                      });
    if (gesture == gestures.end())
    {
        model->beginStep();
        gestures.push_back ({ model, mapping.port, mapping.controller, clock() });
        gesture = gestures.end() - 1;
    }
    gesture->lastMs = clock();
    model->set (mapping.parameter, *target, SynthModel::fromProgram);
}

void MidiLearn::checkWaits()
{
    const double now = clock();
    // Example: a learn started at 1000 ms ends at the first check at or after 11000 ms.
    if (learning && now - learning->startedMs >= learnTimeoutMs)
    {
        learning.reset();
        logToConsole ("MIDI learn ended: no controller was heard for 10 seconds");
        changed();
    }

    for (auto it = gestures.begin(); it != gestures.end();)
    {
        // erase returns the next iterator, so the loop advances only when nothing was erased.
        if (now - it->lastMs >= gestureEndMs)
        {
            endGesture (*it);
            it = gestures.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void MidiLearn::endGesture (Gesture& gesture)
{
    // A model that no longer exists gets no endStep.
    if (auto* model = gesture.model.get())
        model->endStep();
}

void MidiLearn::changed()
{
    if (onChange)
        onChange();
}
