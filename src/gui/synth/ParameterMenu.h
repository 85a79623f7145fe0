#pragma once

#include "model/SynthModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The right-click menu of a parameter control (LEARN, FORGET ...): the
// bindings ask the one handler the window installs, so a page needs to know
// nothing of MIDI learn. Message thread.
namespace ParameterMenu
{
class Handler
{
public:
    virtual ~Handler() = default;
    virtual void parameterMenuRequested (SynthModel& model, int controller, juce::Component& control) = 0;
};

// null: controls have no menu.
void setHandler (Handler* handler);
Handler* getHandler();
} // namespace ParameterMenu
