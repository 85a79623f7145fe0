#include "gui/app/SingleInstance.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr juce::uint32 messageMagic = 0x50454c54; // "PELT"
constexpr size_t headerBytes = 8;                 // magic, then the command line's length
constexpr int reachTimeoutMs = 2000;

// Only a FIFO of this user's is spoken to: anything else under that name was not made by us.
bool isOwnFifo (int handle)
{
    struct stat info
    {
    };
    return fstat (handle, &info) == 0 && S_ISFIFO (info.st_mode) && info.st_uid == geteuid();
}

void closeHandle (int& handle)
{
    if (handle >= 0)
        ::close (handle);
    handle = -1;
}

juce::uint32 remainingMs (juce::uint32 deadline)
{
    const auto now = juce::Time::getMillisecondCounter();
    return now < deadline ? deadline - now : 0;
}
} // namespace

SingleInstance::SingleInstance (const juce::String& name, std::function<void (const juce::String&)> callback,
                                const juce::File& folder)
    : juce::Thread ("PeltoInstance")
    , pipeFile (folder.getChildFile (name + ".pipe"))
    , ownerFile (folder.getChildFile (name + ".owner"))
    , lock (name)
    , onAnotherStart (std::move (callback))
{
    only = lock.enter (0);
    if (!only)
        return;

    // Holding the lock, this instance owns the name: a pipe left behind by one
    // that crashed (or anything else in its place) is replaced by a fresh one,
    // and what that one said of itself goes.
    folder.createDirectory();
    ownerFile.deleteFile();
    const auto path = pipeFile.getFullPathName().toRawUTF8();
    ::unlink (path);
    if (mkfifo (path, 0600) != 0)
        return;

    // Open for writing too, so the pipe never reads as ended between two
    // second starts, and opening never waits for a writer.
    pipeHandle = ::open (path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipeHandle < 0 || !isOwnFifo (pipeHandle) || pipe2 (wakeHandles, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        closeHandle (pipeHandle);
        return;
    }
    startThread (juce::Thread::Priority::low);
}

SingleInstance::~SingleInstance()
{
    if (isThreadRunning())
    {
        signalThreadShouldExit();
        const char wake = 0;
        [[maybe_unused]] const auto written = ::write (wakeHandles[1], &wake, 1);
        stopThread (-1);
    }
    cancelPendingUpdate();
    for (auto* handle : { &pipeHandle, &wakeHandles[0], &wakeHandles[1] })
        closeHandle (*handle);
    if (only)
    {
        pipeFile.deleteFile();
        ownerFile.deleteFile();
        lock.exit();
    }
}

void SingleInstance::describeOwner (const juce::String& what)
{
    if (only)
        ownerFile.replaceWithText (what.upToFirstOccurrenceOf ("\n", false, false));
}

juce::String SingleInstance::getRunningOwner() const
{
    // Written by this user's other start; still read as words, never more than a line.
    constexpr juce::int64 longestLine = 200;
    if (only || !ownerFile.existsAsFile() || ownerFile.getSize() > longestLine)
        return {};
    return ownerFile.loadFileAsString().upToFirstOccurrenceOf ("\n", false, false).trim();
}

juce::File SingleInstance::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("PeltoApp");
}

bool SingleInstance::tellTheRunningInstance (const juce::String& commandLine)
{
    return !only && sendCommandLine (pipeFile, commandLine);
}

bool SingleInstance::sendCommandLine (const juce::File& pipe, const juce::String& commandLine)
{
    // A running instance that ends between our open and our write must not end
    // this process with SIGPIPE: the write fails instead, and we say so.
    std::signal (SIGPIPE, SIG_IGN);

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)reachTimeoutMs;
    const auto path = pipe.getFullPathName().toRawUTF8();
    int handle = -1;
    // A running instance may still be making its pipe.
    while ((handle = ::open (path, O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && remainingMs (deadline) > 0)
        juce::Thread::sleep (10);
    if (handle < 0)
        return false;
    if (!isOwnFifo (handle))
    {
        closeHandle (handle);
        return false;
    }

    const auto text = commandLine.toStdString().substr (0, maxMessageBytes);
    juce::MemoryOutputStream message;
    message.writeInt ((int)messageMagic);
    message.writeInt ((int)text.size());
    message.write (text.data(), text.size());

    // A message of up to PIPE_BUF bytes goes in one piece, never mixed with another start's.
    auto* data = static_cast<const char*> (message.getData());
    auto left = message.getDataSize();
    while (left > 0)
    {
        const auto written = ::write (handle, data, left);
        if (written > 0)
        {
            data += written;
            left -= (size_t)written;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            break;
        const auto wait = remainingMs (deadline);
        if (wait == 0)
            break;
        pollfd ready { handle, POLLOUT, 0 };
        ::poll (&ready, 1, (int)wait);
    }
    closeHandle (handle);
    return left == 0;
}

void SingleInstance::run()
{
    while (!threadShouldExit())
    {
        pollfd handles[] = { { pipeHandle, POLLIN, 0 }, { wakeHandles[0], POLLIN, 0 } };
        if (::poll (handles, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (handles[1].revents != 0 || (handles[0].revents & (POLLERR | POLLNVAL)) != 0)
            return;

        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read (pipeHandle, buffer, sizeof (buffer))) > 0)
            takeBytes (buffer, (size_t)got);
    }
}

void SingleInstance::takeBytes (const char* data, size_t size)
{
    partial.append (data, size);
    bool any = false;
    while (partial.getSize() >= headerBytes)
    {
        const auto* bytes = static_cast<const char*> (partial.getData());
        const auto magic = juce::ByteOrder::littleEndianInt (bytes);
        const auto length = (size_t)juce::ByteOrder::littleEndianInt (bytes + 4);
        // Not one of our messages: nothing after it can be trusted to line up.
        if (magic != messageMagic || length > maxMessageBytes)
        {
            partial.reset();
            break;
        }
        if (partial.getSize() < headerBytes + length)
            break;

        {
            const juce::ScopedLock sl (receivedLock);
            received.push_back (juce::String::fromUTF8 (bytes + headerBytes, (int)length));
        }
        partial.removeSection (0, headerBytes + length);
        any = true;
    }
    if (any)
        triggerAsyncUpdate();
}

void SingleInstance::handleAsyncUpdate()
{
    std::deque<juce::String> lines;
    {
        const juce::ScopedLock sl (receivedLock);
        lines.swap (received);
    }
    for (const auto& line : lines)
        if (onAnotherStart)
            onAnotherStart (line);
}

juce::String SingleInstance::nameForThisUser()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return "PeltoApp-" + juce::String::toHexString (folder.getFullPathName().hashCode64());
}
