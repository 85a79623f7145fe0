/*
 * Keeps one lock flag per patch position and tells listeners only when a flag really changes.
 * setLocked ignores controllers outside the patch, and isLocked reads them as unlocked.
 */
#include "model/SoundLocks.h"

#include <algorithm>

void SoundLocks::setLocked (int controller, bool locked)
{
    const int position = PatchParameters::positionOf (controller);
    if (position < 0 || locks[(size_t)position] == locked)
        return;
    locks[(size_t)position] = locked;
    listeners.call ([controller, locked] (Listener& l) { l.lockChanged (controller, locked); });
}

bool SoundLocks::isLocked (int controller) const
{
    const int position = PatchParameters::positionOf (controller);
    return position >= 0 && locks[(size_t)position];
}

int SoundLocks::countLocked() const { return (int)std::count (locks.begin(), locks.end(), true); }
