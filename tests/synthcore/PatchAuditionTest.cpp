/*
 * Drives a synth's preset objects through a recording link and a manual clock to check what
 * auditioning a chosen patch sends: All Notes Off, then the note or triad, then a note off for
 * every note, however the audition ends. The fixture builds the model, history, library and
 * presets in member order, so each exists before what takes it. The tests read back what was sent
 * with soundingAfter and countNoteOns. The settings tests round-trip through ProgramSettings in
 * the scratch folder and write bad raw values into its XML to see them brought into range. The
 * last test uses virtual ports and a simulated synth to check that an audition queued during
 * re-identification arrives in order.
 */
#include "common/ManualClock.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/SynthPresets.h"
#include "synth/SynthRoster.h"

#include <gtest/gtest.h>

#include <map>

// Auditions of a chosen patch on the synth's own objects, with no window: the
// notes they play always end, whatever ends them, and the settings are kept.
// Time runs on a manual clock, so no test waits for an audition's length.

namespace
{
using Settings = PatchAudition::Settings;
using Mode = PatchAudition::Mode;

// Everything the model sends to the synth, in order.
struct RecordingLink final : SynthModel::Link
{
    // Messages are kept in send order. Tests clear this vector between cases, so sizes and
    // positions taken from it count only from the last clear.
    void sendToSynth (const juce::MidiMessage& message) override { sent.push_back (message); }
    std::vector<juce::MidiMessage> sent;
};

// Controller 123 is MIDI's All Notes Off. An audition sends it just before its notes, so tests use
// it to mark where one audition's messages begin.
bool isAllNotesOff (const juce::MidiMessage& m) { return m.isController() && m.getControllerNumber() == 123; }

// Notes still sounding after the messages: a note on not followed by its note off.
std::vector<int> soundingAfter (const std::vector<juce::MidiMessage>& sent)
{
    // Counts are kept per note, so two note ons of one note need two note offs. A note off with no
    // pending on is floored at zero, so it cannot cancel a later on: on 60, off 60, off 60, on 60
    // gives 1, 0, 0, 1, and 60 still sounds.
    std::map<int, int> held;
    for (const auto& m : sent)
        if (m.isNoteOn())
            ++held[m.getNoteNumber()];
        else if (m.isNoteOff())
            held[m.getNoteNumber()] = juce::jmax (0, held[m.getNoteNumber()] - 1);
    // std::map iterates in ascending key order, so the result is sorted and compares directly with
    // notesFor's ascending lists.
    std::vector<int> notes;
    for (const auto& [note, count] : held)
        if (count > 0)
            notes.push_back (note);
    return notes;
}

int countNoteOns (const std::vector<juce::MidiMessage>& sent)
{
    return (int)std::count_if (sent.begin(), sent.end(), [] (const auto& m) { return m.isNoteOn(); });
}

struct Audition : ::testing::Test
{
    // This runs only after every member, presets included, has been constructed, so anything sent
    // during that construction never reaches the link.
    Audition() { model.setLink (&link); }
    ~Audition() override
    {
        // Presets is ended here, while the model, history and library it uses still exist and
        // before the library's folder is deleted. Members would otherwise be destroyed only after
        // this body, with the folder already gone.
        presets.reset();
        folder.deleteRecursively();
    }

    // Valid only while presets is non-null. The synthsObjectGoes case resets it, so later checks
    // test the pointer first.
    PatchAudition& audition() { return presets->getAudition(); }

    juce::File folder = testing_support::makeScratchFolder ("pelto-audition");
    ManualClock clock; // audition lengths and answer waits
    RecordingLink link;
    SynthModel model;
    SoundHistory history { model };
    LocalPatchManager library { folder };
    // Held by pointer so a case can swap in a fresh SynthPresets, or destroy it, while the model
    // and link stay.
    std::unique_ptr<SynthPresets> presets = std::make_unique<SynthPresets> (model, history, library);
};
} // namespace

TEST_F (Audition, NotesForEachModeAreTheNoteOrItsTriadWithinTheMidiRange)
{
    struct Case
    {
        Mode mode;
        int note;
        std::vector<int> notes;
    };
    // Chord mode adds notes 4 and 7 semitones above the root and drops any above 127. In note
    // mode, a note of 200 becomes 127.
    const Case cases[] {
        { Mode::off, 60, {} },
        { Mode::note, 60, { 60 } },
        { Mode::chord, 60, { 60, 64, 67 } },
        { Mode::chord, 122, { 122, 126 } }, // the fifth would be 129
        { Mode::note, 200, { 127 } },       // brought into range
    };
    for (const auto& c : cases)
    {
        Settings settings;
        settings.mode = c.mode;
        settings.note = c.note;
        // The streamed mode and note name the failing row, since this loop has no SCOPED_TRACE.
        EXPECT_EQ (PatchAudition::notesFor (settings), c.notes) << (int)c.mode << " " << c.note;
    }
}

// Every way an audition can end, for one note and for a chord: the notes end,
// and not before their time unless something ended them.
TEST_F (Audition, ItsNotesAlwaysEnd)
{
    enum class Ending
    {
        timeUp,
        newAuditionBeforeTheEnd,
        pageLeft,
        synthGone,
        exchangeStarts,
        modeSwitchedOff,
        synthsObjectGoes,
    };
    struct Case
    {
        const char* what;
        Ending ending;
        Mode mode;
    };
    const Case cases[] {
        { "time up, note", Ending::timeUp, Mode::note },
        { "time up, chord", Ending::timeUp, Mode::chord },
        { "new audition, note", Ending::newAuditionBeforeTheEnd, Mode::note },
        { "new audition, chord", Ending::newAuditionBeforeTheEnd, Mode::chord },
        { "page left, note", Ending::pageLeft, Mode::note },
        { "page left, chord", Ending::pageLeft, Mode::chord },
        { "synth gone, note", Ending::synthGone, Mode::note },
        { "synth gone, chord", Ending::synthGone, Mode::chord },
        { "exchange starts, chord", Ending::exchangeStarts, Mode::chord },
        { "mode off, chord", Ending::modeSwitchedOff, Mode::chord },
        { "synth's object goes, chord", Ending::synthsObjectGoes, Mode::chord },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh SynthPresets per case keeps any audition, browser choice or transfer from the
        // previous case from carrying over. The model and link stay shared.
        presets = std::make_unique<SynthPresets> (model, history, library);
        Settings settings;
        settings.mode = c.mode;
        settings.note = 48;
        settings.velocity = 90;
        audition().setSettings (settings);
        const auto notes = PatchAudition::notesFor (settings);
        // Cleared after setSettings, so link.sent holds only what this case's audition and its
        // ending send.
        link.sent.clear();

        presets->getBrowser().chooseFromList (PresetBrowser::List::user, 3, "CHOSEN");
        ASSERT_TRUE (presets->auditionChosenSound());
        const auto firstNote = std::find_if (link.sent.begin(), link.sent.end(), [] (auto& m) { return m.isNoteOn(); });
        ASSERT_NE (firstNote, link.sent.end());
        // This reads the message just before the first note on, which must exist and be All Notes
        // Off.
        EXPECT_TRUE (isAllNotesOff (*(firstNote - 1))) << "All Notes Off comes right before the notes";
        EXPECT_EQ (firstNote->getVelocity(), 90);
        EXPECT_EQ (soundingAfter (link.sent), notes);

        // This exercises the exact length. With the default 500 ms, notes still sound at 499 ms,
        // and the timeUp case ends them with the last millisecond at 500.
        clock.advance (settings.lengthMs - 1);
        EXPECT_EQ (soundingAfter (link.sent), notes) << "nothing ends before its time";

        switch (c.ending)
        {
            case Ending::timeUp:
                clock.advance (1);
                break;
            case Ending::newAuditionBeforeTheEnd:
            {
                const auto before = link.sent.size();
                presets->getBrowser().chooseFromList (PresetBrowser::List::user, 4, "NEXT");
                ASSERT_TRUE (presets->auditionChosenSound());
                // Only the second audition's messages are checked. No note may start before its
                // All Notes Off, so the first audition's notes are cut off before the new ones
                // begin.
                const std::vector<juce::MidiMessage> next (link.sent.begin() + (long)before, link.sent.end());
                const auto allOff = std::find_if (next.begin(), next.end(), isAllNotesOff);
                ASSERT_NE (allOff, next.end());
                EXPECT_TRUE (soundingAfter ({ next.begin(), allOff }).empty())
                    << "the last audition's notes end before the next begins";
                EXPECT_EQ (soundingAfter (link.sent), notes) << "the new audition sounds";
                // The second audition times from its own start. The first began at 0 and the
                // second at 499, so at 998 its notes still sound though 500 has passed, and at 999
                // they end.
                clock.advance (settings.lengthMs - 1);
                EXPECT_EQ (soundingAfter (link.sent), notes) << "on its own length, from its own start";
                clock.advance (1);
                break;
            }
            case Ending::pageLeft:
                presets->stopAudition();
                break;
            case Ending::synthGone:
                presets->synthGone ("the synth was unplugged");
                break;
            case Ending::exchangeStarts:
            {
                auto& browser = presets->getBrowser();
                // With move mode and an armed bank receive, save starts a transfer. While it runs,
                // the audition must already be silent and a new one is refused.
                browser.enterMoveMode();
                browser.armBankReceive();
                browser.save();
                ASSERT_TRUE (presets->isTransferRunning());
                EXPECT_TRUE (soundingAfter (link.sent).empty());
                const int notesBefore = countNoteOns (link.sent);
                EXPECT_FALSE (presets->auditionChosenSound()) << "no audition while the bank is received";
                EXPECT_EQ (countNoteOns (link.sent), notesBefore);
                presets->cancelRunning ("test over");
                break;
            }
            case Ending::modeSwitchedOff:
                settings.mode = Mode::off;
                audition().setSettings (settings);
                break;
            case Ending::synthsObjectGoes:
                // Destroying the whole SynthPresets must itself send the note offs, since nothing
                // else is left to end them. The next iteration builds a new one.
                presets.reset();
                break;
        }
        EXPECT_TRUE (soundingAfter (link.sent).empty());
        // The null check comes first because audition() dereferences presets.
        EXPECT_TRUE (presets == nullptr || !audition().isPlaying());

        // Nothing is left to end later: the clock finds no audition waiting (within
        // the answer wait of the cancelled receive's give-back, which nobody answers here).
        const auto count = link.sent.size();
        // With the default 500 ms this advances a further 1000 ms. That is long enough for any
        // leftover end timer to fire and send something.
        ASSERT_LT (2 * settings.lengthMs, PresetTransfer::defaultAnswerTimeoutMs);
        clock.advance (2 * settings.lengthMs);
        EXPECT_EQ (link.sent.size(), count);
    }
}

TEST_F (Audition, OffPlaysNothingAndSaveMoveChoosesATargetWithoutSound)
{
    EXPECT_EQ (audition().getSettings().mode, Mode::off) << "auditions are off until the user turns them on";
    presets->getBrowser().chooseFromList (PresetBrowser::List::pelto, 2, "SLOT");
    // The result is ignored. With mode off, the audition must send neither notes nor All Notes
    // Off.
    presets->auditionChosenSound();
    EXPECT_EQ (countNoteOns (link.sent), 0);
    EXPECT_FALSE (std::any_of (link.sent.begin(), link.sent.end(), isAllNotesOff));

    Settings settings;
    settings.mode = Mode::note;
    audition().setSettings (settings);
    // In move mode, choosing a slot picks a save target, so nothing sounds even with note mode on.
    presets->getBrowser().enterMoveMode();
    presets->getBrowser().chooseFromList (PresetBrowser::List::user, 5, "TARGET");
    EXPECT_FALSE (presets->auditionChosenSound());
    EXPECT_EQ (countNoteOns (link.sent), 0);
}

// The settings live in the program's settings file: every synth's audition
// reads the same ones, and a program started later finds them.
TEST_F (Audition, SettingsAreKeptInTheSettingsFileAndBroughtIntoRange)
{
    Settings chosen;
    chosen.mode = Mode::chord;
    chosen.note = 55;
    chosen.velocity = 70;
    chosen.lengthMs = 1200;
    {
        // Each block opens its own ProgramSettings on the same folder. The second block reads what
        // the first left behind, as a later program start would.
        ProgramSettings file (folder);
        EXPECT_EQ (file.getAudition(), Settings()) << "the defaults: off, note 60, velocity 100, 500 ms";
        EXPECT_EQ (Settings().lengthMs, 500);
        // Both auditions share one file. A setting made through one must be visible through the
        // other with no further call.
        PatchAudition one (model), two (model);
        one.keepSettingsIn (&file);
        two.keepSettingsIn (&file);
        one.setSettings (chosen);
        EXPECT_EQ (two.getSettings(), chosen);
    }
    {
        ProgramSettings file (folder);
        EXPECT_EQ (file.getAudition(), chosen);
    }

    struct Case
    {
        const char* key;
        const char* value;
        Settings expected;
    };
    // Each expected value is the chosen settings with one field changed: velocity clamped to
    // 1..127, length clamped to the min and max constants, and an unknown mode name read as off.
    Settings loudest = chosen, longest = chosen, lowest = chosen, unknown = chosen, shortest = chosen;
    loudest.velocity = 127;
    longest.lengthMs = Settings::maxLengthMs;
    shortest.lengthMs = Settings::minLengthMs;
    lowest.velocity = 1;
    unknown.mode = Mode::off;
    const Case cases[] {
        { "auditionVelocity", "300", loudest },   { "auditionVelocity", "0", lowest },
        { "auditionLengthMs", "99999", longest }, { "auditionLengthMs", "-5", shortest },
        { "auditionMode", "arpeggio", unknown },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " " + c.value);
        {
            ProgramSettings file (folder);
            // Valid settings are rewritten and the file closed first, so each case has exactly one
            // bad key.
            file.setAudition (chosen);
        }
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // The settings XML is opened directly to put a raw string under the key. The next
        // ProgramSettings then has to read that string.
        juce::PropertiesFile raw (folder.getChildFile ("settings.xml"), options);
        raw.setValue (c.key, c.value);
        raw.saveIfNeeded();
        ProgramSettings file (folder);
        EXPECT_EQ (file.getAudition(), c.expected);
    }
}

//==============================================================================
// On virtual ports with a simulated synth: an audition made while the synth is
// being identified again waits with everything else and reaches it, in order,
// once it answers.
TEST (AuditionOnPorts, NotesWaitInOrderWhileTheSynthIsIdentifiedAgain)
{
    // The folder is made outside the block, so ports, roster and simulator are destroyed before it
    // is deleted.
    const auto folder = testing_support::makeScratchFolder ("pelto-audition-ports");
    {
        VirtualMidiPorts ports;
        LocalPatchManager library { folder };
        ProgramSettings settings (folder);
        ManualClock clock;
        SynthRoster roster (ports, library, nullptr, &settings);
        // With the timer stopped, the roster scans the ports only when the test calls
        // timerCallback.
        roster.getManager().stopTimer();
        PeltoSynthSimulator sim (ports, PeltoSynthSimulator::inOutNames ("Pelto Synth", 1));

        // One settle round waits for the simulator and the ports, handles the manager's pending
        // messages, then pumps for 5 ms.
        auto settle = [&]
        {
            sim.waitUntilIdle();
            ports.waitUntilDelivered();
            roster.getManager().handlePendingMessages();
            testing_support::pumpFor (5);
        };
        // The synth counts as identified when it is the roster's only synth, is bound, and its
        // presets are no longer paused. The wait gives up after 10 s.
        auto identified = [&]
        {
            return testing_support::pumpUntil (
                [&]
                {
                    settle();
                    return roster.size() == 1 && roster.getSynth (0)->isBound() &&
                           !roster.getSynth (0)->getPresets().isPaused();
                },
                10000);
        };
        roster.getManager().timerCallback();
        ASSERT_TRUE (identified());
        auto& synth = *roster.getSynth (0);
        Settings chosen;
        chosen.mode = Mode::note;
        chosen.note = 62;
        synth.getPresets().getAudition().setSettings (chosen);
        EXPECT_EQ (settings.getAudition(), chosen) << "kept through the roster's settings file";

        // Plugging another port pair and rescanning unbinds the synth. The audition below is
        // therefore made while the synth is being identified again.
        const auto keys = ports.plug ("Keys In", "Keys Out");
        roster.getManager().timerCallback();
        ASSERT_FALSE (synth.isBound());
        // Cleared so the order check sees only the audition's messages.
        sim.clearReceived();
        synth.getPresets().getBrowser().chooseFromList (PresetBrowser::List::user, 1, "WAITING");
        ASSERT_TRUE (synth.getPresets().auditionChosenSound());
        // The audition's whole length passes while the synth is unbound, so its note off is due
        // before any of its messages can go out. The order must still hold once they are
        // delivered.
        clock.advance (chosen.lengthMs);
        ASSERT_TRUE (identified());
        ASSERT_TRUE (testing_support::pumpUntil (
            [&]
            {
                settle();
                return soundingAfter (sim.getReceived()).empty() && countNoteOns (sim.getReceived()) == 1;
            }));

        std::vector<juce::String> order;
        for (const auto& m : sim.getReceived())
            if (isAllNotesOff (m))
                order.push_back ("all off");
            else if (m.isNoteOnOrOff())
                order.push_back ((m.isNoteOn() ? "on " : "off ") + juce::String (m.getNoteNumber()));
        // Exactly these three messages are expected: a duplicate, a missing note off, or an off
        // before its on all fail.
        EXPECT_EQ (order, (std::vector<juce::String> { "all off", "on 62", "off 62" }));
        ports.unplug (keys);
    }
    folder.deleteRecursively();
}
