#include "app/UrlLauncher.h"
#include "console/ConsoleLog.h"
#include "console/LoggerComponent.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The console registers itself as the global target; each test gets a fresh one.
struct ConsoleFixture : ::testing::Test
{
    ConsoleFixture() { ConsoleLog::setTarget (&console); }
    ~ConsoleFixture() override { ConsoleLog::setTarget (nullptr); }

    // Lines as shown, without their numbers.
    juce::StringArray shownLines()
    {
        console.flushPending();
        juce::StringArray lines;
        lines.addLines (console.getText());
        lines.removeEmptyStrings();
        return lines;
    }

    LoggerComponent console;
};
} // namespace

TEST_F (ConsoleFixture, LinesAreNumberedConsecutivelyInLoggingOrder)
{
    const int first = LoggerComponent::getLineCounter();
    logToConsole ("alpha");
    logToConsole ("beta");
    logToConsole ("gamma");

    EXPECT_TRUE (console.getText().isEmpty()) << "lines wait for the timer";
    juce::StringArray expected;
    expected.add (juce::String (first) + ": alpha");
    expected.add (juce::String (first + 1) + ": beta");
    expected.add (juce::String (first + 2) + ": gamma");
    EXPECT_EQ (shownLines(), expected);
}

TEST_F (ConsoleFixture, TimerMovesPendingLinesIntoTheViewWithinAFewPeriods)
{
    logToConsole ("from the timer");
    EXPECT_TRUE (testing_support::pumpUntil ([this] { return console.getText().contains ("from the timer"); }, 500));
}

TEST_F (ConsoleFixture, LinesFromManyThreadsKeepEachThreadsOrderAndUniqueNumbers)
{
    constexpr int threads = 4, perThread = 500;
    const int first = LoggerComponent::getLineCounter();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [t]
            {
                for (int i = 0; i < perThread; ++i)
                    logToConsole ("t" + juce::String (t) + " " + juce::String (i));
            });
    for (auto& w : workers)
        w.join();

    const auto lines = shownLines();
    ASSERT_EQ (lines.size(), threads * perThread);
    std::vector<int> lastSeen (threads, -1);
    for (int n = 0; n < lines.size(); ++n)
    {
        const auto& line = lines[n];
        EXPECT_EQ (line.upToFirstOccurrenceOf (":", false, false).getIntValue(), first + n);
        const auto body = line.fromFirstOccurrenceOf (": t", false, false);
        const int t = body.upToFirstOccurrenceOf (" ", false, false).getIntValue();
        const int i = body.fromFirstOccurrenceOf (" ", false, false).getIntValue();
        EXPECT_EQ (i, lastSeen[(size_t)t] + 1);
        lastSeen[(size_t)t] = i;
    }
}

TEST_F (ConsoleFixture, ClearEmptiesTheViewAndNumberingContinues)
{
    logToConsole ("before");
    console.flushPending();
    const int next = LoggerComponent::getLineCounter();

    auto* clear = dynamic_cast<juce::Button*> (console.getChildComponent (2));
    ASSERT_NE (clear, nullptr);
    ASSERT_EQ (clear->getButtonText(), "Clear");
    clear->triggerClick();
    testing_support::pumpUntil ([this] { return console.getText().isEmpty(); }, 500);
    EXPECT_TRUE (console.getText().isEmpty());

    logToConsole ("after");
    EXPECT_EQ (shownLines(), juce::StringArray (juce::String (next) + ": after"));
}

TEST (ConsoleLogTest, LinesBeforeTheConsoleExistsAreNotNumbered)
{
    ConsoleLog::setTarget (nullptr);
    const int before = LoggerComponent::getLineCounter();
    logToConsole ("early line");
    EXPECT_EQ (LoggerComponent::getLineCounter(), before);
}

TEST_F (ConsoleFixture, MailUrlEncodesEverythingAShellOrUrlParserCouldActOn)
{
    const auto marker = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pelto-mail-marker");
    marker.deleteFile();
    logToConsole ("name $(touch " + marker.getFullPathName() + ") 'q' \"dq\" a&b #frag `x` ; | <>\nsecond");
    console.flushPending();

    juce::String launched;
    UrlLauncher::setHandlerForTesting (
        [&] (const juce::String& url)
        {
            launched = url;
            return true;
        });
    auto* email = dynamic_cast<juce::Button*> (console.getChildComponent (1));
    ASSERT_NE (email, nullptr);
    ASSERT_EQ (email->getButtonText(), "Email this");
    email->triggerClick();
    testing_support::pumpUntil ([&] { return launched.isNotEmpty(); }, 500);
    UrlLauncher::setHandlerForTesting (nullptr);

    ASSERT_TRUE (launched.startsWith ("mailto:support@example.invalid?subject=PeltoApp%20Console%20Log&body="))
        << launched;
    const auto body = launched.fromFirstOccurrenceOf ("&body=", false, false);
    for (auto c : juce::String ("$()'\"&#`;|<> \n?="))
        EXPECT_FALSE (body.containsChar (c)) << "unencoded " << juce::String::charToString (c);

    EXPECT_EQ (juce::URL::removeEscapeChars (body), LoggerComponent::mailBodyHeader + console.getText());
    EXPECT_FALSE (marker.exists());
}
