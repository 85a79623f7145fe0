/*
 * Checks how the command-line parser settles the demo's answer latency and how it reports bad
 * values. Each case parses a space-split command line together with an environment value: good
 * cases must run with the expected latency, bad ones must end with status 2 and a single error
 * line. The help text must name both the option and the variable.
 */
#include "app/CommandLineOptions.h"

#include <gtest/gtest.h>

// How late the demo's simulated synths answer: from --demo-latency, else from
// PELTO_DEMO_LATENCY_MS; a value that is not a plain number of milliseconds in
// range is refused as a mistyped option is.
TEST (DemoLatencyOption, TakenFromTheOptionElseTheEnvironment)
{
    struct Case
    {
        const char* line;
        const char* environment;
        int latency;
    };
    // The cases show that the option wins over the environment (20 against 900), that spaces
    // around an environment value are allowed (" 7 " gives 7), that a bad environment value is not
    // reported when the option is given, and that options may come in either order.
    for (const auto& c :
         { Case { "--demo", "", 0 }, Case { "--demo --demo-latency 50", "", 50 },
           Case { "--demo-latency 0 --demo 2", "", 0 }, Case { "--demo --demo-latency 10000", "", 10000 },
           Case { "--demo", "250", 250 }, Case { "--demo", " 7 ", 7 }, Case { "--demo --demo-latency 20", "900", 20 },
           Case { "--demo --demo-latency 20", "junk", 20 } })
    {
        // Tokens are split on single spaces with no quote characters, so each case line reads as
        // the words of a shell command.
        const auto options = CommandLineOptions::parse (juce::StringArray::fromTokens (c.line, " ", ""), c.environment);
        EXPECT_EQ (options.action, CommandLineOptions::Action::run) << c.line << " / " << c.environment;
        EXPECT_EQ (options.demoLatencyMs, c.latency) << c.line << " / " << c.environment;
    }

    // --demo 3 next to a latency still sets three synths, so the latency option leaves the synth
    // count alone.
    const auto demo =
        CommandLineOptions::parse (juce::StringArray::fromTokens ("--demo 3 --demo-latency 40", " ", ""), {});
    EXPECT_TRUE (demo.demo);
    EXPECT_EQ (demo.demoSynthCount, 3);
}

TEST (DemoLatencyOption, BadValuesAreRefusedWithStatus2AndOneLine)
{
    struct Case
    {
        const char* line;
        const char* environment;
        const char* err;
    };
    // Each bad value is echoed in quotes; a missing value gets its own message, a number too large
    // for an int is refused with its text, and a bad environment value names the variable instead
    // of the option.
    for (const auto& c :
         { Case { "--demo --demo-latency", "",
                  "PeltoApp: --demo-latency needs a whole number of milliseconds from 0 to 10000 (see PeltoApp "
                  "--help)\n" },
           Case { "--demo-latency 10001", "",
                  "PeltoApp: bad value '10001' for --demo-latency: a whole number of milliseconds from 0 to 10000 "
                  "(see PeltoApp --help)\n" },
           Case { "--demo-latency -5", "",
                  "PeltoApp: bad value '-5' for --demo-latency: a whole number of milliseconds from 0 to 10000 "
                  "(see PeltoApp --help)\n" },
           Case { "--demo-latency 5ms", "",
                  "PeltoApp: bad value '5ms' for --demo-latency: a whole number of milliseconds from 0 to 10000 "
                  "(see PeltoApp --help)\n" },
           Case { "--demo-latency 99999999999", "",
                  "PeltoApp: bad value '99999999999' for --demo-latency: a whole number of milliseconds from 0 to "
                  "10000 (see PeltoApp --help)\n" },
           Case { "--demo", "fast",
                  "PeltoApp: bad value 'fast' in PELTO_DEMO_LATENCY_MS: a whole number of milliseconds from 0 to "
                  "10000 (see PeltoApp --help)\n" } })
    {
        const auto options = CommandLineOptions::parse (juce::StringArray::fromTokens (c.line, " ", ""), c.environment);
        const auto answer = options.answerWithoutRunning();
        ASSERT_TRUE (answer.has_value()) << c.line;
        EXPECT_EQ (answer->exitCode, 2) << c.line;
        EXPECT_EQ (answer->err, c.err) << c.line;
        // Errors go only to err; out stays empty.
        EXPECT_TRUE (answer->out.isEmpty()) << c.line;
    }
}

TEST (DemoLatencyOption, HelpListsTheOptionAndTheVariable)
{
    const auto help = CommandLineOptions::helpText();
    EXPECT_TRUE (help.contains ("--demo-latency MS"));
    EXPECT_TRUE (help.contains ("PELTO_DEMO_LATENCY_MS"));
}
