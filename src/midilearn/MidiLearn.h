#pragma once

#include "device/ForeignControlListener.h"
#include "midilearn/MidiLearnMapping.h"
#include "model/SynthModel.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>
#include <vector>

// MIDI learn: a controller's knob drives a synth parameter. LEARN waits for
// the next Control Change from any port that is no synth; from then on that
// controller's CC goes through the synth's model (so the synth gets the
// parameter's own CC, every page shows it), each turn of the knob one step of
// the sound's history. A learn that hears nothing for learnTimeoutMs ends.
//
// Message thread only.
class MidiLearn final : public ForeignControlListener, private juce::Timer
{
public:
    static constexpr int learnTimeoutMs = 10000;
    // A knob left alone this long ends its gesture (its undo step).
    static constexpr int gestureEndMs = 500;

    using ModelFinder = std::function<SynthModel*(const juce::String& synthIdentity)>;
    using Clock = std::function<double()>; // milliseconds
    // A CC already mapped elsewhere: the answer (true: move it) is given when the user has chosen.
    using MoveQuestion = std::function<void (const MidiLearnMapping& existing, const MidiLearnMapping& wanted,
                                             std::function<void (bool)>)>;

    // The default clock is juce::Time::getMillisecondCounterHiRes; with it a timer checks the waits.
    explicit MidiLearn (ModelFinder findModel, Clock clock = {});
    ~MidiLearn() override;

    // Without one, a mapped CC is moved without asking.
    void setMoveQuestion (MoveQuestion question) { askToMove = std::move (question); }

    // Called after every change of the mappings or of the learning state.
    std::function<void()> onChange;

    void startLearning (const juce::String& synthIdentity, int parameter);
    void cancelLearning(); // Escape
    bool isLearning() const { return learning.has_value(); }
    bool isLearning (const juce::String& synthIdentity, int parameter) const;

    void forget (const juce::String& synthIdentity, int parameter);
    void setMode (const juce::String& synthIdentity, int parameter, MidiLearnMapping::Mode mode);
    const MidiLearnMapping* findMapping (const juce::String& synthIdentity, int parameter) const;

    const std::vector<MidiLearnMapping>& getMappings() const { return mappings; }
    void setMappings (std::vector<MidiLearnMapping> newMappings); // as loaded; tells nobody

    // ForeignControlListener: learns, or drives a mapped parameter.
    bool foreignControlChange (const juce::String& port, const juce::MidiMessage& message) override;

    // Ends the learn that waited too long and the gestures that stopped; the timer calls it.
    void checkWaits();

private:
    struct Learning
    {
        juce::String synth;
        int parameter = 0;
        double startedMs = 0.0;
    };

    struct Gesture
    {
        juce::WeakReference<SynthModel> model;
        juce::String port;
        int controller = 0;
        double lastMs = 0.0;
    };

    void timerCallback() override { checkWaits(); }
    void learned (const MidiLearnMapping& wanted);
    void place (const MidiLearnMapping& wanted);
    void drive (const MidiLearnMapping& mapping, int value);
    void endGesture (Gesture& gesture);
    void changed();

    const ModelFinder findModel;
    const Clock clock;
    MoveQuestion askToMove;
    std::vector<MidiLearnMapping> mappings;
    std::optional<Learning> learning;
    std::vector<Gesture> gestures;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiLearn)
    JUCE_DECLARE_NON_COPYABLE (MidiLearn)
};
