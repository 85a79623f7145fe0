#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The command line the program understands. Anything else is refused, so a
// mistyped option is not silently ignored.
struct CommandLineOptions final
{
    enum class Action
    {
        run,
        showHelp,
        showVersion,
        refuse
    };

    // A job runs without a window and exits (CommandLineJob); none opens the window.
    enum class Job
    {
        none,
        list,
        backup,
        sendBank,
        updateFirmware
    };

    Action action = Action::run;
    Job job = Job::none;
    bool json = false;         // --list --json
    juce::String backupFolder; // --backup DIR; empty: the program's own backups folder
    juce::String bankFile;     // --send-bank FILE
    int synthNumber = 0;       // --synth N, counted from 1 as --list shows them; 0: every synth (or the only one)
    bool yes = false;          // --yes: no question on the terminal
    bool demo = false;
    int demoSynthCount = 0;
    bool logToStderr = false;
    // How late the simulated synths of --demo answer (--demo-latency, or
    // PELTO_DEMO_LATENCY_MS when the option is not given).
    int demoLatencyMs = 0;
    juce::String refusedArgument;
    juce::String refusalReason; // empty for an unknown option

    static constexpr int maxDemoLatencyMs = 10000;
    static constexpr int maxSynthNumber = 64;

    bool hasJob() const { return job != Job::none; }
    static juce::String optionFor (Job job);
    static constexpr const char* demoLatencyVariable = "PELTO_DEMO_LATENCY_MS";

    // latencyFromEnvironment is the value of PELTO_DEMO_LATENCY_MS (tests give their own).
    static CommandLineOptions parse (const juce::StringArray& arguments,
                                     const juce::String& latencyFromEnvironment =
                                         juce::SystemStats::getEnvironmentVariable (demoLatencyVariable, {}));

    // Every option and environment variable, for --help.
    static juce::String helpText();
    // The one line an unknown option or a bad value gets.
    juce::String refusalText() const;

    // What the program prints and returns for --help, --version and refused
    // options, before any window or message loop exists; nothing for a run.
    struct Answer
    {
        juce::String out, err;
        int exitCode = 0;
    };
    std::optional<Answer> answerWithoutRunning() const;
};
