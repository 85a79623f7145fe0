#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

// Plain GET requests for the update checks, each made by libcurl blocking on
// the calling thread. Only an HTTP 200 answer counts (a server's 404 page is a
// body too), a silent server is given up on after the timeout, and another
// thread can abort a request in progress, so quitting never waits for the
// network. (JUCE's web stream sleeps 100 ms at the start of every request,
// which more than doubled the time of a short firmware transfer.)
class WebFetcher final
{
public:
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr int maxRedirects = 5;
    static constexpr int maxTextBytes = 4096;
    static constexpr juce::int64 maxDownloadBytes = 16 * 1024 * 1024;

    explicit WebFetcher (int timeoutMs = defaultTimeoutMs);
    ~WebFetcher();

    // Opens the address and closes it again: true when it answered 200.
    bool check (const juce::URL& url);

    // The body of a small text file, or nothing when the request failed, did not
    // answer 200, or the body was cut short or longer than maxTextBytes.
    std::optional<juce::String> fetchText (const juce::URL& url);

    // The text of a body as fetchText gives it.
    static juce::String textFromBody (const void* data, size_t size);

    enum class DownloadResult
    {
        done,
        noAnswer,   // could not connect, or the answer was not 200
        incomplete, // the body was cut short, too long, timed out or was aborted
        cannotWrite // the local file could not be written
    };

    // Streams the body into a temporary file beside the target, which replaces the
    // target only once the whole body has arrived. A failed download leaves any
    // earlier target file as it was. `problem` receives a readable reason.
    DownloadResult download (const juce::URL& url, const juce::File& target, juce::String& problem);

    // Any thread: a request in progress ends within about a second, and every later
    // request fails at once.
    void abort();
    bool wasAborted() const { return aborted.load(); }

private:
    struct Request;

    // One GET of the address; the body goes to `sink` (nothing is read of it
    // without one). True when the answer was 200.
    bool get (const juce::URL& url, juce::OutputStream* sink, juce::int64 limit, bool& complete);

    const int timeoutMs;
    std::atomic<bool> aborted { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebFetcher)
};
