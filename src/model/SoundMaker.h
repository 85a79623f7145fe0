#pragma once

#include "model/SoundHistory.h"
#include "model/SoundLocks.h"
#include "model/SoundMutator.h"

#include <functional>

// New sounds for one synth, made through its model like any change: MUTATE,
// RANDOM, AGAIN and BLEND, each one step of the sound's history, with the
// parameters the user locked left alone.
//
// BLEND follows a slider live, but no faster than the synth's port carries
// what it sends: moves that come while the port is still busy with the last
// values are not queued, only the latest position is kept, and it goes out
// when the port is free again (the page's timer asks through flushBlend()).
// So the sound never lags behind the hand.
//
// Message thread only.
class SoundMaker final
{
public:
    using Sound = SoundMutator::Sound;

    // A controller change is three bytes; a MIDI cable carries 3125 bytes a second.
    static constexpr double portMsPerMessage = 3.0 * 1000.0 / 3125.0;

    // pauseMs: the pause the synth's link keeps between messages (slow interfaces).
    SoundMaker (SynthModel& model, SoundHistory& history, std::function<int()> pauseMs = {});
    ~SoundMaker();

    // The sound maker of the synth whose model this is, or nullptr (a model
    // without a synth object, as in some tests).
    static SoundMaker* of (const SynthModel& model);

    SoundLocks& getLocks() { return locks; }
    const SoundLocks& getLocks() const { return locks; }

    // Each is one undo step. False, and nothing happens, while a transfer holds
    // the sound or COMPARE plays the stored one (the status says why).
    bool mutate (int amountPercent, juce::uint32 seed);
    bool randomise (juce::uint32 seed);
    // Undoes the last MUTATE while it is still the last step, then mutates
    // with its amount and the new seed.
    bool again (juce::uint32 seed);
    bool hasMutated() const { return lastMutateAmount > 0; }

    // What the last action did ("MUTATE 30% SEED 1234"), or why it was refused.
    const juce::String& getStatus() const { return status; }
    std::function<void()> onStatusChanged;

    static juce::uint32 newSeed();

    //==============================================================================
    // BLEND: from a (position 0) to b (position 1). The whole blend, press to
    // release, is one step named name.
    bool beginBlend (const Sound& a, const Sound& b, const juce::String& name);
    // The latest position: sent now if the port is free, or kept for flushBlend().
    void moveBlend (double position);
    void flushBlend();
    // The last position is sent, whatever the port, and the step ends.
    void endBlend();
    bool isBlending() const { return blending; }
    // How often values went out during blends, for tests and the page.
    int getBlendSends() const { return blendSends; }

    // Tests give the time in milliseconds; the program leaves the system clock.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

private:
    bool refused();
    int apply (const Sound& sound); // sends what differs from the model; how many values went out
    Sound current() const;
    void setStatus (const juce::String& text);

    SynthModel& model;
    SoundHistory& history;
    std::function<int()> pauseMs;
    SoundLocks locks;
    juce::String status;

    int lastMutateAmount = 0;
    juce::String lastMutateStep; // the name of the last MUTATE's step

    bool blending = false;
    Sound blendA {}, blendB {};
    double blendPosition = 0.0;
    bool blendPending = false;
    bool blendSentOnce = false;
    juce::uint32 nextSendAt = 0;
    int blendSends = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundMaker)
};
