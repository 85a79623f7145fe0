#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

// Keeps the program to one instance per user and tells the running one of a
// second start. JUCE does this itself through a system broadcast that is empty
// on Linux, so the second start would end without the first hearing of it; a
// named pipe (a FIFO in the user's own folder) carries the news instead.
//
// The listening thread sleeps in the kernel until a second start writes or the
// instance ends: JUCE's own pipe reader wakes every 30 ms to look, dozens of
// times a second for a message that comes perhaps once a week.
class SingleInstance final : private juce::Thread, private juce::AsyncUpdater
{
public:
    // name tells apart the users (and the scratch homes of tests) that may each
    // run one instance; the pipe is made in folder (created when missing).
    // onAnotherStart is called on the message thread with the second start's command line.
    SingleInstance (const juce::String& name, std::function<void (const juce::String&)> onAnotherStart,
                    const juce::File& folder = defaultFolder());
    ~SingleInstance() override;

    // True when no other instance of that name runs; this one then listens for later starts.
    bool isTheOnlyOne() const { return only; }

    // Sends a second start's command line to the running instance; false when
    // it could not be reached within two seconds.
    bool tellTheRunningInstance (const juce::String& commandLine);

    // Where this instance listens (or the running one does).
    const juce::File& getPipeFile() const { return pipeFile; }

    // What the only instance is doing, for a later start to read (a job's
    // option, "--backup"); empty for the window. Kept beside the pipe while
    // this instance runs.
    void describeOwner (const juce::String& what);
    // What the running instance said of itself (at most a line); empty when it
    // said nothing (the window) or this is the only instance.
    juce::String getRunningOwner() const;

    // Sends a command line to the instance listening on pipe; false when none
    // could be reached within two seconds, or pipe is not a pipe of this user's.
    static bool sendCommandLine (const juce::File& pipe, const juce::String& commandLine);

    // The name for the user running the program: one per application-data folder.
    static juce::String nameForThisUser();

    // The application data folder + "/PeltoApp".
    static juce::File defaultFolder();

    // The longest command line passed on; a longer one is cut, a message claiming
    // more is refused as not ours.
    static constexpr size_t maxMessageBytes = 64 * 1024;

private:
    void run() override;
    void handleAsyncUpdate() override;
    void takeBytes (const char* data, size_t size);

    juce::File pipeFile, ownerFile;
    juce::InterProcessLock lock;
    bool only = false;
    int pipeHandle = -1;
    int wakeHandles[2] = { -1, -1 };
    std::function<void (const juce::String&)> onAnotherStart;

    // Listening thread only: the bytes of a message not yet complete.
    juce::MemoryBlock partial;

    juce::CriticalSection receivedLock;
    std::deque<juce::String> received;

    JUCE_DECLARE_NON_COPYABLE (SingleInstance)
};
