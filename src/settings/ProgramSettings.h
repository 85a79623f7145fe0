#pragma once

#include "midilearn/MidiLearnMapping.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

// The program's settings file (settings.xml beside the patch library): the
// name and transfer settings of each synth, by the synth's identity, and the
// MIDI learn mappings. Every change is written at once (through a temporary file).
class ProgramSettings final
{
public:
    struct Transfer
    {
        static constexpr int maxPauseMs = 500;
        static constexpr int minTimeoutMs = 1000, maxTimeoutMs = 30000, defaultTimeoutMs = 3000;

        int pauseMs = 0;                        // between the messages of a transfer
        int answerTimeoutMs = defaultTimeoutMs; // how long a transfer waits for the synth
    };

    // How a patch chosen in a list is played for the user (every synth alike).
    struct Audition
    {
        enum class Mode
        {
            off,
            note,
            chord
        };
        static constexpr int minLengthMs = 50, maxLengthMs = 5000, defaultLengthMs = 500;

        Mode mode = Mode::off;
        int note = 60; // middle C
        int velocity = 100;
        int lengthMs = defaultLengthMs;

        // Within range: a note 0..127, a velocity 1..127 (0 would be a note off), the length above.
        Audition limited() const;
        bool operator== (const Audition& other) const;
    };

    explicit ProgramSettings (const juce::File& dataFolder);

    // Values out of range are brought into it, in the file too.
    Transfer getTransfer (const juce::String& synthIdentity) const;
    void setTransfer (const juce::String& synthIdentity, Transfer transfer);

    // The name the user gave a synth, or empty.
    juce::String getSynthName (const juce::String& synthIdentity) const;
    void setSynthName (const juce::String& synthIdentity, const juce::String& name);

    // Entries of the file that describe no whole mapping are left out.
    std::vector<MidiLearnMapping> getMappings() const;
    void setMappings (const std::vector<MidiLearnMapping>& mappings);

    // Values out of range are brought into it.
    Audition getAudition() const;
    void setAudition (const Audition& audition);
    // The size the user chose for the whole window, in percent; none until a choice was kept.
    static constexpr int minUiScale = 75, maxUiScale = 200;
    std::optional<int> getUiScale() const;
    void setUiScale (int percent);

    const juce::File& getFile() const { return file; }

private:
    juce::File file;
    std::unique_ptr<juce::PropertiesFile> properties;
};
