#include "update/WebFetcher.h"

#include "common/Utf8Text.h"

#include <curl/curl.h>

#include <memory>

namespace
{
// libcurl's global set-up is not safe while another thread uses curl: it runs once, before the first request.
void setUpCurlOnce()
{
    static const auto setUp = curl_global_init (CURL_GLOBAL_DEFAULT);
    juce::ignoreUnused (setUp);
}

// Below this many bytes a second for the whole timeout, a server counts as silent.
constexpr long slowestBytesPerSecond = 100;
} // namespace

// What one request has seen so far; libcurl's callbacks run on the requesting thread.
struct WebFetcher::Request
{
    const WebFetcher& fetcher;
    CURL* curl;
    juce::OutputStream* sink;
    juce::int64 limit;
    juce::int64 received = 0;
    bool answered = false; // the headers of a 200 answer are complete

    static size_t onHeader (char* line, size_t size, size_t count, void* user)
    {
        auto& request = *static_cast<Request*> (user);
        const auto length = size * count;
        const bool endOfHeaders = length <= 2 && (length == 0 || line[0] == '\r' || line[0] == '\n');
        if (endOfHeaders)
        {
            long status = 0;
            curl_easy_getinfo (request.curl, CURLINFO_RESPONSE_CODE, &status);
            request.answered = status == 200;
            // A check needs no body: it stops here.
            if (request.answered && request.sink == nullptr)
                return 0;
        }
        return request.fetcher.aborted ? 0 : length;
    }

    // Only the body of a 200 answer is taken (redirects' bodies never come here).
    static size_t onBody (char* data, size_t size, size_t count, void* user)
    {
        auto& request = *static_cast<Request*> (user);
        const auto length = size * count;
        if (request.fetcher.aborted || !request.answered || request.sink == nullptr)
            return 0;
        request.received += (juce::int64)length;
        if (request.received > request.limit || !request.sink->write (data, length))
            return 0;
        return length;
    }

    // Called about once a second while nothing arrives, and often while it does.
    static int onProgress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Request*> (user)->fetcher.aborted ? 1 : 0;
    }
};

WebFetcher::WebFetcher (int timeout)
    : timeoutMs (timeout)
{
    setUpCurlOnce();
}

WebFetcher::~WebFetcher() { abort(); }

void WebFetcher::abort() { aborted = true; }

bool WebFetcher::get (const juce::URL& url, juce::OutputStream* sink, juce::int64 limit, bool& complete)
{
    complete = false;
    if (aborted)
        return false;

    const std::unique_ptr<CURL, decltype (&curl_easy_cleanup)> handle (curl_easy_init(), &curl_easy_cleanup);
    if (handle == nullptr)
        return false;
    auto* curl = handle.get();

    Request request { *this, curl, sink, limit };
    const auto address = url.toString (true);
    const auto* version = curl_version_info (CURLVERSION_NOW);
    const auto userAgent = juce::String ("curl/") + (version != nullptr ? version->version : "");
    const long silentSeconds = juce::jmax (1L, ((long)timeoutMs + 999) / 1000);

    curl_easy_setopt (curl, CURLOPT_URL, address.toRawUTF8());
    curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (curl, CURLOPT_MAXREDIRS, (long)maxRedirects);
    curl_easy_setopt (curl, CURLOPT_USERAGENT, userAgent.toRawUTF8());
    // Signals would reach other threads: time-outs are kept without them.
    curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT_MS, (long)timeoutMs);
    curl_easy_setopt (curl, CURLOPT_LOW_SPEED_LIMIT, slowestBytesPerSecond);
    curl_easy_setopt (curl, CURLOPT_LOW_SPEED_TIME, silentSeconds);
    if (sink != nullptr)
        curl_easy_setopt (curl, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)limit);
    curl_easy_setopt (curl, CURLOPT_HEADERFUNCTION, &Request::onHeader);
    curl_easy_setopt (curl, CURLOPT_HEADERDATA, &request);
    curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, &Request::onBody);
    curl_easy_setopt (curl, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt (curl, CURLOPT_XFERINFOFUNCTION, &Request::onProgress);
    curl_easy_setopt (curl, CURLOPT_XFERINFODATA, &request);
    curl_easy_setopt (curl, CURLOPT_NOPROGRESS, 0L);

    // A body cut short (fewer bytes than announced), a silent server, a body
    // over the limit and an abort all end in an error.
    const auto result = curl_easy_perform (curl);
    complete = result == CURLE_OK && request.answered && !aborted;
    return request.answered && !aborted;
}

bool WebFetcher::check (const juce::URL& url)
{
    bool complete = false;
    return get (url, nullptr, 0, complete);
}

std::optional<juce::String> WebFetcher::fetchText (const juce::URL& url)
{
    juce::MemoryOutputStream body;
    bool complete = false;
    if (!get (url, &body, maxTextBytes, complete) || !complete)
        return std::nullopt;
    return textFromBody (body.getData(), body.getDataSize());
}

juce::String WebFetcher::textFromBody (const void* data, size_t size) { return Utf8Text::decode (data, size); }

WebFetcher::DownloadResult WebFetcher::download (const juce::URL& url, const juce::File& target, juce::String& problem)
{
    const auto folderResult = target.getParentDirectory().createDirectory();
    if (folderResult.failed())
    {
        problem = folderResult.getErrorMessage();
        return DownloadResult::cannotWrite;
    }

    // Removed again when it goes, unless it has replaced the target.
    juce::TemporaryFile partial (target, juce::TemporaryFile::useHiddenFile);
    bool answered = false, complete = false;
    juce::Result written = juce::Result::ok();
    {
        juce::FileOutputStream out (partial.getFile(), 16384);
        written = out.getStatus();
        if (written.wasOk())
        {
            answered = get (url, &out, maxDownloadBytes, complete);
            out.flush();
            written = out.getStatus();
        }
    }

    if (written.failed())
    {
        problem = written.getErrorMessage();
        return DownloadResult::cannotWrite;
    }
    if (!answered)
    {
        problem = "no answer from " + url.toString (false);
        return DownloadResult::noAnswer;
    }
    if (!complete)
    {
        problem = "the download of " + url.toString (false) + " was incomplete";
        return DownloadResult::incomplete;
    }
    if (!partial.overwriteTargetFileWithTemporary())
    {
        problem = "could not replace " + target.getFullPathName();
        return DownloadResult::cannotWrite;
    }
    return DownloadResult::done;
}
