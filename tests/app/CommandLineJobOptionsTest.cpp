/*
 * Checks the command-line parser and the job progress printer. A table of accepted lines checks
 * each job with its options. A list of wrong lines must each be refused with exit code 2.
 * JobProgress is fed 1 to 100 percent both as a terminal bar and as plain lines, and the two
 * outputs are compared.
 */
#include "app/CommandLineOptions.h"
#include "app/JobProgress.h"

#include <gtest/gtest.h>

namespace
{
CommandLineOptions parseLine (const char* line)
{
    // Tokens are split on spaces with no quote characters, so no case may hold an argument that
    // contains a space.
    return CommandLineOptions::parse (juce::StringArray::fromTokens (line, " ", ""), {});
}
} // namespace

TEST (CommandLineJobOptions, EachJobWithItsOptions)
{
    using Job = CommandLineOptions::Job;
    // Options a line doesn't give are expected at zero or empty. A bare --demo is expected to give
    // 1, and a synth of 0 means none was given.
    struct Case
    {
        const char* line;
        Job job;
        int demoCount, synth;
        const char* folder;
        const char* file;
        bool json, yes;
    };
    for (const auto& c : {
             Case { "--list", Job::list, 0, 0, "", "", false, false },
             Case { "--demo 2 --list --json", Job::list, 2, 0, "", "", true, false },
             Case { "--demo 0 --list", Job::list, 0, 0, "", "", false, false },
             Case { "--backup", Job::backup, 0, 0, "", "", false, false },
             Case { "--backup /tmp/b --synth 2", Job::backup, 0, 2, "/tmp/b", "", false, false },
             Case { "--backup --synth 3", Job::backup, 0, 3, "", "", false, false },
             Case { "--send-bank my.xml --yes --synth 1", Job::sendBank, 0, 1, "", "my.xml", false, true },
             Case { "--update-firmware --demo --yes", Job::updateFirmware, 1, 0, "", "", false, true },
         })
    {
        const auto options = parseLine (c.line);
        // ASSERT ends the test at the first refused line and prints its refusal text, since the
        // field checks would mean nothing after a refusal.
        ASSERT_EQ (options.action, CommandLineOptions::Action::run) << c.line << ": " << options.refusalText();
        EXPECT_EQ (options.job, c.job) << c.line;
        EXPECT_EQ (options.demoSynthCount, c.demoCount) << c.line;
        EXPECT_EQ (options.synthNumber, c.synth) << c.line;
        EXPECT_EQ (options.backupFolder, juce::String (c.folder)) << c.line;
        EXPECT_EQ (options.bankFile, juce::String (c.file)) << c.line;
        EXPECT_EQ (options.json, c.json) << c.line;
        EXPECT_EQ (options.yes, c.yes) << c.line;
    }

    // Without a job, --demo 0 still opens the window with one synth.
    EXPECT_EQ (parseLine ("--demo 0").demoSynthCount, 1);
}

TEST (CommandLineJobOptions, MistakesAreBadUsage)
{
    // Each line breaks one rule. There are two jobs at once, --json with no job, and --synth where
    // the job takes none. There is --synth of 0, 65 or a non-number, --send-bank with no file
    // name, and --yes on jobs that don't take it.
    for (const auto* line : { "--list --backup", "--json", "--list --synth 1", "--backup --synth 0",
                              "--backup --synth 65", "--backup --synth x", "--send-bank", "--send-bank --yes",
                              "--list --yes", "--backup --yes", "--update-firmware --list" })
    {
        const auto options = parseLine (line);
        EXPECT_EQ (options.action, CommandLineOptions::Action::refuse) << line;
        // Every refused line must still give an answer without running, with 2 as its exit code.
        const auto answer = options.answerWithoutRunning();
        ASSERT_TRUE (answer.has_value()) << line;
        EXPECT_EQ (answer->exitCode, 2) << line;
    }
}

TEST (JobProgressTest, ABarOnATerminalAndEveryTenthOtherwise)
{
    juce::String terminal, plain;
    {
        // Both printers are scoped so they are gone before their text is checked.
        JobProgress bar (true, [&] (const juce::String& text) { terminal += text; });
        JobProgress lines (false, [&] (const juce::String& text) { plain += text; });
        for (int percent = 1; percent <= 100; ++percent)
        {
            bar.show ("Firmware", percent);
            lines.show ("Firmware", percent);
        }
        bar.note ("done");
        lines.note ("done");
    }

    // The terminal bar redraws one line with carriage returns, so only the final 100% line and the
    // note end in newlines.
    EXPECT_EQ (terminal.retainCharacters ("\n").length(), 2) << "one bar line, then the note";
    EXPECT_TRUE (terminal.contains ("\rFirmware [" + juce::String::repeatedString ("#", JobProgress::barWidth) +
                                    "] 100%\ndone\n"));

    // Plain output prints 1% and then each tenth: eleven lines before the note. trimEnd drops the
    // last newline so fromLines adds no empty entry.
    juce::StringArray expected { "Firmware: 1%" };
    for (int tenth = 10; tenth <= 100; tenth += 10)
        expected.add ("Firmware: " + juce::String (tenth) + "%");
    expected.add ("done");
    EXPECT_EQ (juce::StringArray::fromLines (plain.trimEnd()), expected);
}
