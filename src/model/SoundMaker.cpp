/*
 * Each SoundMaker enters itself in a static list keyed by its model, which of() searches. MUTATE
 * and RANDOM read the playing patch, compute a new one with SoundMutator and send only the values
 * that differ, inside a ScopedStep, so SoundHistory records each as one named step. A blend opens
 * a model step in beginBlend and keeps it open through moveBlend and flushBlend until endBlend, or
 * the destructor, closes it. Each blend send is spaced by the port time of the previous one.
 * refused() checks every action against a transfer hold, COMPARE and a running blend.
 */
#include "model/SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct Known
{
    const SynthModel* model;
    SoundMaker* maker;
};
// Every synth's object makes one; pages find it by the model they were given.
std::vector<Known>& knownMakers()
{
    static std::vector<Known> known;
    return known;
}
} // namespace

SoundMaker::SoundMaker (SynthModel& modelToUse, SoundHistory& historyToUse, std::function<int()> pause)
    : model (modelToUse)
    , history (historyToUse)
    , pauseMs (std::move (pause))
{
    knownMakers().push_back ({ &model, this });
}

SoundMaker::~SoundMaker()
{
    // A blend still open is closed here, so the model is not left inside a step.
    if (blending)
        model.endStep();
    auto& known = knownMakers();
    known.erase (std::remove_if (known.begin(), known.end(), [this] (const Known& k) { return k.maker == this; }),
                 known.end());
}

SoundMaker* SoundMaker::of (const SynthModel& model)
{
    for (const auto& k : knownMakers())
        if (k.model == &model)
            return k.maker;
    return nullptr;
}

// Seeds run 1..1000000, never 0.
juce::uint32 SoundMaker::newSeed() { return (juce::uint32)juce::Random::getSystemRandom().nextInt (1000000) + 1; }

void SoundMaker::setStatus (const juce::String& text)
{
    status = text;
    if (onStatusChanged)
        onStatusChanged();
}

bool SoundMaker::refused()
{
    if (history.isBlocked())
        setStatus ("The sound is busy with a transfer");
    else if (model.isComparing())
        setStatus ("COMPARE plays the stored sound: switch it off first");
    else if (blending)
        setStatus ("A blend is in progress");
    else
        return false;
    return true;
}

SoundMaker::Sound SoundMaker::current() const
{
    const auto playing = model.getPatch();
    Sound sound {};
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = (juce::uint16)juce::jlimit (0, 127, playing[i]);
    return sound;
}

int SoundMaker::apply (const Sound& sound)
{
    int sent = 0;
    for (size_t i = 0; i < sound.size(); ++i)
    {
        const int controller = PatchParameters::patchParameterList[i];
        // Equal values are skipped, so the count is the number of messages sent, which the blend's
        // pacing needs.
        if (model.get (controller) == (int)sound[i])
            continue;
        model.set (controller, (int)sound[i], SynthModel::fromProgram);
        ++sent;
    }
    return sent;
}

bool SoundMaker::mutate (int amountPercent, juce::uint32 seed)
{
    if (refused())
        return false;
    const int amount = juce::jlimit (1, 100, amountPercent);
    // For 30% and seed 1234 the name is "MUTATE 30% SEED 1234". An amount of 0 becomes 1. The same
    // text is the history step's name, which again() compares later.
    const auto name = "MUTATE " + juce::String (amount) + "% SEED " + juce::String (seed);
    {
        const SynthModel::ScopedStep step (model, name);
        apply (SoundMutator::mutate (current(), amount, seed, locks.getLocks()));
    }
    lastMutateAmount = amount;
    lastMutateStep = name;
    setStatus (name);
    return true;
}

bool SoundMaker::randomise (juce::uint32 seed)
{
    if (refused())
        return false;
    const auto name = "RANDOM SEED " + juce::String (seed);
    {
        const SynthModel::ScopedStep step (model, name);
        apply (SoundMutator::randomise (current(), seed, locks.getLocks()));
    }
    setStatus (name);
    return true;
}

bool SoundMaker::again (juce::uint32 seed)
{
    if (!hasMutated())
        return mutate (50, seed);
    if (refused())
        return false;
    // Only the mutate itself is taken back: edits made after it stay, and the new one starts from them.
    if (history.getUndoDescription() == lastMutateStep)
        history.undo();
    return mutate (lastMutateAmount, seed);
}

//==============================================================================
bool SoundMaker::beginBlend (const Sound& a, const Sound& b, const juce::String& name)
{
    if (refused())
        return false;
    blending = true;
    blendA = a;
    blendB = b;
    blendPending = false;
    blendSentOnce = false;
    model.beginStep (name);
    setStatus (name);
    return true;
}

void SoundMaker::moveBlend (double position)
{
    if (!blending)
        return;
    blendPosition = juce::jlimit (0.0, 1.0, position);
    blendPending = true;
    flushBlend();
}

void SoundMaker::flushBlend()
{
    if (!blending || !blendPending)
        return;
    const auto now = clock();
    // The signed difference keeps the test right across counter wrap. The first move of a blend is
    // always sent at once.
    if (blendSentOnce && (juce::int32) (now - nextSendAt) < 0)
        return; // the port still carries the last values
    const int sent = apply (SoundMutator::blend (blendA, blendB, blendPosition));
    blendPending = false;
    blendSentOnce = true;
    const int pause = pauseMs ? juce::jmax (0, pauseMs()) : 0;
    // For example, 10 values at 0.96 ms each plus a 2 ms pause give ceil(29.6), so the next send
    // waits 30 ms.
    nextSendAt = now + (juce::uint32)std::ceil (sent * (portMsPerMessage + pause));
    if (sent > 0)
        ++blendSends;
}

void SoundMaker::endBlend()
{
    if (!blending)
        return;
    // The last position goes out regardless of nextSendAt, so the step ends on the slider's final
    // value.
    if (apply (SoundMutator::blend (blendA, blendB, blendPosition)) > 0)
        ++blendSends;
    blending = false;
    blendPending = false;
    model.endStep();
}
