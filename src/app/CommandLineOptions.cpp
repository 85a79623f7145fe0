#include "app/CommandLineOptions.h"

CommandLineOptions CommandLineOptions::parse (const juce::StringArray& arguments)
{
    CommandLineOptions options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (argument == "--demo")
        {
            options.demo = true;
            options.demoSynthCount = 1;
            const auto next = arguments[i + 1];
            if (next.isNotEmpty() && next.containsOnly ("0123456789"))
            {
                options.demoSynthCount = juce::jlimit (1, 16, next.getIntValue());
                ++i;
            }
        }
        else if (argument == "--log-stderr")
        {
            options.logToStderr = true;
        }
        else if (argument == "--help" || argument == "-h")
        {
            options.action = Action::showHelp;
            return options;
        }
        else if (argument == "--version")
        {
            options.action = Action::showVersion;
            return options;
        }
        else
        {
            options.action = Action::refuse;
            options.refusedArgument = argument;
            return options;
        }
    }

    return options;
}

juce::String CommandLineOptions::helpText()
{
    return "Usage: PeltoApp [options]\n"
           "Editor, patch librarian and firmware updater for the Pelto synthesiser.\n"
           "\n"
           "Options:\n"
           "  --demo [N]      plug N simulated synths (1 to 16, default 1) into virtual MIDI\n"
           "                  ports instead of using the system's MIDI ports\n"
           "  --log-stderr    also write every console line to stderr\n"
           "  --help, -h      show this help and exit\n"
           "  --version       print the version and exit\n"
           "\n"
           "Environment:\n"
           "  PELTO_LOG_STDERR          set to 1: as --log-stderr\n"
           "  PELTO_FIRMWARE_URL        base URL of the firmware server (holds Synth/VERSION)\n"
           "  PELTO_APP_VERSION_URL     folder URL of the published application version\n"
           "  PELTO_DOWNLOAD_PAGE_URL   the application's download page\n"
           "  PELTO_SUPPORT_EMAIL       address the console's \"Email this\" writes to\n"
           "\n"
           "Files:\n"
           "  ~/.config/PeltoApp/localSynthPatches.xml   the patch library\n"
           "  ~/.config/PeltoApp/logs/                   one log file per run, the last 5 kept\n";
}

juce::String CommandLineOptions::refusalText() const
{
    return "PeltoApp: unknown option '" + refusedArgument + "' (see PeltoApp --help)";
}

std::optional<CommandLineOptions::Answer> CommandLineOptions::answerWithoutRunning() const
{
    switch (action)
    {
        case Action::showHelp:
            return Answer { helpText(), {}, 0 };
        case Action::showVersion:
            return Answer { "PeltoApp " + juce::String (JUCE_APPLICATION_VERSION_STRING) + "\n", {}, 0 };
        case Action::refuse:
            return Answer { {}, refusalText() + "\n", 2 };
        case Action::run:
            break;
    }
    return std::nullopt;
}
