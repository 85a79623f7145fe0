#pragma once

#include "settings/ProgramSettings.h"

#include <juce_events/juce_events.h>

#include <vector>

class SynthModel;

// Plays a chosen patch for a moment, so that the user hears it without
// reaching for a keyboard: one note or a chord, at the note, velocity and
// length the SETTINGS page gives. The notes travel through the synth's model,
// the same way as everything else sent to it, so they wait in order while the
// synth is being identified again. An audition never leaves a note sounding:
// each begins with All Notes Off after ending the last one's notes, and its
// own notes end when its time is up, when stop() is called (the page is left,
// an exchange starts, the synth goes) or when this object goes.
//
// Message thread only.
class PatchAudition final : private juce::Timer
{
public:
    using Settings = ProgramSettings::Audition;
    using Mode = Settings::Mode;

    explicit PatchAudition (SynthModel& model);
    ~PatchAudition() override;

    // Where the settings are kept (shared by every synth's audition); null: this object's own.
    void keepSettingsIn (ProgramSettings* file) { settingsFile = file; }
    Settings getSettings() const;
    void setSettings (const Settings& settings);

    // The notes an audition with these settings plays: the note, or a major
    // triad on it; notes above 127 are left out.
    static std::vector<int> notesFor (const Settings& settings);

    // Ends the last audition's notes, sends All Notes Off and plays the settings'
    // notes (nothing more with the mode off); they end after the length.
    void play();
    // Ends the sounding notes now, if any.
    void stop();
    bool isPlaying() const { return !sounding.empty(); }

    // While a ManualClock exists, auditions are timed on it instead of a
    // juce::Timer and end only when it is advanced past their length: tests see
    // the end without waiting for it. One clock at a time; an audition still
    // sounding when the clock goes ends then.
    class ManualClock final
    {
    public:
        ManualClock();
        ~ManualClock();
        void advance (int milliseconds);

    private:
        friend class PatchAudition;
        juce::int64 now = 0;
        std::vector<PatchAudition*> waiting;

        JUCE_DECLARE_NON_COPYABLE (ManualClock)
    };

private:
    void timerCallback() override { stop(); }
    void startWaiting (int milliseconds);
    void stopWaiting();

    SynthModel& model;
    ProgramSettings* settingsFile = nullptr;
    Settings ownSettings;
    std::vector<int> sounding;

    static inline ManualClock* manualClock = nullptr;
    juce::int64 deadline = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchAudition)
};
