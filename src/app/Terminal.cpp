/*
 * Wraps the POSIX terminal calls. catchInterrupts installs handlers that only set an atomic flag,
 * which wasInterrupted and askYesNo read. askYesNo reads stdin one character at a time, and the
 * handlers are installed without SA_RESTART. A signal that arrives while fgetc waits therefore
 * makes fgetc return EOF, and the loop ends on the next check.
 */
#include "app/Terminal.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace
{
// A signal handler may only touch a lock-free atomic.
std::atomic<bool> interrupted { false };
static_assert (std::atomic<bool>::is_always_lock_free);

extern "C" void noteInterrupt (int) { interrupted.store (true); }
} // namespace

void Terminal::catchInterrupts()
{
    struct sigaction action
    {
    };
    action.sa_handler = noteInterrupt;
    sigemptyset (&action.sa_mask);
    // No SA_RESTART: a read of the answer to a question is broken off, not resumed.
    action.sa_flags = 0;
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

bool Terminal::wasInterrupted() { return interrupted.load(); }

bool Terminal::stderrIsTerminal() { return isatty (STDERR_FILENO) == 1; }
bool Terminal::stdinIsTerminal() { return isatty (STDIN_FILENO) == 1; }

void Terminal::printError (const juce::String& text)
{
    std::fputs (text.toRawUTF8(), stderr);
    std::fflush (stderr);
}

void Terminal::printResult (const juce::String& text)
{
    std::fputs (text.toRawUTF8(), stdout);
    std::fflush (stdout);
}

bool Terminal::askYesNo (const juce::String& question)
{
    printError (question + " [y/N] ");
    std::string answer;
    for (;;)
    {
        const int c = std::fgetc (stdin);
        if (c == EOF || c == '\n' || wasInterrupted())
            break;
        // Only the first 16 characters are kept, so a long line cannot grow the string; the rest
        // of it is still read up to the newline.
        if (answer.size() < 16)
            answer += (char)c;
    }
    // The answer ended without the user's newline, so one is printed to leave the cursor on a
    // fresh line.
    if (wasInterrupted() || std::feof (stdin))
        printError ("\n");
    const auto text = juce::String (answer).trim().toLowerCase();
    // An interrupt is a no even when "y" had already been typed.
    return !wasInterrupted() && (text == "y" || text == "yes");
}
