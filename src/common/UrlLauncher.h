#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Hands a URL to the system's browser or mail program. On Linux JUCE's own
// launcher passes the URL through /bin/sh, so there we start xdg-open directly
// with the URL as one argument: no shell ever sees it.
class UrlLauncher final
{
public:
    using Handler = std::function<bool (const juce::String& url)>;

    static bool launch (const juce::String& url);

    // Tests replace the launcher to see the URL without opening anything.
    static void setHandlerForTesting (Handler handler);
};
