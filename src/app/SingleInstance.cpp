/*
 * Keeps one instance running per name and passes later starts to it. The constructor tries the
 * named inter-process lock without waiting, and only the holder opens the pipe and listens; JUCE
 * calls messageReceived on the message thread, which hands the text to the callback. A second
 * instance, refused the lock, connects to the pipe, sends its command line once and disconnects.
 */
#include "app/SingleInstance.h"

namespace
{
constexpr juce::uint32 messageMagic = 0x50454c54; // "PELT"
}

SingleInstance::SingleInstance (const juce::String& name, std::function<void (const juce::String&)> callback)
    : juce::InterprocessConnection (true, messageMagic)
    , pipeName (name)
    , lock (name)
    , onAnotherStart (std::move (callback))
{
    // enter (0) does not wait: a lock held by another process gives false at once.
    only = lock.enter (0);
    // A pipe left behind by an instance that crashed is taken over.
    if (only)
        createPipe (pipeName, -1, false);
}

SingleInstance::~SingleInstance()
{
    disconnect();
    if (only)
        lock.exit();
}

bool SingleInstance::tellTheRunningInstance (const juce::String& commandLine)
{
    // The lock holder has nobody to tell; any other instance waits up to 2000 ms for the pipe.
    if (only || !connectToPipe (pipeName, 2000))
        return false;
    const auto text = commandLine.toStdString();
    const bool sent = sendMessage (juce::MemoryBlock (text.data(), text.size()));
    disconnect();
    return sent;
}

void SingleInstance::messageReceived (const juce::MemoryBlock& message)
{
    if (onAnotherStart)
        onAnotherStart (message.toString());
}

juce::String SingleInstance::nameForThisUser()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // The path's 64-bit hash, in hex, gives one short name per application-data folder whatever
    // characters the path holds.
    return "PeltoApp-" + juce::String::toHexString (folder.getFullPathName().hashCode64());
}
