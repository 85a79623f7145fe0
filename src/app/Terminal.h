#pragma once

#include <juce_core/juce_core.h>

// What a job run from a shell needs of its terminal, in one place because it is
// the system's: whether stderr and stdin are a terminal, a Ctrl+C that only
// raises a flag (the job ends its exchange itself, on the message thread), and
// a yes-or-no question read from stdin.
class Terminal final
{
public:
    // From now on Ctrl+C (SIGINT) and SIGTERM set the flag instead of ending
    // the process, and a read from stdin that waits is broken off by them.
    static void catchInterrupts();
    static bool wasInterrupted();

    static bool stderrIsTerminal();
    static bool stdinIsTerminal();

    // Writes to stderr at once (progress, messages); stdout carries results only.
    static void printError (const juce::String& text);
    static void printResult (const juce::String& text);

    // Asks on stderr and reads a line from stdin: true only for y or yes.
    // No answer (end of input, Ctrl+C) is a no.
    static bool askYesNo (const juce::String& question);
};
