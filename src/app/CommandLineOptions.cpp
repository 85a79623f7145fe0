#include "app/CommandLineOptions.h"

namespace
{
// Milliseconds as a plain whole number within range; anything else is refused
// rather than read as 0 or clamped, so a typo does not quietly run without latency.
std::optional<int> readLatency (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 5 || !text.containsOnly ("0123456789"))
        return std::nullopt;
    const int value = text.getIntValue();
    if (value > CommandLineOptions::maxDemoLatencyMs)
        return std::nullopt;
    return value;
}

juce::String latencyRange()
{
    return "a whole number of milliseconds from 0 to " + juce::String (CommandLineOptions::maxDemoLatencyMs);
}
} // namespace

CommandLineOptions CommandLineOptions::parse (const juce::StringArray& arguments,
                                              const juce::String& latencyFromEnvironment)
{
    CommandLineOptions options;
    bool latencyGiven = false;

    auto refuse = [&options] (const juce::String& argument, const juce::String& reason)
    {
        options.action = Action::refuse;
        options.refusedArgument = argument;
        options.refusalReason = reason;
        return options;
    };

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
        else if (argument == "--demo-latency")
        {
            const auto value = arguments[i + 1];
            const auto latency = readLatency (value);
            if (!latency)
                return refuse (value, i + 1 < arguments.size()
                                          ? "bad value '" + value + "' for --demo-latency: " + latencyRange()
                                          : "--demo-latency needs " + latencyRange());
            options.demoLatencyMs = *latency;
            latencyGiven = true;
            ++i;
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
            return refuse (argument, {});
        }
    }

    if (!latencyGiven && latencyFromEnvironment.isNotEmpty())
    {
        const auto latency = readLatency (latencyFromEnvironment.trim());
        if (!latency)
            return refuse (latencyFromEnvironment, "bad value '" + latencyFromEnvironment + "' in " +
                                                       demoLatencyVariable + ": " + latencyRange());
        options.demoLatencyMs = *latency;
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
           "  --demo-latency MS\n"
           "                  the simulated synths answer a handshake, a dump request and a\n"
           "                  patch write MS milliseconds late, as hardware does (0 to 10000,\n"
           "                  default 0)\n"
           "  --log-stderr    also write every console line to stderr\n"
           "  --help, -h      show this help and exit\n"
           "  --version       print the version and exit\n"
           "\n"
           "Environment:\n"
           "  PELTO_LOG_STDERR          set to 1: as --log-stderr\n"
           "  PELTO_DEMO_LATENCY_MS     as --demo-latency, when the option is not given\n"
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
    if (refusalReason.isNotEmpty())
        return "PeltoApp: " + refusalReason + " (see PeltoApp --help)";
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
