/*
 * Tests PeltoAppVersionCheck, which reads a version file from a base address, compares it with the
 * running version and offers the download page through a callback supplied by the caller. It opens
 * the page only when the offer is accepted and the address passes isSafeDownloadPage. A fixture
 * swaps UrlLauncher's handler for one that records addresses, so nothing is really opened, and
 * restores it afterwards. The table tests drive the local server with file content and behaviour
 * settings and compare the whole log. The static tests check version comparison and address
 * filtering on their own.
 */
#include "gui/update/PeltoAppVersionCheck.h"
#include "UpdateTestSupport.h"
#include "common/UrlLauncher.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using testing_support::LocalHttpServer;
using testing_support::pumpUntil;
using update_tests::LogCapture;

namespace
{
const juce::String downloadPage ("https://example.com/downloads#peltoapp");

struct VersionCheckFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning()) << "python3 could not start the test server";
        // The handler captures this fixture, so TearDown clears it before the fixture is gone.
        UrlLauncher::setHandlerForTesting (
            [this] (const juce::String& url)
            {
                launched.add (url);
                return true;
            });
    }

    void TearDown() override { UrlLauncher::setHandlerForTesting ({}); }

    // Runs a check against `base`; the user answers the offer with `accept`.
    std::unique_ptr<PeltoAppVersionCheck> runCheck (const juce::String& base, bool accept,
                                                    const juce::String& page = downloadPage)
    {
        PeltoAppVersionCheck::Options options;
        options.baseUrl = base;
        options.runningVersion = "1.1.0";
        options.downloadPage = page;
        options.networkTimeoutMs = 3000;
        // The offer is answered at once with accept, so the whole check, including any launch,
        // finishes inside the pump below.
        options.presentOffer = [this, accept] (std::function<void (bool)> answer)
        {
            ++offers;
            answer (accept);
        };
        auto check = std::make_unique<PeltoAppVersionCheck> (options);
        // EXPECT rather than ASSERT, since the ASSERT macros cannot be used in a function that
        // returns a value; the check is returned even if the wait timed out.
        EXPECT_TRUE (pumpUntil ([&] { return check->hasFinished(); }, 20000));
        return check;
    }

    LocalHttpServer server;
    juce::StringArray launched;
    int offers = 0;
};
} // namespace

TEST_F (VersionCheckFixture, OffersTheDownloadOnlyForANewerRelease)
{
    struct Case
    {
        const char* content;
        const char* behaviour;
        bool offered;
        const char* lastLine;
    };
    const Case cases[] = {
        { "1.2.0\n", "", true, "[APP UPDATER] Latest App version: 1.2.0" },
        { "1.0.9\n", "", false, "[APP UPDATER] Latest App version: 1.0.9" },
        { "1.1.0\n", "", false, "[APP UPDATER] Latest App version: 1.1.0" },
        { "1.1.10\n", "", true, "[APP UPDATER] Latest App version: 1.1.10" },
        { "1.1\n", "", false, "[APP UPDATER] Latest App version: 1.1" },
        { "1.1.0.0\n", "", false, "[APP UPDATER] Latest App version: 1.1.0.0" },
        { "1.1.0.1\r\n", "", true, "[APP UPDATER] Latest App version: 1.1.0.1" },
        { "2\n", "", true, "[APP UPDATER] Latest App version: 2" },
        { "1.10\n", "", true, "[APP UPDATER] Latest App version: 1.10" },
        { "\n", "", false, "[APP UPDATER] Get App version error!" },
        { "9.9.9\n", "404", false, "[APP UPDATER] Get App version error!" },
        { "9.9.9\n", "html", false, "[APP UPDATER] Get App version error!" },
        { "9.9.9\n", "empty", false, "[APP UPDATER] Get App version error!" },
        { "9.9.9\n", "truncate", false, "[APP UPDATER] Get App version error!" },
        { "9.9.9 beta\n", "", false, "[APP UPDATER] Get App version error!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.content).quoted() + " " + c.behaviour);
        server.writeFile ("windowsPeltoApp/VERSION", c.content);
        server.setBehaviour ("windowsPeltoApp/VERSION", c.behaviour);
        // The fixture lives across the whole table, so the offer count and launch list are reset
        // for each case.
        offers = 0;
        launched.clear();
        LogCapture log;

        auto check = runCheck (server.url ("windowsPeltoApp/"), true);

        EXPECT_EQ (check->offerWasMade(), c.offered);
        EXPECT_EQ (offers, c.offered ? 1 : 0);
        EXPECT_EQ (launched, c.offered ? juce::StringArray (downloadPage) : juce::StringArray());
        // The log must match exactly: two fixed lines, then the case's own last line.
        const juce::StringArray expectedLines { "[APP UPDATER] Connection to Kesto server OK.",
                                                "[APP UPDATER] Application Version 1.1.0", c.lastLine };
        EXPECT_EQ (log.lines(), expectedLines);
    }
}

TEST_F (VersionCheckFixture, UnreachableServerOnlyLogs)
{
    LogCapture log;
    // No server answers at this address, so the first line names it, and the version step still
    // logs its error.
    auto check = runCheck ("http://127.0.0.1:9/windowsPeltoApp/", true);

    const juce::StringArray expectedLines { "[APP UPDATER] Unable to reach http://127.0.0.1:9/windowsPeltoApp/.",
                                            "[APP UPDATER] Application Version 1.1.0",
                                            "[APP UPDATER] Get App version error!" };
    EXPECT_EQ (log.lines(), expectedLines);
    EXPECT_FALSE (check->offerWasMade());
    EXPECT_TRUE (launched.isEmpty());
}

TEST_F (VersionCheckFixture, CancelOpensNothing)
{
    server.writeFile ("windowsPeltoApp/VERSION", "1.2.0\n");
    // The user declines: one offer is made and nothing is opened.
    auto check = runCheck (server.url ("windowsPeltoApp/"), false);
    EXPECT_EQ (offers, 1);
    EXPECT_TRUE (launched.isEmpty());
}

TEST_F (VersionCheckFixture, AnAddressThatIsNotPlainHttpsIsNeverLaunched)
{
    server.writeFile ("windowsPeltoApp/VERSION", "1.2.0\n");
    LogCapture log;
    // The offer is still made; only the launch after acceptance is refused, and the reason is
    // logged.
    auto check = runCheck (server.url ("windowsPeltoApp/"), true, "https://example.com/$(touch pwned)#peltoapp");
    EXPECT_EQ (offers, 1);
    EXPECT_TRUE (launched.isEmpty());
    EXPECT_TRUE (log.contains ("[APP UPDATER] Error: The download page address is not a valid https address."));
}

TEST_F (VersionCheckFixture, AnAnswerAfterTheCheckIsGoneStillOpensThePage)
{
    server.writeFile ("windowsPeltoApp/VERSION", "1.2.0\n");
    std::function<void (bool)> pendingAnswer;

    PeltoAppVersionCheck::Options options;
    options.baseUrl = server.url ("windowsPeltoApp/");
    options.runningVersion = "1.1.0";
    options.downloadPage = downloadPage;
    // Keeps the answer instead of calling it, so it is given only after the block below has
    // destroyed the check.
    options.presentOffer = [&] (std::function<void (bool)> answer) { pendingAnswer = std::move (answer); };
    {
        PeltoAppVersionCheck check (options);
        ASSERT_TRUE (pumpUntil ([&] { return check.hasFinished(); }, 20000));
    }

    ASSERT_TRUE (pendingAnswer != nullptr);
    // Called after the check is destroyed; the test requires this to open the page anyway.
    pendingAnswer (true);
    EXPECT_EQ (launched, juce::StringArray (downloadPage));
}

TEST_F (VersionCheckFixture, DestroyingTheCheckWhileTheServerStallsReturnsPromptly)
{
    // The server holds the request open; with a 60 s timeout, only the destructor ending the
    // request itself can make it return within 5 s.
    server.setBehaviour ("windowsPeltoApp/", "stall");
    PeltoAppVersionCheck::Options options;
    options.baseUrl = server.url ("windowsPeltoApp/");
    options.networkTimeoutMs = 60000;
    options.presentOffer = [this] (std::function<void (bool)>) { ++offers; };

    auto check = std::make_unique<PeltoAppVersionCheck> (options);
    // Waits until the request has reached the server, so the destructor meets a fetch in progress.
    ASSERT_TRUE (pumpUntil ([&] { return server.requestedPaths().contains ("/windowsPeltoApp/"); }, 20000));
    const auto start = juce::Time::getMillisecondCounter();
    check.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u);
    EXPECT_EQ (offers, 0);
}

TEST (PeltoAppVersionCheck, ComparesUpToFourIntegerParts)
{
    struct Case
    {
        const char* latest;
        const char* running;
        bool newer;
    };
    // 10.0 against 9.9.9 shows parts are compared as numbers from the left: 10 > 9 decides before
    // any later part is looked at.
    const Case cases[] = {
        { "1.2.0", "1.1.0", true },  { "1.0.9", "1.1.0", false },  { "1.1.0", "1.1.0", false },
        { "1.1.10", "1.1.0", true }, { "1.1.10", "1.1.9", true },  { "1.1", "1.1.0", false },
        { "1.1.0", "1.1", false },   { "1.1.0.1", "1.1.0", true }, { "1.1.0.0", "1.1.0", false },
        { "10.0", "9.9.9", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PeltoAppVersionCheck::isNewerRelease (c.latest, c.running), c.newer)
            << c.latest << " vs " << c.running;
}

TEST (PeltoAppVersionCheck, OnlyPlainHttpsAddressesAreSafeToOpen)
{
    // Accepted only with https and a host, and without spaces, quotes, backticks, $( or line
    // breaks; percent escapes, a query and a port are allowed.
    const std::pair<const char*, bool> cases[] = {
        { "https://www.peltosynth.com/downloads#peltoapp", true },
        { "https://127.0.0.1:9/downloads#peltoapp", true },
        { "https://example.com/a%20b?x=1&y=2", true },
        { "http://www.peltosynth.com/downloads#peltoapp", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "https:///downloads", false },
        { "https://example.com/$(touch x)", false },
        { "https://example.com/`id`", false },
        { "https://example.com/a b", false },
        { "https://example.com/'quoted'", false },
        { "https://example.com/a\nb", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PeltoAppVersionCheck::isSafeDownloadPage (c.first), c.second) << c.first;
}
