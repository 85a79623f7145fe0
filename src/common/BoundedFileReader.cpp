/*
 * Reads a whole file into memory with a byte limit. On POSIX systems one descriptor is opened
 * without blocking and checked with fstat to be a regular file no larger than maxBytes. It is then
 * read in a loop into a buffer that starts at the stated size plus one and doubles up to maxBytes
 * + 1. Reading that one extra byte shows the file grew after fstat. Other systems use JUCE's file
 * checks and stream. Any failure not given its own outcome is left as unreadable.
 */
#include "common/BoundedFileReader.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Descriptor
{
    // The destructor closes the descriptor on every return path.
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};
} // namespace

BoundedFileReader::Result BoundedFileReader::read (const juce::File& file, juce::int64 maxBytes)
{
    Result result;
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const Descriptor in { ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (in.fd < 0)
    {
        // Only a missing file or a missing folder on the path counts as missing; any other open
        // failure, such as no permission, is unreadable.
        result.outcome = errno == ENOENT || errno == ENOTDIR ? Outcome::missing : Outcome::unreadable;
        return result;
    }

    struct stat status
    {
    };
    // A failed fstat leaves the outcome at unreadable.
    if (::fstat (in.fd, &status) != 0)
        return result;
    if (!S_ISREG (status.st_mode))
    {
        result.outcome = Outcome::notAFile;
        return result;
    }
    if ((juce::int64)status.st_size > maxBytes)
    {
        result.outcome = Outcome::tooBig;
        return result;
    }

    const auto capacity = (size_t)maxBytes + 1;
    // For a stated size of 100 and a limit of 1000, the buffer starts at 101 bytes, so a full read
    // of a file that has not grown ends on a read of 0.
    result.data.setSize (juce::jmin (capacity, (size_t)status.st_size + 1));
    size_t done = 0;
    for (;;)
    {
        if (done == result.data.getSize())
        {
            if (done == capacity)
                break;
            // Doubling grows the buffer as 101, 202, 404 and so on, never past the limit plus one.
            result.data.setSize (juce::jmin (capacity, done * 2));
        }
        const auto got =
            ::read (in.fd, static_cast<char*> (result.data.getData()) + done, result.data.getSize() - done);
        // A read broken off by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            result.data.reset();
            return result;
        }
        if (got == 0)
            break;
        done += (size_t)got;
    }

    // Filling the whole buffer of maxBytes + 1 means the file grew past the limit while it was
    // read.
    if ((juce::int64)done > maxBytes)
    {
        result.data.reset();
        result.outcome = Outcome::tooBig;
        return result;
    }
    result.data.setSize (done);
    result.outcome = Outcome::read;
    return result;
}

#else
// Other systems through JUCE: only a plain file is opened, and no more than
// maxBytes + 1 bytes are read from it.
BoundedFileReader::Result BoundedFileReader::read (const juce::File& file, juce::int64 maxBytes)
{
    Result result;
    if (!file.exists())
    {
        result.outcome = Outcome::missing;
        return result;
    }
    if (!file.existsAsFile())
    {
        result.outcome = Outcome::notAFile;
        return result;
    }
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return result;
    if (in.getTotalLength() > maxBytes)
    {
        result.outcome = Outcome::tooBig;
        return result;
    }
    // Asks for at most maxBytes + 1 bytes, so growth after the size check still shows.
    const auto got = in.readIntoMemoryBlock (result.data, maxBytes + 1);
    if ((juce::int64)got > maxBytes)
    {
        result.data.reset();
        result.outcome = Outcome::tooBig;
        return result;
    }
    result.outcome = Outcome::read;
    return result;
}
#endif
