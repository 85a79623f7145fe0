/*
 * Covers three startup pieces: the layout helper's screen classification and its one-time
 * resolution log, the command-line parser's switches and early answers, and the notice that only
 * reaches the log when there is no display. The layout helper is a singleton that takes the
 * display size when it is created. So each case sets the test size and deletes the instance before
 * calling getInstance, and each test ends by deleting it and clearing the override so later tests
 * see the real display. Log text is read from a LoggerComponent set as the ConsoleLog target,
 * after flushPending.
 */
#include "app/CommandLineOptions.h"
#include "console/ConsoleLog.h"
#include "gui/app/UserNotice.h"
#include "gui/console/LoggerComponent.h"
#include "gui/ui/PeltoAppLayoutHelper.h"

#include <gtest/gtest.h>

TEST (LayoutHelperTest, SmallScreenWhenEitherSideIsAtMost500Pixels)
{
    struct Case
    {
        int w, h;
        bool small, landscape;
    };
    // 480x800 is small because one side is at most 500. 501x501 is neither small nor landscape, so
    // equal sides do not count as landscape. 800x500 is small and landscape, since 500 itself is
    // within the limit.
    for (const auto& c : { Case { 480, 800, true, false }, Case { 1920, 1080, false, true },
                           Case { 501, 501, false, false }, Case { 800, 500, true, true } })
    {
        PeltoAppLayoutHelper::setDisplaySizeForTesting (juce::Rectangle<int> (c.w, c.h));
        // Without deleting first, getInstance would return the helper built for the previous size.
        PeltoAppLayoutHelper::deleteInstance();
        auto* helper = PeltoAppLayoutHelper::getInstance();
        EXPECT_EQ (helper->isSmallScreen(), c.small) << c.w << "x" << c.h;
        EXPECT_EQ (helper->isLandscape(), c.landscape) << c.w << "x" << c.h;
    }
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}

TEST (LayoutHelperTest, LogsTheResolutionOnceWhenFirstUsed)
{
    LoggerComponent console;
    ConsoleLog::setTarget (&console);
    PeltoAppLayoutHelper::setDisplaySizeForTesting (juce::Rectangle<int> (1920, 1080));
    PeltoAppLayoutHelper::deleteInstance();

    PeltoAppLayoutHelper::getInstance();
    // The second call must not log again.
    PeltoAppLayoutHelper::getInstance();
    console.flushPending();
    const auto text = console.getText();
    // Equal first and last positions mean at most one occurrence; this also holds when the line is
    // absent (both -1), so the contains check below is needed.
    EXPECT_EQ (text.indexOf ("[Layout Helper] Reported Resolution: 1920x1080"),
               text.lastIndexOf ("[Layout Helper] Reported Resolution: 1920x1080"));
    EXPECT_TRUE (text.contains ("[Layout Helper] Reported Resolution: 1920x1080"));

    ConsoleLog::setTarget (nullptr);
    PeltoAppLayoutHelper::deleteInstance();
    PeltoAppLayoutHelper::setDisplaySizeForTesting (std::nullopt);
}

TEST (CommandLineOptionsTest, DemoCountAndSwitches)
{
    struct Case
    {
        const char* line;
        bool demo;
        int count;
        bool stderrMirror;
    };
    // A bare --demo means one synth, and --demo 99 is capped at 16. The switches may come in
    // either order, and an empty line leaves every default.
    for (const auto& c : { Case { "", false, 0, false }, Case { "--demo", true, 1, false },
                           Case { "--demo 3", true, 3, false }, Case { "--demo --log-stderr", true, 1, true },
                           Case { "--demo 99", true, 16, false }, Case { "--log-stderr --demo 2", true, 2, true } })
    {
        const auto options = CommandLineOptions::parse (juce::StringArray::fromTokens (c.line, " ", ""));
        EXPECT_EQ (options.action, CommandLineOptions::Action::run) << c.line;
        EXPECT_FALSE (options.answerWithoutRunning().has_value()) << c.line;
        EXPECT_EQ (options.demo, c.demo) << c.line;
        EXPECT_EQ (options.demoSynthCount, c.count) << c.line;
        EXPECT_EQ (options.logToStderr, c.stderrMirror) << c.line;
    }
}

TEST (CommandLineOptionsTest, HelpVersionAndUnknownOptionsAreAnsweredWithoutRunning)
{
    struct Case
    {
        const char* line;
        int exitCode;
        const char* out;
        const char* err;
    };
    // -h wins even after --demo 2, and unknown options exit with code 2 and a message on err. A
    // non-number after --demo is reported as an unknown option instead of being read as a count.
    for (const auto& c : { Case { "--help", 0, "Usage: PeltoApp [options]", "" },
                           Case { "--demo 2 -h", 0, "Usage: PeltoApp [options]", "" },
                           Case { "--version", 0, "PeltoApp " JUCE_APPLICATION_VERSION_STRING "\n", "" },
                           Case { "--bogus", 2, "", "PeltoApp: unknown option '--bogus' (see PeltoApp --help)\n" },
                           Case { "--demo two", 2, "", "PeltoApp: unknown option 'two' (see PeltoApp --help)\n" } })
    {
        const auto answer =
            CommandLineOptions::parse (juce::StringArray::fromTokens (c.line, " ", "")).answerWithoutRunning();
        ASSERT_TRUE (answer.has_value()) << c.line;
        EXPECT_EQ (answer->exitCode, c.exitCode) << c.line;
        // out is compared by prefix, so the help answer need only begin with the usage line.
        EXPECT_TRUE (answer->out.startsWith (c.out)) << c.line << ": " << answer->out;
        EXPECT_EQ (answer->err, c.err) << c.line;
    }

    const auto help = CommandLineOptions::helpText();
    // The help text must name every switch, every environment variable the program reads, and the
    // logs.
    for (const char* item :
         { "--demo [N]", "--log-stderr", "--help", "--version", "PELTO_LOG_STDERR", "PELTO_FIRMWARE_URL",
           "PELTO_APP_VERSION_URL", "PELTO_DOWNLOAD_PAGE_URL", "PELTO_SUPPORT_EMAIL", "logs" })
        EXPECT_TRUE (help.contains (item)) << item;
}

TEST (UserNoticeTest, WithoutADisplayTheNoticeIsOnlyLogged)
{
    // The log-only path is taken only without a display, so the test cannot run where one exists.
    if (PeltoAppLayoutHelper::hasDisplay())
        GTEST_SKIP() << "a display is present";
    LoggerComponent console;
    ConsoleLog::setTarget (&console);
    UserNotice::show ("Local Patch File Error", "text");
    console.flushPending();
    EXPECT_TRUE (console.getText().contains ("No display to show the notice \"Local Patch File Error\" on"));
    ConsoleLog::setTarget (nullptr);
}
