#pragma once

#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

// What every harness shares: JUCE initialised once, a JUCE assertion or a broken
// invariant ends the run as a crash (so libFuzzer keeps the input), nothing
// reaches the user's files or the network, and the log goes to a console that
// is thrown away now and then instead of growing for ever.
namespace fuzz_support
{
[[noreturn]] inline void fail (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "\n*** Invariant broken at %s:%d: %s\n", file, line, what);
    std::fflush (stderr);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::fuzz_support::fail (#condition, __FILE__, __LINE__);                                                     \
    } while (false)

// JUCE reports its assertions to the current logger. Its leak detector is left
// out: a harness keeps JUCE and its objects until the process ends, and leaks
// are AddressSanitizer's to find, input by input.
class AssertionTrap final : public juce::Logger
{
public:
    // JUCE's singletons complain when the process ends without shutting JUCE down,
    // as a harness does: from then on nothing is a finding.
    static inline std::atomic<bool> exiting { false };

    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure") && !message.contains ("LeakedObjectDetector") && !exiting)
        {
            std::fprintf (stderr, "\n*** %s\n", message.toRawUTF8());
            std::fflush (stderr);
            std::abort();
        }
    }
};

// Where scratch folders go: in memory where the system has /dev/shm.
inline juce::File scratchBase()
{
    const juce::File shm ("/dev/shm");
    return shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
}

inline bool isRunning (int pid) { return pid > 0 && (kill (pid, 0) == 0 || errno != ESRCH); }

// The scratch folders of this process, removed when it exits. A run that ends in
// a finding aborts past the exit handlers, so the next harness to start removes
// the folders of processes that are gone.
inline std::vector<std::string>& scratchFoldersToRemove()
{
    static std::vector<std::string> folders;
    static const bool registered = []
    {
        for (const auto& old : scratchBase().findChildFiles (juce::File::findDirectories, false, "pelto-fuzz-*"))
            if (!isRunning (old.getFileName().fromLastOccurrenceOf ("-", false, false).getIntValue()))
                old.deleteRecursively();

        std::atexit (
            []
            {
                std::error_code ignored;
                for (const auto& folder : scratchFoldersToRemove())
                    std::filesystem::remove_all (folder, ignored);
            });
        return true;
    }();
    juce::ignoreUnused (registered);
    return folders;
}

// A folder of the harness's own, removed when the process exits.
inline juce::File scratchFolder (const juce::String& name)
{
    auto folder = scratchBase().getChildFile ("pelto-fuzz-" + name + "-" + juce::String ((int)getpid()));
    folder.deleteRecursively();
    folder.createDirectory();
    scratchFoldersToRemove().push_back (folder.getFullPathName().toStdString());
    return folder;
}

// The console that log lines go to; replaced every few thousand inputs so its text stays short.
class LogSink final
{
public:
    LogSink() { renew(); }
    ~LogSink() { ConsoleLog::setTarget (nullptr); }

    void next()
    {
        if (++inputs % 2000 == 0)
            renew();
    }

private:
    void renew()
    {
        ConsoleLog::setTarget (nullptr);
        console = std::make_unique<LoggerComponent>();
        ConsoleLog::setTarget (console.get());
    }

    std::unique_ptr<LoggerComponent> console;
    long inputs = 0;
};

// Once per process, before anything else: the environment, JUCE, the assertion trap.
inline void initialise()
{
    static const bool done = []
    {
        const auto home = scratchFolder ("home");
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        // Port 9 answers nothing: the updater's start-up check fails at once.
        setenv ("PELTO_FIRMWARE_URL", "http://127.0.0.1:9/firmware/", 1);
        setenv ("PELTO_APP_VERSION_URL", "http://127.0.0.1:9/app/", 1);

        // PELTO_LOG_STDERR=1 shows the program's log while a crash input is replayed.
        ConsoleLog::setMirrorToStderr (ConsoleLog::mirrorRequestedByEnvironment());
        juce::Logger::setCurrentLogger (new AssertionTrap());          // lives until the process ends
        static auto* juceLife = new juce::ScopedJuceInitialiser_GUI(); // likewise: never shut down
        juce::ignoreUnused (juceLife);
        std::atexit ([] { AssertionTrap::exiting = true; });
        return true;
    }();
    juce::ignoreUnused (done);
}

// Reads the input front to back; past its end every read gives 0.
class InputReader final
{
public:
    InputReader (const juce::uint8* d, size_t s)
        : data (d)
        , size (s)
    {
    }

    bool isEmpty() const { return position >= size; }
    juce::uint8 byte() { return position < size ? data[position++] : 0; }

    // Up to n bytes (fewer at the end of the input).
    std::vector<juce::uint8> bytes (size_t n)
    {
        const auto count = std::min (n, size - std::min (position, size));
        std::vector<juce::uint8> taken (data + position, data + position + count);
        position += count;
        return taken;
    }

    std::vector<juce::uint8> rest() { return bytes (size); }

private:
    const juce::uint8* data;
    size_t size;
    size_t position = 0;
};
} // namespace fuzz_support

// libFuzzer's two entry points for a harness object made once per process, whose
// run (data, size) takes one input.
#define PELTO_FUZZ_HARNESS(HarnessType)                                                                                \
    extern "C" int LLVMFuzzerInitialize (int*, char***)                                                                \
    {                                                                                                                  \
        fuzz_support::initialise();                                                                                    \
        return 0;                                                                                                      \
    }                                                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)                                       \
    {                                                                                                                  \
        static HarnessType harness;                                                                                    \
        harness.run (data, size);                                                                                      \
        return 0;                                                                                                      \
    }
