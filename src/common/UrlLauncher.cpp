/*
 * Opens a URL through the handler tests set, if one is set. Otherwise it uses xdg-open on Linux
 * and BSD, or JUCE's browser launcher elsewhere.
 */
#include "common/UrlLauncher.h"

namespace
{
UrlLauncher::Handler& testHandler()
{
    static UrlLauncher::Handler handler;
    return handler;
}
} // namespace

void UrlLauncher::setHandlerForTesting (Handler handler) { testHandler() = std::move (handler); }

bool UrlLauncher::launch (const juce::String& url)
{
    // An empty std::function tests false, so only a set handler takes over.
    if (auto& handler = testHandler())
        return handler (url);

#if JUCE_LINUX || JUCE_BSD
    juce::ChildProcess process;
    return process.start (juce::StringArray { "xdg-open", url }, 0);
#else
    return juce::URL (url).launchInDefaultBrowser();
#endif
}
