#include "presets/PresetTransfer.h"

#include "console/ConsoleLog.h"

#include <algorithm>

PresetTransfer::PresetTransfer (Host& hostToUse, const juce::String& transferName)
    : host (hostToUse)
    , name (transferName)
{
}

PresetTransfer::~PresetTransfer() { stopWaiting(); }

void PresetTransfer::start()
{
    if (state != State::idle)
        return;
    state = State::running;
    begin();
}

bool PresetTransfer::patchNamed (int slot, const juce::String& patchName)
{
    return isRunning() && !paused && handlePatchName (slot, patchName);
}

bool PresetTransfer::writeAcknowledged() { return isRunning() && !paused && handleWriteAcknowledged(); }

void PresetTransfer::pause()
{
    if (!isRunning() || paused)
        return;
    paused = true;
    stopWaiting();
    logToConsole ("[PresetSection] " + name + " waits: the synth is being identified again");
}

void PresetTransfer::resume()
{
    if (!isRunning() || !paused)
        return;
    paused = false;
    logToConsole ("[PresetSection] " + name + " goes on");
    repeatStep();
}

void PresetTransfer::abort (const juce::String& reason)
{
    if (isRunning())
        fail (reason);
}

void PresetTransfer::awaitAnswer()
{
    waitMs = juce::jmax (1, host.answerWaitMs());
    if (manualClock == nullptr)
    {
        startTimer (waitMs);
        return;
    }
    stopWaiting();
    deadline = manualClock->now + waitMs;
    manualClock->waiting.push_back (this);
}

void PresetTransfer::stopWaiting()
{
    stopTimer();
    if (manualClock != nullptr)
    {
        auto& waiting = manualClock->waiting;
        waiting.erase (std::remove (waiting.begin(), waiting.end(), this), waiting.end());
    }
}

void PresetTransfer::showProgress (const juce::String& text)
{
    statusText = text;
    host.transferProgress (*this);
}

void PresetTransfer::succeed (const juce::String& text, const juce::String& logLine)
{
    if (!isRunning())
        return;
    statusText = text;
    logToConsole ("[PresetSection] " + logLine);
    end (State::done);
}

void PresetTransfer::fail (const juce::String& reason)
{
    if (!isRunning())
        return;
    const auto lastDone = lastSlotDone >= 0 ? juce::String (lastSlotDone) : juce::String ("none");
    statusText = (name + " failed: " + reason + " - last slot done: " + lastDone).toUpperCase();
    logToConsole ("[PresetSection] " + name + " failed: " + reason + "; last slot done: " + lastDone);
    end (State::failed);
}

void PresetTransfer::timerCallback()
{
    fail ("no answer from the synth for " + awaited() + " within " + juce::String (waitMs / 1000) + " s");
}

void PresetTransfer::end (State endState)
{
    stopWaiting();
    paused = false;
    state = endState;
    cleanUp();
    // The host hears last: it may start the next transfer.
    host.transferEnded (*this);
}

juce::String PresetTransfer::deviceName (const juce::String& name)
{
    juce::String ascii;
    for (auto c = name.getCharPointer(); !c.isEmpty() && ascii.length() < 16;)
    {
        const auto character = c.getAndAdvance();
        ascii += character >= 0x20 && character <= 0x7E ? character : (juce::juce_wchar)'?';
    }
    return ascii;
}

//==============================================================================
PresetTransfer::ManualClock::ManualClock()
{
    jassert (manualClock == nullptr);
    manualClock = this;
}

PresetTransfer::ManualClock::~ManualClock()
{
    manualClock = nullptr;
    for (auto* transfer : waiting)
        transfer->startTimer (transfer->waitMs);
}

void PresetTransfer::ManualClock::advance (int milliseconds)
{
    const auto until = now + juce::jmax (0, milliseconds);
    // A time-out may end transfers and start others: the list is read afresh each time.
    for (;;)
    {
        const auto first = std::min_element (waiting.begin(), waiting.end(),
                                             [] (auto* a, auto* b) { return a->deadline < b->deadline; });
        if (first == waiting.end() || (*first)->deadline > until)
            break;
        auto* transfer = *first;
        waiting.erase (first);
        now = juce::jmax (now, transfer->deadline);
        transfer->timerCallback();
    }
    now = until;
}
