/*
 * Runs WebFetcher against a local HTTP server whose answer for each path is set with setBehaviour;
 * the empty behaviour serves the file plainly. The fixture writes two files in SetUp and deletes
 * the scratch folder in TearDown, so each test starts on the same files and an empty folder. The
 * tests cover fetchText's optional result, check, the timeout, abort from another thread, a
 * download that must replace its target whole or not at all, and textFromBody's decoding.
 */
#include "update/WebFetcher.h"
#include "UpdateTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using testing_support::LocalHttpServer;

namespace
{
struct WebFetcherFixture : ::testing::Test
{
    void SetUp() override
    {
        // The ASSERT in SetUp ends the test before any request is made when the server is absent.
        ASSERT_TRUE (server.isRunning()) << "python3 could not start the test server";
        server.writeFile ("files/VERSION", "1.3\n");
        server.writeFile ("files/other", "elsewhere");
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::URL at (const juce::String& path) const { return juce::URL (server.url (path)); }

    LocalHttpServer server;
    juce::File folder = update_tests::scratchFolder ("pelto-fetch-test");
};

struct TextCase
{
    const char* behaviour;
    bool answered;
    const char* text;
};
} // namespace

TEST_F (WebFetcherFixture, OnlyACompleteAnswer200CountsAsText)
{
    // A 200 answer counts even when its body is HTML or empty; a redirect is followed and yields
    // the other file's text; a 404 or a cut-off body gives no value.
    const TextCase cases[] = {
        { "", true, "1.3\n" },
        { "404", false, "" },
        { "html", true, "<html><body><h1>Welcome</h1></body></html>\n" }, // a 200 page: the caller judges it
        { "empty", true, "" },
        { "truncate", false, "" },
        { "redirect:/files/other", true, "elsewhere" },
    };

    WebFetcher fetcher (3000);
    // One fetcher serves all the cases in turn, so a failed case must not spoil the next request.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.behaviour);
        server.setBehaviour ("files/VERSION", c.behaviour);
        const auto text = fetcher.fetchText (at ("files/VERSION"));
        ASSERT_EQ (text.has_value(), c.answered);
        if (c.answered)
            EXPECT_EQ (*text, c.text);
    }
}

TEST_F (WebFetcherFixture, CheckNeedsAnAnswer200)
{
    WebFetcher fetcher (3000);
    // A served folder passes; a missing one and an address with no test server behind it fail.
    EXPECT_TRUE (fetcher.check (at ("files/")));
    EXPECT_FALSE (fetcher.check (at ("missing/")));
    EXPECT_FALSE (fetcher.check (juce::URL ("http://127.0.0.1:9/")));
}

TEST_F (WebFetcherFixture, ASilentServerIsGivenUpOnAfterTheTimeout)
{
    for (const auto* behaviour : { "stall", "stall-body" })
    {
        SCOPED_TRACE (behaviour);
        server.setBehaviour ("files/VERSION", behaviour);
        WebFetcher fetcher (1000);
        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_FALSE (fetcher.fetchText (at ("files/VERSION")).has_value());
        // The server stays silent for 30 s: ending well before shows the timeout at work.
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 15000u);
    }
}

TEST_F (WebFetcherFixture, AbortEndsARequestInProgressAndEveryLaterOne)
{
    server.setBehaviour ("files/VERSION", "stall-body");
    // A timeout far beyond the 5000 ms bound below, so only abort can end the read in time.
    WebFetcher fetcher (60000);
    // Seeded with a value, so an empty optional afterwards shows that the reader thread really
    // assigned its result.
    std::optional<juce::String> result = juce::String ("not yet");
    std::thread reader ([&] { result = fetcher.fetchText (at ("files/VERSION")); });

    // Waits until the server has seen the request, then a little longer, so abort meets a request
    // already in progress rather than one not yet sent.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return server.requestedPaths().contains ("/files/VERSION"); }));
    juce::Thread::sleep (200);
    const auto start = juce::Time::getMillisecondCounter();
    fetcher.abort();
    reader.join();

    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u);
    EXPECT_FALSE (result.has_value());
    // Abort stays in force: a later request on the same fetcher fails too.
    EXPECT_FALSE (fetcher.check (at ("files/")));
}

TEST_F (WebFetcherFixture, AFailedDownloadLeavesTheEarlierFileAndNoPartialFile)
{
    const auto image = update_tests::firmwareImage (40, 100);
    server.writeFile ("files/fw.syx", image.getData(), image.getSize());
    const auto target = folder.getChildFile ("fw.syx");
    // A complete earlier file that every failed download must leave untouched.
    target.replaceWithText ("earlier complete file");

    WebFetcher fetcher (2000);
    juce::String problem;
    for (const auto* behaviour : { "truncate", "stall-body", "404" })
    {
        SCOPED_TRACE (behaviour);
        server.setBehaviour ("files/fw.syx", behaviour);
        EXPECT_NE (fetcher.download (at ("files/fw.syx"), target, problem), WebFetcher::DownloadResult::done);
        EXPECT_EQ (target.loadFileAsString(), "earlier complete file");
        // One entry in the folder means only the target: no temporary or partial file remains.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no partial file is left";
    }

    // The empty behaviour serves the file normally again, so the same fetcher now completes and
    // the bytes must equal the image.
    server.setBehaviour ("files/fw.syx", "");
    ASSERT_EQ (fetcher.download (at ("files/fw.syx"), target, problem), WebFetcher::DownloadResult::done) << problem;
    juce::MemoryBlock downloaded;
    target.loadFileAsData (downloaded);
    EXPECT_EQ (downloaded, image);
}

// A body of nothing but a byte order mark once made JUCE read one byte past the
// buffer; bytes that are not UTF-8 are shown one character per byte.
TEST (WebFetcherText, ABodyIsReadAsStrictUtf8OrOneCharacterPerByte)
{
    struct Row
    {
        std::string body;
        juce::String text;
        const char* what;
    };
    const Row rows[] = {
        { "", {}, "an empty body" },
        { "\xEF\xBB\xBF", {}, "only a byte order mark" },
        { "\xEF\xBB\xBF"
          "1.4\n",
          "1.4\n", "a byte order mark before the version" },
        { "1.4", "1.4", "plain ASCII" },
        { "v\xC3\xA9", juce::String::fromUTF8 ("v\xC3\xA9"), "UTF-8" },
        { "1\xFF", juce::String ("1") + juce::String::charToString ((juce::juce_wchar)0xFF),
          "a byte that is not UTF-8" },
        { std::string ("1\x00\xFF", 3), juce::String ("1") + juce::String::charToString ((juce::juce_wchar)0xFF),
          "a zero byte, which would end the text, beside a byte that is not UTF-8" },
        { "\xEF\xBB",
          juce::String::charToString ((juce::juce_wchar)0xEF) + juce::String::charToString ((juce::juce_wchar)0xBB),
          "a byte order mark cut short" },
    };
    for (const auto& row : rows)
    {
        // A copy on the heap of exactly the body's size, so an over-read is one AddressSanitizer sees.
        std::vector<char> exact (row.body.begin(), row.body.end());
        // textFromBody takes a length, so a zero byte is data. As the rows show, a leading byte
        // order mark is dropped, and a body that is not valid UTF-8 maps each byte to the
        // character of that value: 1 then 0xFF gives 1 and U+00FF, and the zero byte is left out.
        EXPECT_EQ (WebFetcher::textFromBody (exact.data(), exact.size()), row.text) << row.what;
    }
}
