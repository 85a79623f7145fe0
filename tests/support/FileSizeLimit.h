#pragma once

#if JUCE_LINUX || JUCE_MAC
#include <csignal>
#include <sys/resource.h>

namespace testing_support
{
// Makes every file write of this process fail beyond the given size, even for
// root, for as long as it lives: a disk that fills up, or (at 0 bytes) one that
// takes nothing at all.
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace testing_support
#endif
