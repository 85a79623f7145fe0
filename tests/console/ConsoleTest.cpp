/*
 * Checks the console window together with the global log entry point. logToConsole numbers each
 * line from a shared counter and queues it. A timer, or flushPending, then moves queued lines into
 * the view, which keeps at most maxShownLines lines. Extra sinks receive the same numbered lines,
 * and with no console they get the bare text unnumbered. The fixture makes its console the global
 * target for the life of each test. The Clear and "Email this" buttons are reached by child index,
 * and the mail body is checked for full URL encoding.
 */
#include "common/UrlLauncher.h"
#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The console registers itself as the global target; each test gets a fresh one.
struct ConsoleFixture : ::testing::Test
{
    // The member console is built before this body runs, so the target is live as soon as it is
    // set.
    ConsoleFixture() { ConsoleLog::setTarget (&console); }
    // The target is cleared before the member console is destroyed, so no line reaches a dead
    // component.
    ~ConsoleFixture() override { ConsoleLog::setTarget (nullptr); }

    // Lines as shown, without their numbers.
    juce::StringArray shownLines()
    {
        // Flushes at once instead of waiting for the timer.
        console.flushPending();
        juce::StringArray lines;
        lines.addLines (console.getText());
        // The final newline would otherwise leave an empty last entry.
        lines.removeEmptyStrings();
        return lines;
    }

    LoggerComponent console;
};
} // namespace

TEST_F (ConsoleFixture, LinesAreNumberedConsecutivelyInLoggingOrder)
{
    // The counter holds the number the next line will get.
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

// The timer runs only while lines are pending. So a line logged from another thread after the
// console has gone idle must start it again.
TEST_F (ConsoleFixture, TimerMovesPendingLinesIntoTheViewWithinAFewPeriodsAndRunsOnlyWhileLinesWait)
{
    EXPECT_FALSE (console.isWaitingToShowLines()) << "an idle console keeps no timer running";
    logToConsole ("from the timer");
    EXPECT_TRUE (console.isWaitingToShowLines());
    // pumpUntil runs the message loop for up to 500 ms until the condition holds.
    EXPECT_TRUE (testing_support::pumpUntil ([this] { return console.getText().contains ("from the timer"); }, 500));
    EXPECT_FALSE (console.isWaitingToShowLines());

    // A line from another thread, after the console went quiet, is shown too.
    std::thread ([] { logToConsole ("from a worker"); }).join();
    EXPECT_TRUE (testing_support::pumpUntil ([this] { return console.getText().contains ("from a worker"); }, 500));
    EXPECT_FALSE (console.isWaitingToShowLines());
}

TEST_F (ConsoleFixture, LinesFromManyThreadsKeepEachThreadsOrderAndUniqueNumbers)
{
    // 2000 lines in all from four threads at once.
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
    // Asserted so the loop below never indexes past the end.
    ASSERT_EQ (lines.size(), threads * perThread);
    std::vector<int> lastSeen (threads, -1);
    for (int n = 0; n < lines.size(); ++n)
    {
        const auto& line = lines[n];
        // The nth shown line carries number first + n. Numbering and queueing therefore happen in
        // one order even under contention.
        EXPECT_EQ (line.upToFirstOccurrenceOf (":", false, false).getIntValue(), first + n);
        // Worked example: "57: t3 12" gives body "3 12", so t = 3 and i = 12.
        const auto body = line.fromFirstOccurrenceOf (": t", false, false);
        const int t = body.upToFirstOccurrenceOf (" ", false, false).getIntValue();
        const int i = body.fromFirstOccurrenceOf (" ", false, false).getIntValue();
        // Each thread's lines appear in the order that thread logged them.
        EXPECT_EQ (i, lastSeen[(size_t)t] + 1);
        lastSeen[(size_t)t] = i;
    }
}

TEST_F (ConsoleFixture, ClearEmptiesTheViewAndNumberingContinues)
{
    logToConsole ("before");
    console.flushPending();
    const int next = LoggerComponent::getLineCounter();

    // Child 2 is expected to be the Clear button, and its text is checked so a changed child order
    // fails clearly.
    auto* clear = dynamic_cast<juce::Button*> (console.getChildComponent (2));
    ASSERT_NE (clear, nullptr);
    ASSERT_EQ (clear->getButtonText(), "Clear");
    clear->triggerClick();
    // Clearing may complete on the message loop, so the loop is pumped before the check.
    testing_support::pumpUntil ([this] { return console.getText().isEmpty(); }, 500);
    EXPECT_TRUE (console.getText().isEmpty());

    logToConsole ("after");
    // Clearing empties the view but not the counter, so the next line gets the number that follows
    // "before".
    EXPECT_EQ (shownLines(), juce::StringArray (juce::String (next) + ": after"));
}

TEST (ConsoleLogTest, LinesBeforeTheConsoleExistsAreNotNumbered)
{
    // With no console as target, lines take no number and the counter stays put.
    ConsoleLog::setTarget (nullptr);
    const int before = LoggerComponent::getLineCounter();
    logToConsole ("early line");
    EXPECT_EQ (LoggerComponent::getLineCounter(), before);
}

namespace
{
struct RecordingSink final : LogSink
{
    // Records lines through the same formatting the console uses: "N: text" for numbered lines,
    // and the bare text for the unnumbered line logged later below.
    void logLine (int number, const juce::String& text) override { lines.add (ConsoleLog::formatLine (number, text)); }
    juce::StringArray lines;
};
} // namespace

// Every sink sees every line with the same number; a sink that is gone sees
// nothing more; without the console, lines reach the other sinks unnumbered.
TEST_F (ConsoleFixture, EverySinkGetsTheSameNumberedLinesUntilRemoved)
{
    RecordingSink file, terminal;
    ConsoleLog::addSink (file);
    ConsoleLog::addSink (terminal);
    // Adding a sink that is already registered has no effect, so file still receives each line
    // once.
    ConsoleLog::addSink (file); // twice is once

    const int first = LoggerComponent::getLineCounter();
    logToConsole ("one");
    // Removed after "one", so terminal sees only that line.
    ConsoleLog::removeSink (terminal);
    logToConsole ("two");

    const juce::StringArray both { juce::String (first) + ": one", juce::String (first + 1) + ": two" };
    EXPECT_EQ (file.lines, both);
    EXPECT_EQ (terminal.lines, juce::StringArray (juce::String (first) + ": one"));
    EXPECT_EQ (shownLines(), both);

    // Without the console, the file sink still gets the line, but unnumbered, and the counter does
    // not advance.
    ConsoleLog::setTarget (nullptr);
    logToConsole ("no console");
    EXPECT_EQ (file.lines[2], "no console");
    EXPECT_EQ (LoggerComponent::getLineCounter(), first + 2);
    // The sink is local, so it is taken off the global list before it goes out of scope.
    ConsoleLog::removeSink (file);
}

// The console keeps its last lines only, whether they pile up unshown (the
// message thread busy) or arrive while the view is full.
TEST_F (ConsoleFixture, KeepsTheLastTenThousandLinesPendingAndShown)
{
    constexpr int max = LoggerComponent::maxShownLines;
    const int first = LoggerComponent::getLineCounter();
    // Logs 12,500 lines without flushing. Only the last 10,000 stay pending, so the first kept
    // line is number first + 2500.
    for (int i = 0; i < max + 2500; ++i)
        logToConsole ("line " + juce::String (i));

    EXPECT_TRUE (console.getPendingText().startsWith (juce::String (first + 2500) + ": line 2500\n"));
    auto lines = shownLines();
    ASSERT_EQ (lines.size(), max);
    EXPECT_EQ (lines[0], juce::String (first + 2500) + ": line 2500");

    // Three more lines on a full view push out the three oldest. The first shown line becomes
    // 2503, and the last, "more 2", is numbered first + 10000 + 2502.
    for (int i = 0; i < 3; ++i)
        logToConsole ("more " + juce::String (i));
    lines = shownLines();
    ASSERT_EQ (lines.size(), max);
    EXPECT_EQ (console.getNumShownLines(), max);
    EXPECT_EQ (lines[0], juce::String (first + 2503) + ": line 2503");
    EXPECT_EQ (lines[max - 1], juce::String (first + max + 2502) + ": more 2");
}

TEST_F (ConsoleFixture, MailUrlEncodesEverythingAShellOrUrlParserCouldActOn)
{
    // If any part of the logged text were run by a shell, the $(touch …) inside it would create
    // this file.
    const auto marker = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pelto-mail-marker");
    marker.deleteFile();
    // Mixes shell substitution, quotes, URL delimiters and a newline in one line.
    logToConsole ("name $(touch " + marker.getFullPathName() + ") 'q' \"dq\" a&b #frag `x` ; | <>\nsecond");
    console.flushPending();

    juce::String launched;
    // Captures the URL instead of opening a mail client, and restores the real launcher
    // afterwards.
    UrlLauncher::setHandlerForTesting (
        [&] (const juce::String& url)
        {
            launched = url;
            return true;
        });
    // Child 1 is expected to be the email button. Its text is checked as for Clear.
    auto* email = dynamic_cast<juce::Button*> (console.getChildComponent (1));
    ASSERT_NE (email, nullptr);
    ASSERT_EQ (email->getButtonText(), "Email this");
    email->triggerClick();
    testing_support::pumpUntil ([&] { return launched.isNotEmpty(); }, 500);
    UrlLauncher::setHandlerForTesting (nullptr);

    ASSERT_TRUE (launched.startsWith ("mailto:support@example.invalid?subject=PeltoApp%20Console%20Log&body="))
        << launched;
    const auto body = launched.fromFirstOccurrenceOf ("&body=", false, false);
    // None of these characters, the space and newline included, may appear raw in the body.
    for (auto c : juce::String ("$()'\"&#`;|<> \n?="))
        EXPECT_FALSE (body.containsChar (c)) << "unencoded " << juce::String::charToString (c);

    // Decoding the body gives back exactly the header followed by the console text.
    EXPECT_EQ (juce::URL::removeEscapeChars (body), LoggerComponent::mailBodyHeader + console.getText());
    EXPECT_FALSE (marker.exists());
}

TEST_F (ConsoleFixture, MailTellsWhereTheLogFileIs)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("logs/PeltoApp-x.log");
    // With a log file set, the mail body names its full path between the header and the shown
    // lines.
    console.setLogFile (file);
    logToConsole ("something");
    console.flushPending();

    const auto body =
        juce::URL::removeEscapeChars (console.buildMailUrl().fromFirstOccurrenceOf ("&body=", false, false));
    EXPECT_EQ (body, LoggerComponent::mailBodyHeader + "(The whole log of this run is in " + file.getFullPathName() +
                         ")\n" + console.getText());
}
