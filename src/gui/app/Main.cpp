#include "app/CommandLineJob.h"
#include "app/CommandLineOptions.h"
#include "app/Terminal.h"
#include "gui/app/PeltoApp.h"
#include "gui/app/SingleInstance.h"

#include <cstdio>
#include <cstdlib>

namespace
{
juce::JUCEApplicationBase* createPeltoApp() { return new PeltoApp(); }

// A job runs on the message loop alone: no display, no window, no application object.
int runJob (const CommandLineOptions& options)
{
    const juce::ScopedJuceInitialiser_GUI messageLoop;
    // One PeltoApp owns the synths: a window, or a job. A window started while a
    // job runs is told through the same pipe; it waits for nothing from a job.
    SingleInstance instance (SingleInstance::nameForThisUser(), [] (const juce::String&)
                             { Terminal::printError ("PeltoApp: a window was asked for while this job runs\n"); });
    if (!instance.isTheOnlyOne())
    {
        Terminal::printError (CommandLineJob::otherInstanceText());
        return CommandLineJob::ExitCode::synthsOwnedElsewhere;
    }
    // A window started meanwhile tells its user why it does not open.
    instance.describeOwner (CommandLineOptions::optionFor (options.job));
    return CommandLineJob (options, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)).run();
}
} // namespace

int main (int argc, char* argv[])
{
    // --help, --version and mistakes are answered before anything needs a display.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    const auto options = CommandLineOptions::parse (arguments);
    if (const auto answer = options.answerWithoutRunning())
    {
        std::fputs (answer->out.toRawUTF8(), stdout);
        std::fputs (answer->err.toRawUTF8(), stderr);
        return answer->exitCode;
    }
    if (options.hasJob())
        return runJob (options);

#if JUCE_LINUX || JUCE_BSD
    // JUCE asks X for the primary display as soon as a window exists; without
    // one it crashes, so say so plainly before anything starts.
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf (stderr,
                      "PeltoApp needs a graphical display, and DISPLAY is not set.\n"
                      "To run it without a screen, use: xvfb-run -a %s\n",
                      argv[0]);
        return 1;
    }
#endif

    juce::JUCEApplicationBase::createInstance = &createPeltoApp;
    return juce::JUCEApplicationBase::main (argc, (const char**)argv);
}
