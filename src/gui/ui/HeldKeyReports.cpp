// This file alone sees X's own headers (through JUCE's switch for them), so it
// is compiled without the GUI library's precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/app/HeldKeyReports.h"

bool HeldKeyReports::askForOneReleasePerHold()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return false;
    Bool supported = False;
    XkbSetDetectableAutoRepeat (display, True, &supported);
    return supported == True;
#else
    // Other systems report a held key as repeated presses already.
    return true;
#endif
}
