#pragma once

#include "model/SoundMutator.h"

#include <juce_core/juce_core.h>

// The parameters of one synth's sound that MUTATE and RANDOM leave alone. Only
// patch parameters can be locked; anything else asked is ignored.
// Message thread only.
class SoundLocks final
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void lockChanged (int controller, bool locked) = 0;
    };

    void setLocked (int controller, bool locked);
    bool isLocked (int controller) const;
    int countLocked() const;
    // By patch position, as the mutator takes them.
    const SoundMutator::Locks& getLocks() const { return locks; }

    void addListener (Listener& listener) { listeners.add (&listener); }
    void removeListener (Listener& listener) { listeners.remove (&listener); }

private:
    SoundMutator::Locks locks {};
    juce::ListenerList<Listener> listeners;
};
