#include "synth/PatchAudition.h"

#include "model/SynthModel.h"

#include <algorithm>

PatchAudition::PatchAudition (SynthModel& modelToUse)
    : model (modelToUse)
{
}

PatchAudition::~PatchAudition() { stop(); }

PatchAudition::Settings PatchAudition::getSettings() const
{
    return settingsFile != nullptr ? settingsFile->getAudition() : ownSettings;
}

void PatchAudition::setSettings (const Settings& settings)
{
    ownSettings = settings.limited();
    if (settingsFile != nullptr)
        settingsFile->setAudition (ownSettings);
    // A sound already playing keeps its notes; switching auditions off ends it.
    if (ownSettings.mode == Mode::off)
        stop();
}

std::vector<int> PatchAudition::notesFor (const Settings& settings)
{
    const auto s = settings.limited();
    std::vector<int> notes;
    if (s.mode == Mode::off)
        return notes;
    notes.push_back (s.note);
    if (s.mode == Mode::chord)
        for (const int interval : { 4, 7 })
            if (s.note + interval <= 127)
                notes.push_back (s.note + interval);
    return notes;
}

void PatchAudition::play()
{
    stop();
    const auto settings = getSettings();
    const auto notes = notesFor (settings);
    if (notes.empty())
        return;
    // Whatever the synth still holds (a key of another keyboard, a lost note off) ends first.
    model.sendToSynth (juce::MidiMessage::allNotesOff (1));
    for (const int note : notes)
        model.playNote (note, settings.velocity, true, SynthModel::fromProgram);
    sounding = notes;
    startWaiting (settings.lengthMs);
}

void PatchAudition::stop()
{
    stopWaiting();
    // Taken first: a listener that stops the audition again finds nothing left.
    const auto notes = std::move (sounding);
    sounding.clear();
    for (const int note : notes)
        model.playNote (note, 0, false, SynthModel::fromProgram);
}

void PatchAudition::startWaiting (int milliseconds)
{
    if (manualClock == nullptr)
    {
        startTimer (juce::jmax (1, milliseconds));
        return;
    }
    deadline = manualClock->now + milliseconds;
    manualClock->waiting.push_back (this);
}

void PatchAudition::stopWaiting()
{
    stopTimer();
    if (manualClock != nullptr)
    {
        auto& waiting = manualClock->waiting;
        waiting.erase (std::remove (waiting.begin(), waiting.end(), this), waiting.end());
    }
}

//==============================================================================
PatchAudition::ManualClock::ManualClock()
{
    jassert (manualClock == nullptr);
    manualClock = this;
}

PatchAudition::ManualClock::~ManualClock()
{
    const auto left = std::move (waiting);
    waiting.clear();
    manualClock = nullptr;
    for (auto* audition : left)
        audition->stop();
}

void PatchAudition::ManualClock::advance (int milliseconds)
{
    const auto until = now + juce::jmax (0, milliseconds);
    for (;;)
    {
        const auto first = std::min_element (waiting.begin(), waiting.end(),
                                             [] (auto* a, auto* b) { return a->deadline < b->deadline; });
        if (first == waiting.end() || (*first)->deadline > until)
            break;
        auto* audition = *first;
        waiting.erase (first);
        now = juce::jmax (now, audition->deadline);
        audition->stop();
    }
    now = until;
}
