/*
 * Turns the program's arguments into one CommandLineOptions in a single pass. The first bad
 * argument ends the pass with Action::refuse and its reason, and --help or --version end it at
 * once. After the pass, cross-checks refuse options given without the job they belong to, and
 * PELTO_DEMO_LATENCY_MS sets the latency only when --demo-latency was absent. answerWithoutRunning
 * then turns help, version or a refusal into the text and exit status printed before anything else
 * starts.
 */
#include "app/CommandLineOptions.h"

namespace
{
// Milliseconds as a plain whole number within range; anything else is refused
// rather than read as 0 or clamped, so a typo does not quietly run without latency.
std::optional<int> readLatency (const juce::String& text)
{
    // Digits only, so a sign, a space or a decimal point is refused. The five-character cap keeps
    // getIntValue far from overflow, and the next check refuses anything above 10000, such as
    // "10001" or "99999". Leading zeros pass: "0050" reads as 50.
    if (text.isEmpty() || text.length() > 5 || !text.containsOnly ("0123456789"))
        return std::nullopt;
    const int value = text.getIntValue();
    if (value > CommandLineOptions::maxDemoLatencyMs)
        return std::nullopt;
    return value;
}

// A plain whole number within range, or nothing.
std::optional<int> readNumber (const juce::String& text, int lowest, int highest)
{
    // Same checks as readLatency, with the range given by the caller. For --synth that range is 1
    // to 64, so "0" and "65" are refused instead of being read as every synth or clamped.
    if (text.isEmpty() || text.length() > 5 || !text.containsOnly ("0123456789"))
        return std::nullopt;
    const int value = text.getIntValue();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Only a leading "--" marks an option, so a plain word or "-h" right after --backup is taken as
// its folder.
bool isOption (const juce::String& argument) { return argument.startsWith ("--"); }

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
    bool synthGiven = false;
    // Holds the N of the last --demo; each --demo resets it to 1, so "--demo 3 --demo" ends with
    // 1.
    int demoCountGiven = 1;

    // Records the refused argument and reason, and parse returns the copy at once; an empty reason
    // makes refusalText call the argument an unknown option.
    auto refuse = [&options] (const juce::String& argument, const juce::String& reason)
    {
        options.action = Action::refuse;
        options.refusedArgument = argument;
        options.refusalReason = reason;
        return options;
    };

    // Repeating the same job ("--list --list") is accepted; only a second, different job fails.
    auto takeJob = [&options] (Job job)
    {
        if (options.job != Job::none && options.job != job)
            return false;
        options.job = job;
        return true;
    };
    // Called only after takeJob failed, so options.job names the job taken first: "--list
    // --backup" gives "one job at a time: --list and --backup".
    auto oneJobOnly = [&] (const juce::String& argument)
    { return refuse (argument, "one job at a time: " + optionFor (options.job) + " and " + argument); };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Past the last argument, JUCE's StringArray gives an empty string, which every branch
        // below reads as no value.
        const auto next = arguments[i + 1];

        if (argument == "--demo")
        {
            options.demo = true;
            demoCountGiven = 1;
            // The emptiness test is needed because containsOnly is true for an empty string. At
            // most five digits are read and the count is clamped: "--demo 40" gives 16. A
            // following non-number is left for the next pass of the loop.
            if (next.isNotEmpty() && next.containsOnly ("0123456789"))
            {
                demoCountGiven = juce::jlimit (0, 16, next.substring (0, 5).getIntValue());
                ++i;
            }
        }
        else if (argument == "--list")
        {
            if (!takeJob (Job::list))
                return oneJobOnly (argument);
        }
        else if (argument == "--json")
        {
            options.json = true;
        }
        else if (argument == "--backup")
        {
            if (!takeJob (Job::backup))
                return oneJobOnly (argument);
            // DIR is optional: "--backup --synth 2" keeps the default folder.
            if (next.isNotEmpty() && !isOption (next))
            {
                options.backupFolder = next;
                ++i;
            }
        }
        else if (argument == "--send-bank")
        {
            if (!takeJob (Job::sendBank))
                return oneJobOnly (argument);
            if (next.isEmpty() || isOption (next))
                return refuse (argument, "--send-bank needs a bank FILE");
            options.bankFile = next;
            ++i;
        }
        else if (argument == "--update-firmware")
        {
            if (!takeJob (Job::updateFirmware))
                return oneJobOnly (argument);
        }
        else if (argument == "--synth")
        {
            const auto number = readNumber (next, 1, maxSynthNumber);
            // The refused argument is the value, not --synth. When a value is present, the reason
            // quotes it ("bad value '0' for --synth: ..."). When --synth is the last argument, the
            // reason says it needs a number.
            if (!number)
                return refuse (next, (i + 1 < arguments.size() ? "bad value '" + next + "' for --synth: "
                                                               : juce::String ("--synth needs ")) +
                                         "a synth number from 1 to " + juce::String (maxSynthNumber) +
                                         ", as PeltoApp --list shows them");
            options.synthNumber = *number;
            synthGiven = true;
            ++i;
        }
        else if (argument == "--yes")
        {
            options.yes = true;
        }
        else if (argument == "--demo-latency")
        {
            // As with --synth, a bad value is quoted and a missing one gets the "needs" wording. A
            // good value takes precedence over the environment variable read below.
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
            // Help and version return on the spot, so arguments after them go unchecked; a bad
            // argument before them has already refused the run.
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
            // Every argument not matched above is refused with an empty reason, a bare word
            // included.
            return refuse (argument, {});
        }
    }

    // Without a job --demo opens the window with at least one synth; a job may
    // look for synths where there are none (--demo 0).
    options.demoSynthCount = options.demo ? juce::jlimit (options.hasJob() ? 0 : 1, 16, demoCountGiven) : 0;

    // These checks run after the loop, so option order does not matter: "--json --list" passes,
    // but "--json --backup" is refused.
    if (options.json && options.job != Job::list)
        return refuse ("--json", "--json goes with --list");
    if (synthGiven && options.job != Job::backup && options.job != Job::sendBank && options.job != Job::updateFirmware)
        return refuse ("--synth", "--synth goes with --backup, --send-bank or --update-firmware");
    if (options.yes && options.job != Job::sendBank && options.job != Job::updateFirmware)
        return refuse ("--yes", "--yes goes with --send-bank or --update-firmware");

    // Read even without --demo, so a bad value refuses any run. The value is trimmed before
    // reading (" 250 " gives 250) but quoted untrimmed in the refusal.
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

juce::String CommandLineOptions::optionFor (Job job)
{
    // Job::none has no option and gives an empty string.
    switch (job)
    {
        case Job::list:
            return "--list";
        case Job::backup:
            return "--backup";
        case Job::sendBank:
            return "--send-bank";
        case Job::updateFirmware:
            return "--update-firmware";
        case Job::none:
            break;
    }
    return {};
}

juce::String CommandLineOptions::helpText()
{
    return "Usage: PeltoApp [options]            opens the window\n"
           "       PeltoApp JOB [options]        runs one job without a window and exits\n"
           "Editor, patch librarian and firmware updater for the Pelto synthesiser.\n"
           "\n"
           "Jobs (no display needed; results on stdout, progress and messages on stderr):\n"
           "  --list [--json]  the synths found: number, input and output port, firmware\n"
           "                  version, MIDI channel and name (--json: a JSON array)\n"
           "  --backup [DIR] [--synth N]\n"
           "                  keeps the 16 patches of every synth (or synth N) as a bank\n"
           "                  file in DIR (default: the program's backups folder)\n"
           "  --send-bank FILE [--synth N] [--yes]\n"
           "                  sends a bank file (a PeltoApp bank or a Standard MIDI File) to\n"
           "                  the synth's 16 slots, after a backup; asks first unless --yes\n"
           "  --update-firmware [--synth N] [--yes]\n"
           "                  downloads the latest firmware and installs it, after a backup;\n"
           "                  asks first unless --yes\n"
           "  --synth N       the synth numbered N by --list (needed when several are found\n"
           "                  for --send-bank and --update-firmware)\n"
           "\n"
           "Exit status of a job: 0 done, 1 failed, 2 bad usage, 3 no synth found (or no\n"
           "synth N), 4 another PeltoApp (a window or a job) owns the synths, 130 stopped\n"
           "by Ctrl+C (the exchange ended, the synth usable, no partial backup kept as good).\n"
           "\n"
           "Options:\n"
           "  --demo [N]      plug N simulated synths (1 to 16, default 1) into virtual MIDI\n"
           "                  ports instead of using the system's MIDI ports (with a job,\n"
           "                  0 is allowed: no synth)\n"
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
           "  ~/.config/PeltoApp/logs/                   one log file per run of the window, the last 5 kept\n"
           "  ~/.config/PeltoApp/Backups/                synth backups, a folder per synth, the last 50 kept\n";
}

// For example, "--lst" gives "PeltoApp: unknown option '--lst' (see PeltoApp --help)".
juce::String CommandLineOptions::refusalText() const
{
    if (refusalReason.isNotEmpty())
        return "PeltoApp: " + refusalReason + " (see PeltoApp --help)";
    return "PeltoApp: unknown option '" + refusedArgument + "' (see PeltoApp --help)";
}

std::optional<CommandLineOptions::Answer> CommandLineOptions::answerWithoutRunning() const
{
    // Help and version go to stdout with status 0. A refusal goes to stderr with status 2,
    // CommandLineJob's badUsage. Action::run gives nothing, so the caller goes on to start.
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
