#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Keeps the program to one instance per user and tells the running one of a
// second start. JUCE does this itself through a system broadcast that is empty
// on Linux, so the second start would end without the first hearing of it; a
// named pipe carries the news instead.
class SingleInstance final : private juce::InterprocessConnection
{
public:
    // name tells apart the users (and the scratch homes of tests) that may each
    // run one instance.
    SingleInstance (const juce::String& name, std::function<void (const juce::String&)> onAnotherStart);
    ~SingleInstance() override;

    // True when no other instance of that name runs; this one then listens for later starts.
    bool isTheOnlyOne() const { return only; }

    // Sends a second start's command line to the running instance; false when
    // it could not be reached.
    bool tellTheRunningInstance (const juce::String& commandLine);

    // The name for the user running the program: one per application-data folder.
    static juce::String nameForThisUser();

private:
    void connectionMade() override {}
    void connectionLost() override {}
    void messageReceived (const juce::MemoryBlock& message) override;

    juce::String pipeName;
    juce::InterProcessLock lock;
    bool only = false;
    std::function<void (const juce::String&)> onAnotherStart;

    JUCE_DECLARE_NON_COPYABLE (SingleInstance)
};
