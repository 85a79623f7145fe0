#include "SimulatedSynths.h"
#include "common/ManualClock.h"
#include "support/MessagePump.h"
#include "support/ScratchFolder.h"

#include "device/PeltoProtocol.h"
#include "presets/LocalPatchManager.h"
#include "sim/PeltoSynthSimulator.h"
#include "sim/VirtualMidiPorts.h"
#include "synth/SynthRoster.h"

#include <gtest/gtest.h>

// The synths' core objects with no window at all: this program links no GUI
// code, so nothing here can lean on a component. Simulated synths on virtual
// ports answer a little late, like hardware, so that other devices can come
// and go while an exchange runs.

namespace
{
constexpr int cutoff = 34;
constexpr int libraryBank = 2;

struct Synths : SimulatedSynths
{
    Synths()
        : SimulatedSynths ("pelto-connected-synth")
    {
    }

    PeltoSynthSimulator& addSynth (int number, int latencyMs = 20)
    {
        return SimulatedSynths::addSynth (number, latencyMs);
    }

    bool allIdentified (int count)
    {
        if (roster.size() != count)
            return false;
        for (int i = 0; i < count; ++i)
            if (!roster.getSynth (i)->isBound() || roster.getSynth (i)->getPresets().isPaused() ||
                !roster.getSynth (i)->hasBeenIdentified())
                return false;
        return true;
    }

    bool tickUntilIdentified (int count)
    {
        roster.getManager().timerCallback();
        return settleUntil ([&] { return allIdentified (count); });
    }

    ConnectedSynth& synthOf (const PeltoSynthSimulator& sim, const SynthRoster* of = nullptr)
    {
        const auto& synths = of != nullptr ? *of : roster;
        for (int i = 0; i < synths.size(); ++i)
            if (synths.getSynth (i)->getPortName() == sim.getPortNames().input)
                return *synths.getSynth (i);
        throw std::logic_error ("no synth object for that simulator");
    }

    // Another roster, on the same ports, keeping its synths' settings in a folder of its own.
    std::unique_ptr<SynthRoster> rosterKeepingSettingsIn (ProgramSettings& settings)
    {
        auto made = std::make_unique<SynthRoster> (ports, library, nullptr, &settings);
        made->getManager().stopTimer();
        return made;
    }

    bool identifiedBy (const SynthRoster& synths, int count)
    {
        return settleUntil ([&] { return synths.size() == count && synths.getSynth (count - 1)->hasBeenIdentified(); });
    }

    juce::File settingsFolder (const juce::String& name)
    {
        const auto made = folder.getChildFile (name);
        made.createDirectory();
        return made;
    }

    // Every value a simulator received for one Control Change, in order.
    static std::vector<int> received (const PeltoSynthSimulator& sim, int controller)
    {
        std::vector<int> values;
        for (const auto& m : sim.getReceived())
            if (m.isController() && m.getControllerNumber() == controller)
                values.push_back (m.getControllerValue());
        return values;
    }

    static int countReceived (const PeltoSynthSimulator& sim, const std::function<bool (const juce::MidiMessage&)>& is)
    {
        int count = 0;
        for (const auto& m : sim.getReceived())
            count += is (m) ? 1 : 0;
        return count;
    }
};

enum class Exchange
{
    bankSend,
    bankReceive,
    patchWrite
};

// Starts the exchange as the PRESET page's clicks would; the name a patch write gives its slot.
juce::String start (Exchange exchange, PresetBrowser& browser)
{
    browser.showBank (libraryBank);
    browser.enterMoveMode();
    if (exchange == Exchange::bankSend)
        browser.armBankSend();
    else if (exchange == Exchange::bankReceive)
        browser.armBankReceive();
    else
        browser.chooseFromList (PresetBrowser::List::pelto, 5, "KEPT");
    const auto name = browser.getTargetName();
    browser.save();
    return name;
}
} // namespace

// Another device plugged in while synth 1 exchanges patches with the program
// makes every synth be identified again. Nothing of it is lost: the exchange
// waits and goes on, and what the user changes on synth 2 meanwhile reaches
// synth 2 once.
TEST_F (Synths, AnExchangeGoesOnAndEditsArriveWhileAnotherDeviceIsPlugged)
{
    struct Case
    {
        const char* what;
        Exchange exchange;
        bool thirdSynth; // a synth rather than a keyboard comes
    };
    const Case cases[] {
        { "bank send, keyboard", Exchange::bankSend, false },
        { "bank send, another synth", Exchange::bankSend, true },
        { "bank receive, keyboard", Exchange::bankReceive, false },
        { "bank receive, another synth", Exchange::bankReceive, true },
        { "patch write, keyboard", Exchange::patchWrite, false },
    };

    auto& first = addSynth (1);
    auto& second = addSynth (2);
    ASSERT_TRUE (tickUntilIdentified (2));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& one = synthOf (first);
        auto& two = synthOf (second);
        ASSERT_TRUE (settleUntil ([&] { return one.getPresets().isNameListComplete(); }));
        one.getModel().set (cutoff, 21, SynthModel::fromProgram); // something undoable on each
        two.getModel().set (cutoff, 22, SynthModel::fromProgram);
        settle();
        const auto undoTwo = two.getHistory().getUndoDescription();
        first.clearReceived();
        second.clearReceived();

        const auto written = start (c.exchange, one.getPresets().getBrowser());
        ASSERT_TRUE (one.getPresets().isTransferRunning());
        if (c.exchange != Exchange::patchWrite)
            ASSERT_TRUE (settleUntil ([&] { return one.getPresets().getTransfer()->getLastSlotDone() >= 2; }));

        const auto plug = c.thirdSynth ? -1 : ports.plug ("Keys In", "Keys Out");
        if (c.thirdSynth)
            addSynth (3);
        roster.getManager().timerCallback();
        EXPECT_FALSE (two.isBound()) << "every synth is identified again";
        two.getModel().set (cutoff, 77, SynthModel::fromProgram);

        const int count = c.thirdSynth ? 3 : 2;
        ASSERT_TRUE (
            settleUntil ([&] { return allIdentified (count) && !one.getPresets().isTransferRunning(); }, 30000));
        const auto* transfer = one.getPresets().getTransfer();
        EXPECT_EQ (transfer->getState(), PresetTransfer::State::done) << transfer->getStatusText();

        if (c.exchange == Exchange::bankSend)
            for (int slot = 0; slot < 16; ++slot)
            {
                EXPECT_EQ (first.getSlot (slot).name,
                           PresetTransfer::deviceName (library.getPatchName (libraryBank, slot)))
                    << slot;
                const auto values = library.getPatchValues (libraryBank, slot);
                for (int p = 0; p < PatchParameters::count; ++p)
                    EXPECT_EQ (first.getSlot (slot).values[(size_t)p], (int)values[(size_t)p]) << slot << " " << p;
            }
        else if (c.exchange == Exchange::bankReceive)
            for (int slot = 0; slot < 16; ++slot)
                EXPECT_EQ (library.getPatchName (libraryBank, slot), first.getSlot (slot).name) << slot;
        else
            EXPECT_EQ (first.getSlot (5).name, PresetTransfer::deviceName (written));

        EXPECT_EQ (received (second, cutoff), std::vector<int> { 77 }) << "synth 2's edit arrives once";
        EXPECT_EQ (second.getControllerValue (cutoff), 77);
        EXPECT_TRUE (two.getHistory().getUndoDescription().endsWith ("-> 77")) << "was " << undoTwo;
        EXPECT_TRUE (one.getHistory().canUndo()) << "synth 1's history survives";

        if (c.thirdSynth)
        {
            sims.back()->unplug();
            sims.pop_back();
        }
        else
        {
            ports.unplug (plug);
        }
        ASSERT_TRUE (tickUntilIdentified (2));
    }
}

// A bank send is one undo step however many patches went through the sound, and
// nothing is recorded while it holds the sound.
TEST_F (Synths, ABankSendIsOneUndoStep)
{
    auto& sim = addSynth (1, 0);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    ASSERT_TRUE (settleUntil ([&] { return synth.getPresets().isNameListComplete(); }));
    EXPECT_FALSE (synth.getHistory().canUndo()) << "the sound the synth reported is where its history starts";

    start (Exchange::bankSend, synth.getPresets().getBrowser());
    EXPECT_TRUE (synth.getHistory().isBlocked());
    ASSERT_TRUE (settleUntil ([&] { return !synth.getPresets().isTransferRunning(); }));
    ASSERT_EQ (synth.getPresets().getTransfer()->getState(), PresetTransfer::State::done);

    // The send itself, and the synth's report of the patch it plays afterwards.
    std::vector<juce::String> steps;
    while (synth.getHistory().canUndo() && steps.size() < 20)
    {
        steps.push_back (synth.getHistory().getUndoDescription());
        synth.getHistory().undo();
    }
    EXPECT_LE (steps.size(), 2u) << steps.front() << " / " << steps.back();
    EXPECT_NE (std::find (steps.begin(), steps.end(), "BANK SEND"), steps.end());
    for (const auto& step : steps)
        EXPECT_FALSE (step.startsWith ("LOAD")) << "no step a slot";
}

// A synth whose ports really go ends what waited for it, and its object goes.
TEST_F (Synths, AnExchangeEndsWhenItsSynthIsUnplugged)
{
    auto& sim = addSynth (1, 30);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    ASSERT_TRUE (settleUntil ([&] { return synth.getPresets().isNameListComplete(); }));
    start (Exchange::bankReceive, synth.getPresets().getBrowser());
    ASSERT_TRUE (settleUntil ([&] { return synth.getPresets().getTransfer()->getLastSlotDone() >= 1; }));
    const auto namesBefore = library.getPatchNames (libraryBank);

    sim.unplug();
    roster.getManager().timerCallback();
    settle();
    EXPECT_EQ (roster.size(), 0);
    EXPECT_EQ (library.whyBankIsBusy (libraryBank), juce::String()) << "the receive's change set ended";
}

//==============================================================================
// Faults that used to lose or show the wrong thing.

// After Ctrl+Z of COMPARE, the browser follows the model, and SAVE stores what
// the user edited afterwards.
TEST_F (Synths, SaveAfterUndoingCompareStoresTheEditedSound)
{
    auto& sim = addSynth (1, 0);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    auto& browser = synth.getPresets().getBrowser();
    auto& model = synth.getModel();

    model.set (cutoff, 90, SynthModel::fromProgram);
    browser.setComparing (true);
    ASSERT_TRUE (model.isComparing());
    ASSERT_TRUE (synth.getHistory().undo());
    EXPECT_FALSE (model.isComparing());
    EXPECT_FALSE (browser.isComparing()) << "COMPARE's button follows the model";

    model.set (cutoff, 100, SynthModel::fromProgram);
    browser.showBank (4);
    browser.enterMoveMode();
    browser.chooseFromList (PresetBrowser::List::user, 7, library.getPatchName (4, 7));
    browser.save();
    EXPECT_EQ ((int)library.getPatchValues (4, 7)[(size_t)PatchParameters::positionOf (cutoff)], 100);
}

// The updater's answer and the synth's version report reach the object of the
// synth they are about, whatever the device list did meanwhile.
TEST_F (Synths, FirmwareReportsReachTheirOwnSynth)
{
    auto& a = addSynth (1, 0);
    auto& b = addSynth (2, 0);
    b.setFirmwareVersion (2, 5);
    ASSERT_TRUE (tickUntilIdentified (2));
    for (int tick = 0; tick < 6; ++tick) // the link reports versions a few ticks after identification
        roster.getManager().timerCallback();
    settle();
    EXPECT_EQ (synthOf (b).getModel().getFirmwareVersion(), "2.5");
    EXPECT_NE (synthOf (a).getModel().getFirmwareVersion(), "2.5");

    // A keyboard comes first in the list: every index moves, identities do not.
    const auto keys = ports.plug ("A Keys In", "A Keys Out");
    plugs.push_back (keys);
    ASSERT_TRUE (tickUntilIdentified (2));
    roster.getManager().firmwareInfo (synthOf (b).getIdentity(), "2.5", "2.6", true);
    EXPECT_TRUE (synthOf (b).isUpdateAvailable());
    EXPECT_FALSE (synthOf (a).isUpdateAvailable());
    EXPECT_EQ (synthOf (b).getLatestFirmwareVersion(), "2.6");
}

// A channel chosen while the synth is identified again is sent once it answers,
// and the synth is played on it from then on.
TEST_F (Synths, AChannelChosenWhileUnboundIsSentWhenBound)
{
    auto& sim = addSynth (1, 20);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    plugs.push_back (ports.plug ("Keys In", "Keys Out"));
    roster.getManager().timerCallback();
    ASSERT_FALSE (synth.isBound());
    synth.changeDeviceChannel (5);
    synth.getModel().set (cutoff, 44, SynthModel::fromProgram);
    EXPECT_EQ (synth.getModel().getChannel(), 5) << "shown at once";

    ASSERT_TRUE (settleUntil ([&] { return allIdentified (1); }));
    settle();
    EXPECT_EQ (sim.getChannel(), 5);
    EXPECT_EQ (sim.getControllerValue (cutoff), 44) << "played on the new channel";
}

// A keyboard's Control Changes, modulation and pitch bend reach each synth once,
// as they were played, and its model shows them.
TEST_F (Synths, AKeyboardReachesEachSynthOnceAndItsModelShowsIt)
{
    auto& sim = addSynth (1, 0);
    const auto keys = ports.plug ("Keys In", "Keys Out");
    plugs.push_back (keys);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    settle();
    sim.clearReceived();

    ports.sendToProgram (keys, juce::MidiMessage::controllerEvent (1, SynthCC::volume, 0));
    ports.sendToProgram (keys, juce::MidiMessage::controllerEvent (1, SynthCC::modulationWheel, 64));
    ports.sendToProgram (keys, juce::MidiMessage::pitchWheel (1, 12000));
    settle();

    EXPECT_EQ (received (sim, SynthCC::volume), std::vector<int> { 0 });
    EXPECT_EQ (received (sim, SynthCC::modulationWheel), std::vector<int> { 64 });
    EXPECT_EQ (countReceived (sim, [] (const juce::MidiMessage& m) { return m.isPitchWheel(); }), 1);
    EXPECT_EQ (synth.getModel().get (SynthCC::volume), 0);
    EXPECT_EQ (synth.getModel().get (SynthCC::modulationWheel), 64);
    EXPECT_EQ (sim.getControllerValue (SynthCC::volume), 0);
}

// The sound a synth reports when identified is where its history starts, and a
// re-identification keeps the history, the stored sound and COMPARE.
TEST_F (Synths, IdentificationStartsTheHistoryAndAnotherKeepsIt)
{
    auto& sim = addSynth (1, 0);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    EXPECT_FALSE (synth.getHistory().canUndo());
    EXPECT_EQ (synth.getModel().get (cutoff), sim.getControllerValue (cutoff));

    synth.getModel().set (cutoff, 5, SynthModel::fromProgram);
    synth.getModel().setCompareMode (true, SynthModel::fromProgram);
    const auto stored = synth.getModel().getStoredPatch();
    plugs.push_back (ports.plug ("Keys In", "Keys Out"));
    ASSERT_TRUE (tickUntilIdentified (1));

    EXPECT_TRUE (synth.getModel().isComparing());
    EXPECT_EQ (synth.getModel().getStoredPatch(), stored);
    EXPECT_EQ (synth.getHistory().getUndoDescription(), "COMPARE ON");
}

// Two synths of one kind are told apart by their names: the program numbers
// them, and a name the user gives is kept by the synth's identity.
TEST_F (Synths, SynthsAreNamedAndAUserNameIsKeptByIdentity)
{
    auto& a = addSynth (1, 0);
    auto& b = addSynth (2, 0);
    const auto kept = settingsFolder ("settings");
    {
        ProgramSettings settings (kept);
        const auto named = rosterKeepingSettingsIn (settings);
        ASSERT_TRUE (identifiedBy (*named, 2));
        EXPECT_EQ (named->getSynth (0)->getName(), "SYNTH");
        EXPECT_EQ (named->getSynth (1)->getName(), "SYNTH 2");

        auto& synthB = synthOf (b, named.get());
        synthB.setUserName ("  bass\trig  ");
        EXPECT_EQ (synthB.getName(), "BASS RIG") << "printable, upper case, trimmed";
    }
    ProgramSettings settings (kept);
    const auto again = rosterKeepingSettingsIn (settings);
    ASSERT_TRUE (identifiedBy (*again, 2));
    for (int i = 0; i < 2; ++i)
    {
        const auto* synth = again->getSynth (i);
        const bool isB = synth->getPortName() == b.getPortNames().input;
        // The other keeps the program's caption for its place, whichever answered first.
        EXPECT_EQ (synth->getName(), isB ? "BASS RIG" : juce::String (i == 0 ? "SYNTH" : "SYNTH 2"))
            << a.getPortNames().input;
    }
}

//==============================================================================
// Slow MIDI interfaces: each synth's transfer timing.

// The answer time-out is the synth's own, and kept by its identity.
TEST_F (Synths, AnExchangeWaitsAsLongAsTheSynthsTimeOutSays)
{
    auto& sim = addSynth (1, 0);
    ProgramSettings settings (settingsFolder ("timing"));
    const auto timed = rosterKeepingSettingsIn (settings);
    ASSERT_TRUE (identifiedBy (*timed, 1));
    auto& synth = synthOf (sim, timed.get());
    ASSERT_TRUE (settleUntil ([&] { return synth.getPresets().isNameListComplete(); }));

    synth.setTransferTiming (0, 10000);
    EXPECT_EQ (settings.getTransfer (synth.getIdentity()).answerTimeoutMs, 10000);

    PeltoSynthSimulator::Misbehaviour silent;
    silent.silent = true;
    sim.setMisbehaviour (silent);
    ManualClock clock;
    start (Exchange::patchWrite, synth.getPresets().getBrowser());
    settle();
    const auto status = [&] { return synth.getPresets().getBrowser().getTransferStatus(); };
    clock.advance (9999);
    EXPECT_TRUE (synth.getPresets().isTransferRunning()) << "3 s is not the synth's time-out";
    EXPECT_FALSE (status().contains ("FAILED"));
    clock.advance (1);
    EXPECT_TRUE (status().startsWith ("PATCH WRITE FAILED") && status().contains ("WITHIN 10 S")) << status();
}

// With a pause set, what goes to the synth is spaced: a patch's 32 Control
// Changes do not arrive at once, but all of them arrive, in order.
TEST_F (Synths, APauseSpacesWhatIsSentAndLosesNothing)
{
    auto& sim = addSynth (1, 0);
    ASSERT_TRUE (tickUntilIdentified (1));
    auto& synth = synthOf (sim);
    ASSERT_TRUE (settleUntil ([&] { return synth.getPresets().isNameListComplete(); }));
    synth.setTransferTiming (20, 3000);
    sim.clearReceived();

    const auto start = juce::Time::getMillisecondCounter();
    synth.getModel().loadPatch (PatchParameters::initialPatchValues, true, SynthModel::fromProgram);
    auto controlChanges = [&]
    { return countReceived (sim, [] (const juce::MidiMessage& m) { return m.isController(); }); };
    settle();
    const auto early = controlChanges();
    const auto earlyAt = juce::Time::getMillisecondCounter() - start;
    if (earlyAt < 31 * 20) // a slow machine may have taken longer than the whole spacing
        EXPECT_LT (early, PatchParameters::count);

    ASSERT_TRUE (settleUntil ([&] { return controlChanges() == PatchParameters::count; }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, (juce::uint32) (31 * 20 - 20));
    std::vector<int> order;
    for (const auto& m : sim.getReceived())
        if (m.isController())
            order.push_back (m.getControllerNumber());
    EXPECT_EQ (order, std::vector<int> (PatchParameters::patchParameterList.begin(),
                                        PatchParameters::patchParameterList.end()));
}
