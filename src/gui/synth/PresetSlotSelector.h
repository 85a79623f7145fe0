#pragma once

// What the other pages of a tab know of the PRESET page: which of the synth's
// 16 slots is selected, and a way to step it. The LIVE page follows the slot
// with its LEDs and steps it with its own "+" / "-", exactly as the PRESET
// page's slot buttons do.
class PresetSlotSelector
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        // Called with the newly selected slot (0..15) each time the page selects one.
        virtual void presetSlotChanged (int slot) = 0;
    };

    virtual ~PresetSlotSelector() = default;

    // A null listener is ignored; listeners are told from the last added to the first.
    virtual void addListener (Listener* listener) = 0;
    virtual void removeListener (Listener* listener) = 0;

    // As a click on the slot up (+1) or slot down (-1) button, wrapping 15 to 0 and 0 to 15.
    virtual void stepSlot (int delta) = 0;
};
