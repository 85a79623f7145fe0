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

    Action action = Action::run;
    bool demo = false;
    int demoSynthCount = 0;
    bool logToStderr = false;
    juce::String refusedArgument;

    static CommandLineOptions parse (const juce::StringArray& arguments);

    // Every option and environment variable, for --help.
    static juce::String helpText();
    // The one line an unknown option gets.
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
