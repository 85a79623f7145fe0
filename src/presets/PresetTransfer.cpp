/*
 * Drives one synth exchange from idle to done or failed. start calls the subclass's begin once,
 * and the synth's reports reach the subclass only while it runs and is not paused. succeed, fail
 * and the answer timer all finish through end, which tells the host last. The single answerWait
 * timer is armed by awaitAnswer and stopped by pause and end.
 */
#include "presets/PresetTransfer.h"

#include "console/ConsoleLog.h"

#include <algorithm>

PresetTransfer::PresetTransfer (Host& hostToUse, const juce::String& transferName)
    : host (hostToUse)
    , name (transferName)
{
}

PresetTransfer::~PresetTransfer() = default;

void PresetTransfer::start()
{
    // Only an idle transfer starts, so a finished one is never run again.
    if (state != State::idle)
        return;
    state = State::running;
    begin();
}

bool PresetTransfer::patchNamed (int slot, const juce::String& patchName)
{
    // False while paused, so a report arriving during re-identification is left for the page to
    // deal with.
    return isRunning() && !paused && handlePatchName (slot, patchName);
}

bool PresetTransfer::writeAcknowledged() { return isRunning() && !paused && handleWriteAcknowledged(); }

void PresetTransfer::pause()
{
    if (!isRunning() || paused)
        return;
    paused = true;
    // Stopping the wait keeps the re-identification from counting as a time-out.
    answerWait.stop();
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

void PresetTransfer::awaitAnswer() { answerWait.start (host.answerWaitMs()); }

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
    // lastSlotDone stays -1 until a subclass sets it, and -1 is shown as "none".
    const auto lastDone = lastSlotDone >= 0 ? juce::String (lastSlotDone) : juce::String ("none");
    statusText = (name + " failed: " + reason + " - last slot done: " + lastDone).toUpperCase();
    logToConsole ("[PresetSection] " + name + " failed: " + reason + "; last slot done: " + lastDone);
    end (State::failed);
}

void PresetTransfer::timedOut()
{
    // Whole seconds by integer division: a 3000 ms wait reads "3 s", and 2500 ms reads "2 s".
    fail ("no answer from the synth for " + awaited() + " within " + juce::String (answerWait.getLengthMs() / 1000) +
          " s");
}

void PresetTransfer::end (State endState)
{
    answerWait.stop();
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
        // Each code point is one character: "Café" becomes "Caf?", and a 20-character name keeps
        // its first 16.
        ascii += character >= 0x20 && character <= 0x7E ? character : (juce::juce_wchar)'?';
    }
    return ascii;
}
