#include "update/WebFetcher.h"

#include "common/Utf8Text.h"

WebFetcher::WebFetcher (int timeout)
    : timeoutMs (timeout)
{
}

WebFetcher::~WebFetcher() { abort(); }

void WebFetcher::abort()
{
    aborted = true;
    const juce::ScopedLock sl (activeLock);
    if (active != nullptr)
        active->cancel();
}

std::unique_ptr<juce::WebInputStream> WebFetcher::open (const juce::URL& url)
{
    if (aborted)
        return nullptr;

    auto stream = std::make_unique<juce::WebInputStream> (url, false);
    stream->withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (maxRedirects);

    {
        // An abort that came before this point is seen here; one that comes later
        // finds the stream registered and cancels it.
        const juce::ScopedLock sl (activeLock);
        if (aborted)
            return nullptr;
        active = stream.get();
    }

    if (!stream->connect (nullptr) || stream->getStatusCode() != 200)
    {
        release (stream);
        return nullptr;
    }
    return stream;
}

void WebFetcher::release (std::unique_ptr<juce::WebInputStream>& stream)
{
    {
        const juce::ScopedLock sl (activeLock);
        if (active == stream.get())
            active = nullptr;
    }
    stream.reset();
}

bool WebFetcher::readBody (juce::WebInputStream& stream, juce::OutputStream& sink, juce::int64 limit)
{
    constexpr int chunkSize = 16384;
    juce::HeapBlock<char> buffer (chunkSize);
    juce::int64 total = 0;

    while (!stream.isExhausted())
    {
        if (aborted)
            return false;

        const auto got = stream.read (buffer, chunkSize);
        if (got <= 0)
            break;

        total += got;
        if (total > limit || !sink.write (buffer, (size_t)got))
            return false;
    }

    // A connection closed before the announced length, a timed-out transfer and a
    // cancelled one all end as an exhausted stream: only the error flag and the
    // length tell them from a complete body.
    const auto announced = stream.getTotalLength();
    return !aborted && !stream.isError() && (announced < 0 || announced == total);
}

bool WebFetcher::check (const juce::URL& url)
{
    auto stream = open (url);
    const bool answered = stream != nullptr;
    release (stream);
    return answered;
}

std::optional<juce::String> WebFetcher::fetchText (const juce::URL& url)
{
    auto stream = open (url);
    if (stream == nullptr)
        return std::nullopt;

    juce::MemoryOutputStream body;
    const bool complete = readBody (*stream, body, maxTextBytes);
    release (stream);

    if (!complete)
        return std::nullopt;
    return textFromBody (body.getData(), body.getDataSize());
}

juce::String WebFetcher::textFromBody (const void* data, size_t size) { return Utf8Text::decode (data, size); }

WebFetcher::DownloadResult WebFetcher::download (const juce::URL& url, const juce::File& target, juce::String& problem)
{
    auto stream = open (url);
    if (stream == nullptr)
    {
        problem = "no answer from " + url.toString (false);
        return DownloadResult::noAnswer;
    }

    const auto folderResult = target.getParentDirectory().createDirectory();
    if (folderResult.failed())
    {
        release (stream);
        problem = folderResult.getErrorMessage();
        return DownloadResult::cannotWrite;
    }

    juce::TemporaryFile partial (target, juce::TemporaryFile::useHiddenFile);
    bool complete = false;
    juce::Result written = juce::Result::ok();
    {
        juce::FileOutputStream out (partial.getFile(), 16384);
        written = out.getStatus();
        if (written.wasOk())
        {
            complete = readBody (*stream, out, maxDownloadBytes);
            out.flush();
            written = out.getStatus();
        }
    }
    release (stream);

    if (written.failed())
    {
        problem = written.getErrorMessage();
        return DownloadResult::cannotWrite;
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
