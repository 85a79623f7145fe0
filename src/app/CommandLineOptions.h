#pragma once

#include <juce_core/juce_core.h>

// The few switches the program understands; everything else on the command
// line is ignored.
//   --demo [N]     plug N simulated synths (default 1) into virtual MIDI ports
//   --log-stderr   mirror every console line to stderr (also PELTO_LOG_STDERR=1)
struct CommandLineOptions final
{
    bool demo = false;
    int demoSynthCount = 0;
    bool logToStderr = false;

    static CommandLineOptions parse (const juce::StringArray& arguments);
};
