/*
 * The constructor starts the worker thread at once. run() probes the server, fetches and parses
 * the VERSION file, stores the result and triggers an async update. handleAsyncUpdate then
 * compares versions on the message thread and presents the offer. The destructor signals exit,
 * aborts the fetcher so a request in progress can be cut off, waits for the thread and cancels any
 * pending update, so handleAsyncUpdate never runs on a destroyed object. The answer callback holds
 * the page address by value, not this.
 */
#include "gui/update/PeltoAppVersionCheck.h"

#include "common/UrlLauncher.h"
#include "common/VersionNumber.h"
#include "console/ConsoleLog.h"
#include "gui/ui/PeltoAppLayoutHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

PeltoAppVersionCheck::PeltoAppVersionCheck()
    : PeltoAppVersionCheck (Options {})
{
}

PeltoAppVersionCheck::PeltoAppVersionCheck (Options optionsToUse)
    : juce::Thread ("PeltoAppVersionCheck")
    , options (std::move (optionsToUse))
    , fetcher (options.networkTimeoutMs)
{
    startThread();
}

PeltoAppVersionCheck::~PeltoAppVersionCheck()
{
    signalThreadShouldExit();
    fetcher.abort();
    // A timeout of -1 waits with no limit.
    stopThread (-1);
    cancelPendingUpdate();
}

void PeltoAppVersionCheck::run()
{
    // A slash is added only when missing, so base + "VERSION" always has exactly one slash before
    // it.
    const auto base = options.baseUrl.endsWithChar ('/') ? options.baseUrl : options.baseUrl + "/";

    // The probe's result is only logged; the fetch below runs either way.
    if (fetcher.check (juce::URL (base)))
        logToConsole ("[APP UPDATER] Connection to Kesto server OK.");
    else
        logToConsole ("[APP UPDATER] Unable to reach " + base + ".");

    logToConsole ("[APP UPDATER] Application Version " + options.runningVersion);

    const auto text = fetcher.fetchText (juce::URL (base + "VERSION"));
    // A missing response is parsed as an empty text.
    const auto version = VersionNumber::fromVersionFile (text.value_or (juce::String()));
    // Checked after the blocking fetch, so a check being destroyed neither stores a version nor
    // triggers the update.
    if (threadShouldExit())
        return;

    if (version.isEmpty())
    {
        logToConsole ("[APP UPDATER] Get App version error!");
    }
    else
    {
        logToConsole ("[APP UPDATER] Latest App version: " + version);
        latestVersion = version;
    }
    // Triggered on failure too, so hasFinished becomes true even when no version was read.
    triggerAsyncUpdate();
}

void PeltoAppVersionCheck::handleAsyncUpdate()
{
    finished = true;
    // The offer is made only for a strictly newer release; an equal, older or unknown version ends
    // here with finished true and offered false.
    if (latestVersion.isEmpty() || !isNewerRelease (latestVersion, options.runningVersion))
        return;

    offered = true;
    auto answer = [page = options.downloadPage] (bool accepted)
    {
        if (accepted)
            openDownloadPage (page);
    };

    if (options.presentOffer)
        options.presentOffer (std::move (answer));
    else
        showUpdateBox (std::move (answer));
}

void PeltoAppVersionCheck::showUpdateBox (std::function<void (bool)> answer)
{
    if (!PeltoAppLayoutHelper::hasDisplay())
        return;

    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::InfoIcon, "Update Available",
        "There is a new version of PeltoApp Available! Would you like to download it now?", {}, {}, nullptr,
        juce::ModalCallbackFunction::create ([answer = std::move (answer)] (int result) { answer (result == 1); }));
}

bool PeltoAppVersionCheck::isNewerRelease (const juce::String& latest, const juce::String& running)
{
    return VersionNumber::compare (latest, running) > 0;
}

bool PeltoAppVersionCheck::isSafeDownloadPage (const juce::String& url)
{
    static const juce::String scheme ("https://");
    if (!url.startsWith (scheme) || url.length() > 2000)
        return false;

    // Letters, digits and the URL delimiters, but not the quote or dollar that a
    // shell-based launcher would act on.
    if (!url.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!&()*+,;=%"))
        return false;

    const auto host = url.substring (scheme.length()).upToFirstOccurrenceOf ("/", false, false);
    return host.isNotEmpty() && juce::CharacterFunctions::isLetterOrDigit (host[0]);
}

bool PeltoAppVersionCheck::openDownloadPage (const juce::String& url)
{
    if (!isSafeDownloadPage (url))
    {
        logToConsole ("[APP UPDATER] Error: The download page address is not a valid https address.");
        return false;
    }
    return UrlLauncher::launch (url);
}
