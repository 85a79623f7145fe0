/*
 * Test doubles for the updater tests. LogCapture points ConsoleLog at its own LoggerComponent for
 * as long as it lives and reads the logged lines back without their number prefix.
 * RecordingOutputPort and RecordingOwner keep what the updater sends and reports behind a mutex,
 * so a worker thread may write while the test thread reads copies. firmwareImage builds synthetic
 * SysEx images of a chosen shape, and scratchFolder forwards to the shared scratch-folder helper.
 */
#pragma once

#include "support/ScratchFolder.h"

#include "console/ConsoleLog.h"
#include "gui/console/LoggerComponent.h"
#include "device/MidiPorts.h"
#include "device/PeltoProtocol.h"
#include "update/PeltoUpdater.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace update_tests
{
// Catches what the program logs while it exists.
class LogCapture final
{
public:
    LogCapture() { ConsoleLog::setTarget (&console); }
    // Clears the target on destruction so ConsoleLog is not left pointing at the member console
    // once it is gone.
    ~LogCapture() { ConsoleLog::setTarget (nullptr); }

    // Every line so far, without its number.
    juce::StringArray lines()
    {
        // Flushes first so that lines logged just before the call are part of the text read below.
        console.flushPending();
        juce::StringArray numbered, plain;
        numbered.addLines (console.getText());
        for (const auto& line : numbered)
            if (line.isNotEmpty())
                plain.add (line.fromFirstOccurrenceOf (": ", false, false));
        return plain;
    }

    // An exact match against a whole stripped line, not a substring search.
    bool contains (const juce::String& line) { return lines().contains (line); }

    bool containsStartingWith (const juce::String& start)
    {
        // Prefix match, for lines whose tail (such as a percent) the test does not know in
        // advance.
        for (const auto& line : lines())
            if (line.startsWith (start))
                return true;
        return false;
    }

private:
    LoggerComponent console;
};

// An output port that keeps what it is sent, from whichever thread.
class RecordingOutputPort final : public MidiOutputPort
{
public:
    juce::String getName() const override { return "Pelto Synth Update"; }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Sends may arrive from the updater's worker thread while the test reads, hence the lock
        // on every access.
        const std::lock_guard<std::mutex> guard (mutex);
        messages.push_back (message);
    }

    std::vector<juce::MidiMessage> sent() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Returns a copy, so the caller can iterate after the lock is released.
        return messages;
    }

    size_t count() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return messages.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<juce::MidiMessage> messages;
};

// The device manager's side, recording every result.
class RecordingOwner final : public FirmwareService::Listener
{
public:
    struct Info
    {
        // Parsed from the synth identity with getIntValue, which yields 0 for text without a
        // leading number.
        int deviceIndex;
        juce::String deviceVersion, latestVersion;
        bool updateAvailable;
        bool onMessageThread;
    };

    void updateProgress (int percent) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        progressValues.push_back (percent);
    }

    void firmwareInfo (const juce::String& synthIdentity, const juce::String& deviceVersion,
                       const juce::String& latestVersion, bool updateAvailable) override
    {
        // The thread is checked before the lock is taken and stored with the report, so tests can
        // assert where each callback ran.
        const bool locked = juce::MessageManager::getInstance()->isThisTheMessageThread();
        const std::lock_guard<std::mutex> guard (mutex);
        infos.push_back ({ synthIdentity.getIntValue(), deviceVersion, latestVersion, updateAvailable, locked });
    }

    void firmwareTransferFinished() override
    {
        // Atomics rather than the mutex: the latest call decides the flag and the count adds up
        // every call.
        finishedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        ++finishedCount;
    }

    std::vector<int> progress() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return progressValues;
    }

    std::vector<Info> reports() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return infos;
    }

    std::atomic<int> finishedCount { 0 };
    std::atomic<bool> finishedOnMessageThread { false };

private:
    mutable std::mutex mutex;
    std::vector<int> progressValues;
    std::vector<Info> infos;
};

// `count` messages of `size` bytes each: 0xF0, data, 0xF7.
inline juce::MemoryBlock firmwareImage (int count, int size)
{
    juce::MemoryBlock image;
    for (int m = 0; m < count; ++m)
    {
        // Each message is F0, size - 2 data bytes, then F7, so the image holds count * size bytes;
        // count 2 and size 4 give F0 00 01 F7 F0 01 02 F7.
        image.append ("\xF0", 1);
        for (int i = 0; i < size - 2; ++i)
        {
            // Masking with 0x7F keeps every data byte below 0x80, as MIDI SysEx data bytes must
            // be.
            const auto byte = (char)((m + i) & 0x7F);
            image.append (&byte, 1);
        }
        image.append ("\xF7", 1);
    }
    return image;
}

inline juce::File scratchFolder (const juce::String& name) { return testing_support::makeScratchFolder (name); }
} // namespace update_tests
