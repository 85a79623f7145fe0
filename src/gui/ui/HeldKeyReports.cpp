// This file alone sees X's own headers (through JUCE's switch for them), so it
// is compiled without the GUI library's precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ui/HeldKeyReports.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
::Display* juceDisplay() { return juce::XWindowSystem::getInstance()->getDisplay(); }
} // namespace

bool HeldKeyReports::askForOneReleasePerHold()
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    Bool supported = False;
    XkbSetDetectableAutoRepeat (display, True, &supported);
    return supported == True;
}

bool HeldKeyReports::isUpOnServer (const juce::KeyPress& key)
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // The keys the program plays are Latin-1 characters, whose key symbols are their codes.
    const auto keycode = XKeysymToKeycode (display, (KeySym)key.getKeyCode());
    if (keycode == 0)
        return false;
    char keys[32] {};
    XQueryKeymap (display, keys);
    return (keys[keycode / 8] & (1 << (keycode % 8))) == 0;
}
#else
// Other systems report a held key as repeated presses already, and lose no release.
bool HeldKeyReports::askForOneReleasePerHold() { return true; }
bool HeldKeyReports::isUpOnServer (const juce::KeyPress&) { return false; }
#endif
