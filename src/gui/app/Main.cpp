#include "app/CommandLineOptions.h"
#include "gui/app/PeltoApp.h"

#include <cstdio>
#include <cstdlib>

namespace
{
juce::JUCEApplicationBase* createPeltoApp() { return new PeltoApp(); }
} // namespace

int main (int argc, char* argv[])
{
    // --help, --version and mistakes are answered before anything needs a display.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    if (const auto answer = CommandLineOptions::parse (arguments).answerWithoutRunning())
    {
        std::fputs (answer->out.toRawUTF8(), stdout);
        std::fputs (answer->err.toRawUTF8(), stderr);
        return answer->exitCode;
    }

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
