/*
 * Shows the user a native message box that does not wait for an answer, or only logs the title
 * when no primary display exists.
 */
#include "gui/app/UserNotice.h"

#include "console/ConsoleLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace UserNotice
{
void show (const juce::String& title, const juce::String& text)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        logToConsole ("No display to show the notice \"" + title + "\" on");
        return;
    }
    juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text);
}
} // namespace UserNotice
