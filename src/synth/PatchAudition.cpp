#include "synth/PatchAudition.h"

#include "model/SynthModel.h"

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
    noteLength.start (settings.lengthMs);
}

void PatchAudition::stop()
{
    noteLength.stop();
    // Taken first: a listener that stops the audition again finds nothing left.
    const auto notes = std::move (sounding);
    sounding.clear();
    for (const int note : notes)
        model.playNote (note, 0, false, SynthModel::fromProgram);
}
