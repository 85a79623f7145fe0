#pragma once

#include "gui/synth/PresetSlotSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

// Stands in for the PRESET page: a selected slot that wraps like the real
// one, its listeners, and the steps it was asked for. A component, so that it
// can sit in the PRESET slot of a tab.
class FakePresetPage final : public juce::Component, public PresetSlotSelector
{
public:
    void addListener (Listener* l) override
    {
        if (l != nullptr)
            listeners.push_back (l);
    }
    void removeListener (Listener* l) override
    {
        listeners.erase (std::remove (listeners.begin(), listeners.end(), l), listeners.end());
    }
    void stepSlot (int delta) override
    {
        steps.push_back (delta);
        select ((slot + delta + 16) % 16);
    }

    // As a slot chosen on the page: the listeners hear it, the last added first.
    void select (int newSlot)
    {
        slot = newSlot;
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
            (*it)->presetSlotChanged (slot);
    }

    void setDeviceIndex (int) {}

    int slot = 0;
    std::vector<int> steps;
    std::vector<Listener*> listeners;
};
