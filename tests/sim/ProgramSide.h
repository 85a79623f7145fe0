/*
 * Opens an input and an output of a VirtualMidiPorts by name, and records each message the input
 * delivers. The callback stores four things per message under one mutex: the message, the calling
 * thread, a steady-clock time and the source port. It then wakes any thread blocked in
 * waitForCount, which tests call before copying the lists out with received, receivingThreads or
 * arrivalTimes.
 */
#pragma once

#include "sim/VirtualMidiPorts.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The program's end of a virtual cable in these tests: an input and an output
// opened by name, and everything the input delivered, with the thread it came on
// and the time it came.
class ProgramSide final : public MidiPortCallback
{
public:
    ProgramSide (VirtualMidiPorts& p, const juce::String& inputName, const juce::String& outputName)
        : ports (p)
    {
        // A name that is not in the list gives index -1, so that port stays null. send then does
        // nothing and waitForCount runs to its timeout.
        if (const int in = ports.getInputNames().indexOf (inputName); in >= 0)
            input = ports.openInput (in, *this);
        if (const int out = ports.getOutputNames().indexOf (outputName); out >= 0)
            output = ports.openOutput (out);
        // The input is started only after both ports are opened.
        if (input != nullptr)
            input->start();
    }

    explicit ProgramSide (VirtualMidiPorts& p, const juce::String& name = "Pelto Synth")
        : ProgramSide (p, name, name)
    {
    }

    // Members are destroyed in reverse order of declaration, so without this reset the input would
    // outlive the mutex and vectors that its callback writes to.
    ~ProgramSide() override { input.reset(); }

    void portMessageReceived (MidiInputPort& source, const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // All four vectors grow together, so index i in each of them describes the same message.
        messages.push_back (message);
        threads.push_back (std::this_thread::get_id());
        times.push_back (std::chrono::steady_clock::now());
        sources.push_back (&source);
        changed.notify_all();
    }

    void send (const juce::MidiMessage& message)
    {
        if (output != nullptr)
            output->sendMessageNow (message);
    }

    bool waitForCount (size_t count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate is checked under the lock before any wait, so messages that came before
        // the call count. It returns false on timeout, for example when asking for 3 while only 2
        // have come within 5000 ms.
        return changed.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&] { return messages.size() >= count; });
    }

    std::vector<juce::MidiMessage> received() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return messages;
    }

    std::vector<std::thread::id> receivingThreads() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return threads;
    }

    std::vector<std::chrono::steady_clock::time_point> arrivalTimes() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return times;
    }

    // All four vectors are emptied together, so their indexes stay aligned for the next messages.
    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        messages.clear();
        threads.clear();
        times.clear();
        sources.clear();
    }

    VirtualMidiPorts& ports;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<juce::MidiMessage> messages;
    std::vector<std::thread::id> threads;
    std::vector<std::chrono::steady_clock::time_point> times;
    std::vector<MidiInputPort*> sources;
};
