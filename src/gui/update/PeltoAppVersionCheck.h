#pragma once

#include "common/Endpoints.h"
#include "update/WebFetcher.h"

#include <juce_events/juce_events.h>

#include <functional>

// Asks the download server once for the newest release of the application and,
// when it is newer than the running one, offers to open the download page. The
// server is read on a thread of its own, so start-up never waits for the
// network; the offer appears on the message thread when the answer arrives.
class PeltoAppVersionCheck final : private juce::Thread, private juce::AsyncUpdater
{
public:
    // Shows the offer and calls `answer` with true when the user wants the download
    // page. The answer may come after this check has been destroyed.
    using OfferPresenter = std::function<void (std::function<void (bool accepted)> answer)>;

    struct Options
    {
        juce::String baseUrl = Endpoints::appVersionBaseUrl();
        juce::String runningVersion = JUCE_APPLICATION_VERSION_STRING;
        juce::String downloadPage = Endpoints::downloadPageUrl();
        // Empty: the "Update Available" box, shown only when there is a display.
        OfferPresenter presentOffer;
        int networkTimeoutMs = WebFetcher::defaultTimeoutMs;
    };

    PeltoAppVersionCheck();
    explicit PeltoAppVersionCheck (Options options);
    ~PeltoAppVersionCheck() override;

    // Message thread: the answer has arrived and the offer, if any, was made.
    bool hasFinished() const { return finished; }
    bool offerWasMade() const { return offered; }

    // Up to four integer parts, missing parts 0: "1.1.10" is newer than "1.1.0",
    // "1.1" is the same release as "1.1.0".
    static bool isNewerRelease (const juce::String& latest, const juce::String& running);

    // Only an https address made of URL characters that no shell or launcher
    // treats specially is ever handed to the browser.
    static bool isSafeDownloadPage (const juce::String& url);
    static bool openDownloadPage (const juce::String& url);

private:
    void run() override;
    void handleAsyncUpdate() override;
    static void showUpdateBox (std::function<void (bool)> answer);

    const Options options;
    WebFetcher fetcher;
    juce::String latestVersion; // written by the thread before it triggers the update
    bool finished = false;
    bool offered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeltoAppVersionCheck)
};
