#pragma once

#include "common/OneShotWait.h"
#include "settings/ProgramSettings.h"

#include <vector>

class SynthModel;

// Plays a chosen patch for a moment, so that the user hears it without
// reaching for a keyboard: one note or a chord, at the note, velocity and
// length the SETTINGS page gives. The notes travel through the synth's model,
// the same way as everything else sent to it, so they wait in order while the
// synth is being identified again. An audition never leaves a note sounding:
// each begins with All Notes Off after ending the last one's notes, and its
// own notes end when its time is up, when stop() is called (the page is left,
// an exchange starts, the synth goes) or when this object goes. The length is
// measured on a ManualClock while one exists (tests).
//
// Message thread only.
class PatchAudition final
{
public:
    using Settings = ProgramSettings::Audition;
    using Mode = Settings::Mode;

    explicit PatchAudition (SynthModel& model);
    ~PatchAudition();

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

private:
    SynthModel& model;
    ProgramSettings* settingsFile = nullptr;
    Settings ownSettings;
    std::vector<int> sounding;
    OneShotWait noteLength { [this] { stop(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchAudition)
};
